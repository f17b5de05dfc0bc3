#include "QuiveraEngine/tokens/ZNRReportGroupMergeToken.h"

#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRReportGroupMergeToken)

void ZNRReportGroupMergeToken::describeClass(ns::ClassBuilder<ZNRReportGroupMergeToken>& b) {
    NS_METHODS(b, reportGroupName);
}

ns::Ref<ZNRReportGroupMergeToken> ZNRReportGroupMergeToken::reportGroupMergeToken(std::string reportGroupName) {
    auto token = ns::make<ZNRReportGroupMergeToken>();
    token->setDisplayName(reportGroupName);
    token->setEntityName(std::move(reportGroupName));
    token->setValueClassName("NSArray");
    return token;
}

ns::Ref<ns::Object> ZNRReportGroupMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    return pageSet.boundValueForKey(reportGroupName());
}
