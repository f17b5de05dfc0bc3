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
    token->setEntityName(std::move(reportGroupName));
    token->setValueClassName("NSArray");
    return token;
}

ns::Ref<ZNRReportGroupMergeToken> ZNRReportGroupMergeToken::reportGroupMergeTokenWithDisplayName(
    std::string displayName, std::string templateString, std::string entityName, std::string keyPath,
    ns::Formatter* formatter) {
    auto token = ns::make<ZNRReportGroupMergeToken>();
    token->setDisplayName(std::move(displayName));
    token->setTemplateString(std::move(templateString));
    token->setEntityName(std::move(entityName));
    token->setKeyPath(std::move(keyPath));
    token->setFormatter(formatter);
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
    const auto& bound = pageSet.boundValues();
    for (auto it = bound.lower_bound(prefix); it != bound.end() && it->first.starts_with(prefix); ++it) {
        std::string_view rest = std::string_view(it->first).substr(prefix.size());
        auto dot = rest.find('.');
        if (dot != std::string_view::npos && rest.substr(dot + 1) == keyPath())
            return it->second;
    }
    return nullptr;
}
