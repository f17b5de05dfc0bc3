#pragma once
// A print merge of a document over its master report group: one page set per
// record, in report order, each with the record and the group's state bound
// (record numbers, break values and positions, running and final totals, the
// items and totals of related groups). Records are fetched once when the run
// is made; page sets are made one at a time as they are printed.
//
// Tables and matrices repeat per item: a container bound to a related group
// shows the record's items, each item bound with the group's record number
// and running totals; a container bound to the master group makes the
// document a list, printed once (no record) with every record as an item,
// each bound as its own page set would be. A page whose items do not fit its
// containers is printed again for the same page set (continuation 1, 2, ...)
// until every item has been shown; a further print holds only the pages
// whose containers still have items to show.
#include "QuiveraEngine/tokens/ZNRMergeRun.h"
#include "QuiveraEngine/tokens/ZNRReportGroupState.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRMergePrintParameters.h"

#include "foundation/values/Number.h"

class NS_EXPORT ZNRReportRun : public ZNRMergeRun {
    NS_OBJECT(ZNRReportRun, ZNRMergeRun)
    static void describeClass(ns::ClassBuilder<ZNRReportRun>& b);

    // `related` are the document's other groups: those with a key path are
    // bound with each record (their items, counts and totals).
    static ns::Ref<ZNRReportRun> reportRun(ZNRDocument* document, ZNRBaseReportGroup* master,
                                           std::vector<ns::Ref<ZNRBaseReportGroup>> related = {},
                                           ZNRMergePrintParameters* parameters = nullptr);

    ZNRBaseReportGroup* masterReportGroup() const { return master_.get(); }
    const std::vector<ns::Ref<ns::Object>>& records() const { return records_; }
    std::size_t numberOfPageSets() const override { return onePrintPerRecord_ ? records_.size() : outputs_.size(); }
    // Whether the document prints once with the records as items.
    bool isList() const { return list_; }
    ns::Ref<ZNRMergePageSet> pageSetAtIndex(std::size_t index) override;
    std::vector<std::size_t> pageIndexesOfPageSet(std::size_t index) const override;
    bool pageSetContinuesPrevious(std::size_t index) const override;
    std::size_t enumeratePageSets(const std::function<bool(const ZNRMergePageSet&)>& body) override;

protected:
    ZNRReportRun() = default;

private:
    // One break level: the groups it cuts the records into, as [start, end).
    struct Level {
        std::string keyPath;
        std::vector<ns::Ref<ns::Object>> values; // each record's break value
        std::vector<std::size_t> groupOfRecord;
        std::vector<std::pair<std::size_t, std::size_t>> groups;
        std::vector<std::vector<ns::Ref<ns::Object>>> finalTotals; // [group][total item]
    };
    using TotalColumns = std::vector<ZNRReportGroupTotalItem::Column>;
    // The values of `group`'s total items in `records`, one column per item.
    static TotalColumns totalColumns(const std::vector<ns::Ref<ns::Object>>& records, const ZNRBaseReportGroup& group);
    // The break levels of `group`'s break items over `records` (in the
    // group's order), outermost first; `totals` are the records' totalColumns.
    static std::vector<Level> breakLevels(const std::vector<ns::Ref<ns::Object>>& records,
                                          const ZNRBaseReportGroup& group, const TotalColumns& totals);
    // The groups that iterating by group repeats over and the group tokens
    // count: cut by the break and group items together when the group has
    // group items; else the innermost break's; else one group of all.
    static Level groupingLevel(const std::vector<ns::Ref<ns::Object>>& records, const ZNRBaseReportGroup& group,
                               const std::vector<Level>& levels);
    // Whether the group's containers iterating by group get groups (else they repeat per record).
    static bool iteratesByGroup(const ZNRBaseReportGroup& group, const std::vector<Level>& levels) {
        return group.numberOfGroupItems() > 0 || !levels.empty();
    }
    // Whether the item ending `group` of the grouping level closes a break of the level above it.
    static bool groupClosesBreak(const ZNRBaseReportGroup& group, const std::vector<Level>& levels,
                                 const Level& grouping, std::size_t g);
    static std::shared_ptr<const ZNRReportGroupState::Group> stateOfGroup(const ZNRBaseReportGroup& group);
    // The state bound for record (or item) i of a group.
    static ns::Ref<ZNRReportGroupState> stateOfRecord(const std::shared_ptr<const ZNRReportGroupState::Group>& info,
                                                      const std::vector<Level>& levels, const Level& grouping,
                                                      std::size_t i, std::size_t count);
    void prepare();
    void rewind();
    // Feeds record `index` to the running totals (resetting those of groups it starts).
    void accumulate(std::size_t index);
    void bindRelatedGroups(ZNRMergePageSet& set, ns::Object* record) const;
    // The page set of record `index`, with the master group's state.
    ns::Ref<ZNRMergePageSet> recordPageSet(std::size_t index);
    ns::Ref<ZNRMergePageSet> listPageSet();
    ZNRMergePageSet::Items masterItems(bool byBreakGroup);
    // Which page sets (and prints of each) the run hands out.
    void planOutputs();

    ns::Ref<ZNRBaseReportGroup> master_;
    std::vector<ns::Ref<ZNRBaseReportGroup>> related_;
    ns::Ref<ZNRMergePrintParameters> parameters_;
    std::vector<ns::Ref<ns::Object>> records_;
    TotalColumns totalColumns_;
    std::vector<Level> levels_;
    Level grouping_;
    std::shared_ptr<const ZNRReportGroupState::Group> masterState_;
    std::string masterStateKey_;
    std::vector<ns::Ref<ns::Object>> reportTotals_;
    // The keys each record's page set binds, spelled once for the run, and
    // their places in its key table.
    struct TotalKeys {
        std::size_t running, final;
    };
    struct LevelKeys {
        std::size_t value, recordNumber, numberOfRecords, isFirst, isLast;
        std::vector<TotalKeys> totals;
    };
    struct BoundKeys {
        std::size_t recordNumber, numberOfRecords, state;
        std::vector<TotalKeys> totals;
        std::vector<LevelKeys> levels;
    };
    BoundKeys keys_{};
    std::shared_ptr<const ZNRMergePageSet::KeyTable> keyTable_;
    ns::Ref<ns::Number> numberOfRecords_;
    bool list_ = false;
    // One per page set handed out: its record (0 for a list), which print of
    // it, and for a further print the pages whose items ran over.
    struct Output {
        std::size_t unit = 0;
        std::size_t continuation = 0;
        std::vector<std::size_t> pages;
    };
    std::vector<Output> outputs_;
    // Where no container can need a further print, page set k is record k's
    // only print, and outputs_ stays empty.
    bool onePrintPerRecord_ = false;
    bool rewound_ = false;
    std::size_t cursor_ = 0;
    std::vector<ZNRReportGroupTotalItem::Accumulator> reportRunning_;
    std::vector<std::vector<ZNRReportGroupTotalItem::Accumulator>> levelRunning_;
};
