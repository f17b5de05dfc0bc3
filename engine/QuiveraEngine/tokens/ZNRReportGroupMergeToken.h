#pragma once
// Two kinds, told apart by the key path. Without one, a related report group
// as a whole: its value is the array of items the run bound under the
// group's name (the entity name), which tables and iterating containers lay
// out. With one, the running total over that key path of the report group
// running on the entity named: the innermost group on the entity, whichever
// its name, by the first of its total items on the key path.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class NS_EXPORT ZNRReportGroupMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRReportGroupMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupMergeToken>& b);

    static ns::Ref<ZNRReportGroupMergeToken> reportGroupMergeToken(std::string reportGroupName);
    // The total over `keyPath` of the group running on `entityName`.
    static ns::Ref<ZNRReportGroupMergeToken> reportGroupMergeTokenWithDisplayName(std::string displayName,
                                                                                 std::string templateString,
                                                                                 std::string entityName,
                                                                                 std::string keyPath,
                                                                                 ns::Formatter* formatter);
    bool isTotalToken() const { return !keyPath().empty(); }
    const std::string& reportGroupName() const { return entityName(); }
    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;

    ns::Ref<ns::Object> copy() const override { return ns::Ref<ZNRReportGroupMergeToken>::adopt(new ZNRReportGroupMergeToken(*this)); }

protected:
    ZNRReportGroupMergeToken() = default;
    ZNRReportGroupMergeToken(const ZNRReportGroupMergeToken& other) = default;
};
