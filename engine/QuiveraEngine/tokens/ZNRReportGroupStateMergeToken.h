#pragma once
// Tokens whose values the report run binds on each page set rather than
// reading them from the record: a report group's state (record number,
// numbers within a break, totals), the value of a break item, and a related
// report group's items. Each names its value by a bound key (see
// ZNRMergePageSet::boundValueForKey), built here so the run and the tokens
// agree on one spelling:
//   "<group>.recordNumber", "<group>.numberOfRecords"
//   "<group>.total.<operation>.<keyPath>" (running) and "...final" (whole report)
//   "<group>.break.<breakKeyPath>" (the break value), "...recordNumber",
//   "...numberOfRecords", "...isFirst", "...isLast",
//   "...total.<operation>.<keyPath>" (running in the break) and "...final"
//   "<group>" (a related group's items), "<group>.count"
// The thirteen state tokens of an entity (row, group and ordering state,
// made by the reportGroup...WithEntityName operations) name the entity as
// theirs and "@state.<state>" as key path; they read the ZNRReportGroupState
// the run binds for the innermost running group on the entity, and are
// empty where no group on it runs.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class NS_EXPORT ZNRReportGroupStateMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRReportGroupStateMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupStateMergeToken>& b);

    static std::string recordNumberKey(std::string_view group);
    static std::string numberOfRecordsKey(std::string_view group);
    static std::string totalKey(std::string_view group, std::string_view operation, std::string_view keyPath,
                                bool final);
    static std::string breakKey(std::string_view group, std::string_view breakKeyPath);
    // A key within a break ("recordNumber", "numberOfRecords", "isFirst", "isLast").
    static std::string breakStateKey(std::string_view group, std::string_view breakKeyPath, std::string_view state);
    static std::string breakTotalKey(std::string_view group, std::string_view breakKeyPath,
                                     std::string_view operation, std::string_view keyPath, bool final);

    // A token of the group's state under `boundKey`, named `displayName`.
    static ns::Ref<ZNRReportGroupStateMergeToken> stateToken(std::string groupName, std::string boundKey,
                                                             std::string valueClassName, std::string displayName);
    static ns::Ref<ZNRReportGroupStateMergeToken> recordNumberToken(std::string groupName);
    static ns::Ref<ZNRReportGroupStateMergeToken> numberOfRecordsToken(std::string groupName);
    static ns::Ref<ZNRReportGroupStateMergeToken> totalToken(std::string groupName, std::string operation,
                                                             std::string keyPath, bool final);

    // The state tokens of an entity, in the order a token palette lists them.
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupEntityNameMergeTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupNameMergeTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupRowIndexMergeTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupRowNumberMergeTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupRowCountMergeTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupIsAtEndMergeTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupTotalledCountMergeTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupGroupIndexMergeTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupGroupNumberMergeTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupGroupCountMergeTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupSortedByTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupGroupByTokenWithEntityName(std::string entityName);
    static ns::Ref<ZNRReportGroupStateMergeToken> reportGroupBreakOnTokenWithEntityName(std::string entityName);
    static std::vector<ns::Ref<ZNRReportGroupStateMergeToken>> stateTokensForEntityName(const std::string& entityName);
    // The name of the report group running on the entity in the page set
    // (the innermost, as its state tokens read); empty where none runs.
    static std::string runningReportGroupName(const ZNRMergePageSet& pageSet, std::string_view entityName);
    // The state an entity's state token shows ("rowIndex", ...); empty for a group's token.
    std::string_view entityState() const;

    // The report group's name is the token's entity; the bound key its key path.
    const std::string& reportGroupName() const { return entityName(); }
    const std::string& boundKey() const { return keyPath(); }

    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;
    ns::Ref<ns::Object> copy() const override;

protected:
    ZNRReportGroupStateMergeToken() = default;
    ZNRReportGroupStateMergeToken(const ZNRReportGroupStateMergeToken& other) : ZNRMergeToken(other) {}
};
