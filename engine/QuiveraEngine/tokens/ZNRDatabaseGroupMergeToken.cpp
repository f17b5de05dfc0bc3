/*
 * Makes tokens that stand for one attribute across a group's items and reads their values from
 * what the page set has bound. The lookup tries the entity's key first and the bare name second,
 * then gathers one entry per item.
 */
#include "QuiveraEngine/tokens/ZNRDatabaseGroupMergeToken.h"

#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Null.h"

NS_DEFINE_CLASS(ZNRDatabaseGroupMergeToken)

void ZNRDatabaseGroupMergeToken::describeClass(ns::ClassBuilder<ZNRDatabaseGroupMergeToken>& b) {
    NS_METHODS(b, reportGroupName);
}

ns::Ref<ZNRDatabaseGroupMergeToken> ZNRDatabaseGroupMergeToken::databaseGroupMergeToken(std::string reportGroupName,
                                                                                       std::string keyPath,
                                                                                       std::string valueClassName) {
    auto token = ns::make<ZNRDatabaseGroupMergeToken>();
    // The group's name is stored as the entity name, where reportGroupName reads it back.
    token->setEntityName(std::move(reportGroupName));
    token->setKeyPath(std::move(keyPath));
    token->setValueClassName(std::move(valueClassName));
    return token;
}

// The prefix keeps these bindings apart from those under the bare name: "Order" becomes
// "@groupItems.Order".
std::string ZNRDatabaseGroupMergeToken::boundItemsKeyForEntityName(std::string_view entityName) {
    std::string key = "@groupItems.";
    key += entityName;
    return key;
}

ns::Ref<ns::Object> ZNRDatabaseGroupMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    // Tokens made by name for a group (not from the palette) still find its items.
    auto* items = ns::dynamicCast<ns::Array>(pageSet.boundValueForKey(boundItemsKeyForEntityName(entityName())));
    if (!items) items = ns::dynamicCast<ns::Array>(pageSet.boundValueForKey(reportGroupName()));
    if (!items)
        return nullptr;
    auto values = ns::make<ns::MutableArray>();
    for (std::size_t i = 0; i < items->count(); ++i) {
        ns::Ref<ns::Object> value;
        // An item that raises for the key path counts as lacking the attribute and does not end
        // the loop. Three items whose second one raises give three entries with Null in the
        // middle, so positions still match the items.
        try {
            value = items->objectAtIndex(i)->valueForKeyPath(keyPath());
        } catch (const ns::Exception&) {
        }
        // One line per item, empty where an item lacks the attribute.
        values->addObject(value ? value.get() : ns::Null::null());
    }
    return values;
}
