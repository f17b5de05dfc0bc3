#pragma once
// The value of a report group's break item on the record shown (the region
// of a report broken by region), bound by the run.
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

class NS_EXPORT ZNRReportGroupBreakItemMergeToken : public ZNRReportGroupStateMergeToken {
    NS_OBJECT(ZNRReportGroupBreakItemMergeToken, ZNRReportGroupStateMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupBreakItemMergeToken>& b);

    static ns::Ref<ZNRReportGroupBreakItemMergeToken> breakItemMergeToken(std::string reportGroupName,
                                                                         std::string breakKeyPath);

    ns::Ref<ns::Object> copy() const override { return ns::Ref<ZNRReportGroupBreakItemMergeToken>::adopt(new ZNRReportGroupBreakItemMergeToken(*this)); }

protected:
    ZNRReportGroupBreakItemMergeToken() = default;
    ZNRReportGroupBreakItemMergeToken(const ZNRReportGroupBreakItemMergeToken& other) = default;
};
