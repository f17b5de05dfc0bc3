#pragma once
// A related report group as a whole: its value is the array of items the run
// bound under the group's name, which tables and iterating containers lay out.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class NS_EXPORT ZNRReportGroupMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRReportGroupMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupMergeToken>& b);

    static ns::Ref<ZNRReportGroupMergeToken> reportGroupMergeToken(std::string reportGroupName);
    const std::string& reportGroupName() const { return entityName(); }
    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;

    ns::Ref<ns::Object> copy() const override { return ns::Ref<ZNRReportGroupMergeToken>::adopt(new ZNRReportGroupMergeToken(*this)); }

protected:
    ZNRReportGroupMergeToken() = default;
    ZNRReportGroupMergeToken(const ZNRReportGroupMergeToken& other) = default;
};
