/*
 * Resolves a report group token against the values bound on a page set. A token without a key
 * path, as reportGroupMergeToken makes it, reads the value bound under the group's name. A token
 * with one first asks ZNRReportGroupStateMergeToken which group runs on its entity, then searches
 * that group's bound totals, so the same token can follow different groups on different page sets.
 */
#include "QuiveraEngine/tokens/ZNRReportGroupMergeToken.h"

#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRReportGroupMergeToken)

void ZNRReportGroupMergeToken::describeClass(ns::ClassBuilder<ZNRReportGroupMergeToken>& b) {
    NS_METHODS(b, reportGroupName, isTotalToken)
        .classMethod("reportGroupMergeTokenWithDisplayName:templateString:entityName:keyPath:formatter:",
                     &ZNRReportGroupMergeToken::reportGroupMergeTokenWithDisplayName);
}

ns::Ref<ZNRReportGroupMergeToken> ZNRReportGroupMergeToken::reportGroupMergeToken(std::string reportGroupName) {
    auto token = ns::make<ZNRReportGroupMergeToken>();
    token->setDisplayName(reportGroupName);
    // The display name took its copy first, since this move gives the string away.
    token->setEntityName(std::move(reportGroupName));
    token->setValueClassName("NSArray");
    return token;
}

ns::Ref<ZNRReportGroupMergeToken> ZNRReportGroupMergeToken::reportGroupMergeTokenWithDisplayName(
    std::string displayName, std::string templateString, std::string entityName, std::string keyPath,
    ns::Formatter* formatter) {
    auto token = ns::make<ZNRReportGroupMergeToken>();
    token->setEntityKeyPath(std::move(displayName), std::move(templateString), std::move(entityName),
                            std::move(keyPath), formatter);
    return token;
}

ns::Ref<ns::Object> ZNRReportGroupMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    if (!isTotalToken())
        return pageSet.boundValueForKey(reportGroupName());
    std::string group = ZNRReportGroupStateMergeToken::runningReportGroupName(pageSet, entityName());
    if (group.empty())
        return nullptr;
    // Running totals are bound as "<group>.total.<operation>.<keyPath>"; the
    // operation holds no dot, so what follows its dot is the whole key path.
    std::string prefix = group + ".total.";
    // Of several totals of the key path, the first by key (an average before a sum).
    std::string_view found;
    ns::Ref<ns::Object> value;
    // With the prefix "Orders.total." and key path "price", the key "Orders.total.sum.price"
    // leaves "sum.price" and matches after its dot, while "Orders.total.sum.price.final" leaves
    // "price.final" and is passed over. Comparing keys makes the choice independent of the order
    // in which the values are visited.
    pageSet.forEachBoundValue([&](std::string_view key, ns::Object* bound) {
        if (!key.starts_with(prefix) || (value && key >= found))
            return;
        std::string_view rest = key.substr(prefix.size());
        auto dot = rest.find('.');
        if (dot != std::string_view::npos && rest.substr(dot + 1) == keyPath()) {
            found = key;
            value = bound;
        }
    });
    return value;
}
