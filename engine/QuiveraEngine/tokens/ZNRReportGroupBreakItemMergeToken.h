#pragma once
// The value of a report group's break item on the record shown (the region
// of a report broken by region), bound by the run. Made for a named group,
// it names the group as its entity and the bound key as its key path; made
// for an entity (by the token palette), it names the entity and the break's
// key path and reads the break of the group running on that entity.
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

class NS_EXPORT ZNRReportGroupBreakItemMergeToken : public ZNRReportGroupStateMergeToken {
    NS_OBJECT(ZNRReportGroupBreakItemMergeToken, ZNRReportGroupStateMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupBreakItemMergeToken>& b);

    static ns::Ref<ZNRReportGroupBreakItemMergeToken> breakItemMergeToken(std::string reportGroupName,
                                                                         std::string breakKeyPath);
    static ns::Ref<ZNRReportGroupBreakItemMergeToken> reportGroupBreakItemMergeTokenWithDisplayName(
        std::string displayName, std::string templateString, std::string entityName, std::string keyPath,
        ns::Formatter* formatter);
    bool isOfEntity() const { return ofEntity_; }
    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;
    bool isEqual(const ns::Object* other) const override;
    NS_CODING_OVERRIDES

    ns::Ref<ns::Object> copy() const override { return ns::Ref<ZNRReportGroupBreakItemMergeToken>::adopt(new ZNRReportGroupBreakItemMergeToken(*this)); }

protected:
    ZNRReportGroupBreakItemMergeToken() = default;
    ZNRReportGroupBreakItemMergeToken(const ZNRReportGroupBreakItemMergeToken& other) = default;

private:
    bool ofEntity_ = false;
};
