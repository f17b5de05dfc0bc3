#include "QuiveraEngine/tokens/ZNRReportGroupBreakItemMergeToken.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRReportGroupBreakItemMergeToken)

void ZNRReportGroupBreakItemMergeToken::describeClass(ns::ClassBuilder<ZNRReportGroupBreakItemMergeToken>&) {}

ns::Ref<ZNRReportGroupBreakItemMergeToken> ZNRReportGroupBreakItemMergeToken::breakItemMergeToken(
    std::string reportGroupName, std::string breakKeyPath) {
    auto token = ns::make<ZNRReportGroupBreakItemMergeToken>();
    token->setKeyPath(breakKey(reportGroupName, breakKeyPath));
    token->setDisplayName(displayNameForKey(breakKeyPath));
    token->setEntityName(std::move(reportGroupName));
    return token;
}
