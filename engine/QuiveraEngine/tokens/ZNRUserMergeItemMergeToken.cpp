/*
 * Gives a user merge item its value on a page set, trying the record first and the document's
 * default second. The item's name is stored as the token's key path and serves as the key for both
 * lookups, so the record's key and the item's name must be spelled alike.
 */
#include "QuiveraEngine/tokens/ZNRUserMergeItemMergeToken.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRUserMergeItemKeys.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"

NS_DEFINE_CLASS(ZNRUserMergeItemMergeToken)

void ZNRUserMergeItemMergeToken::describeClass(ns::ClassBuilder<ZNRUserMergeItemMergeToken>& b) {
    NS_METHODS(b, userMergeItemName);
}

ns::Ref<ZNRUserMergeItemMergeToken> ZNRUserMergeItemMergeToken::userMergeItemMergeToken(std::string name,
                                                                                       std::string valueClassName) {
    auto token = ns::make<ZNRUserMergeItemMergeToken>();
    token->setDisplayName(name);
    token->setKeyPath(std::move(name));
    token->setValueClassName(std::move(valueClassName));
    return token;
}

ns::Ref<ns::Object> ZNRUserMergeItemMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    if (auto* record = pageSet.record()) {
        try {
            // Nil, ns::Null and an ns::Exception from the lookup all count as no value and lead on
            // to the default. Exceptions of other types pass through to the caller.
            auto value = record->valueForKey(userMergeItemName());
            if (value && !ns::isa<ns::Null>(value.get()))
                return value;
        } catch (const ns::Exception&) {
        }
    }
    auto* document = pageSet.document();
    auto* item = document ? document->userMergeItemWithName(userMergeItemName()) : nullptr;
    auto* value = item ? item->objectForKey(ZNRUserMergeItemDefaultValueKey) : nullptr;
    // An ns::Null default is turned into nil, so callers have one form of "no value" to test for.
    return value && !ns::isa<ns::Null>(value) ? value : nullptr;
}
