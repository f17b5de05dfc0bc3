/*
 * Turns the records of a master report group into the sequence of page sets that a print merge
 * hands out. `reportRun` fetches and clips the records, works out totals, breaks and key places in
 * `prepare`, then lets `planOutputs` choose between a list, a single print per record, or a
 * variable number of prints per record. Printing goes through `pageSetAtIndex`, which builds each
 * set afresh from that plan. Running totals live in accumulators shared by the whole run and
 * advanced by `cursor_`, so asking for an earlier record replays the records from the first.
 * `bindRelatedGroups` adds the related groups to each record's set, using the same break and
 * grouping helpers as the master.
 */
#include "QuiveraEngineReporting/ZNRReportRun.h"

#include "QuiveraEngineReporting/ZNRReportColumns.h"
#include "QuiveraEngineReporting/charts/ZNRChart.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRIteration.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRDatabaseGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <memory>

NS_DEFINE_CLASS(ZNRReportRun)

using State = ZNRReportGroupStateMergeToken;

void ZNRReportRun::describeClass(ns::ClassBuilder<ZNRReportRun>& b) {
    NS_METHODS(b, masterReportGroup);
}

// Planning builds real page sets, which read the records, levels, totals and key places that
// `prepare` fills in, so `prepare` has to come first. Null `parameters` are replaced here, and the
// other methods use `parameters_` without checking it.
ns::Ref<ZNRReportRun> ZNRReportRun::reportRun(ZNRDocument* document, ZNRBaseReportGroup* master,
                                             std::vector<ns::Ref<ZNRBaseReportGroup>> related,
                                             ZNRMergePrintParameters* parameters) {
    auto run = ns::make<ZNRReportRun>();
    run->document_ = document;
    run->master_ = master;
    run->related_ = std::move(related);
    run->parameters_ = parameters ? ns::Ref<ZNRMergePrintParameters>(parameters) : ZNRMergePrintParameters::parameters();
    run->prepare();
    run->planOutputs();
    return run;
}

// Meant to run once per object, since `reportTotals_` and the key lists are appended to, not
// replaced. Without a master group the records stay empty and `planOutputs` leaves nothing to hand
// out.
void ZNRReportRun::prepare() {
    if (!master_)
        return;
    records_ = parameters_->mergeShouldExecuteDefaultFetchSpecification() ? master_->fetchRecords()
                                                                          : master_->fetchGivenRecords();
    // `firstRecord` counts from 1, with 0 taken as 1; `lastRecord` is inclusive, with 0 meaning up
    // to the end. For 10 records, first 3 and last 5 give the half-open range [2, 5), which is
    // three records. Clipping comes before the totals and breaks, so those cover just the records
    // kept.
    std::size_t first = std::max<std::size_t>(parameters_->firstRecord(), 1) - 1;
    std::size_t last = parameters_->lastRecord() ? std::min(parameters_->lastRecord(), records_.size()) : records_.size();
    // A start at or past the end gives an empty report. The test also keeps a reversed range away
    // from the copy below: first 8 and last 5 would give the bounds 7 and 5.
    if (first >= last)
        records_.clear();
    else if (first > 0 || last < records_.size())
        records_ = std::vector<ns::Ref<ns::Object>>(records_.begin() + static_cast<std::ptrdiff_t>(first),
                                                    records_.begin() + static_cast<std::ptrdiff_t>(last));

    totalColumns_ = totalColumns(records_, *master_);
    auto& totals = master_->totalItems().items();
    // Position t means the same total item in `totalColumns_`, `reportTotals_`, `reportRunning_`,
    // `keys_.totals` and each level's totals. All are filled in the order of the master's total
    // items and must stay in step.
    for (std::size_t t = 0; t < totals.size(); ++t)
        reportTotals_.push_back(totals[t]->totalOfColumn(totalColumns_[t], 0, records_.size()));

    levels_ = breakLevels(records_, *master_, totalColumns_);
    grouping_ = groupingLevel(records_, *master_, levels_);
    masterState_ = stateOfGroup(*master_);
    masterStateKey_ = ZNRReportGroupState::boundKeyForEntityName(master_->entityName());

    const std::string& name = master_->name();
    numberOfRecords_ = ns::Number::withUnsigned(records_.size());
    // Spelling the keys once and binding by place spares each record's page set from building the
    // same strings again. The table can be added to only inside this method; `keyTable_` holds it
    // as const.
    auto table = std::make_shared<ZNRMergePageSet::KeyTable>();
    keys_.recordNumber = table->placeOfKey(State::recordNumberKey(name));
    keys_.numberOfRecords = table->placeOfKey(State::numberOfRecordsKey(name));
    keys_.state = table->placeOfKey(masterStateKey_);
    for (auto& item : totals)
        keys_.totals.push_back({table->placeOfKey(State::totalKey(name, item->operation(), item->keyPath(), false)),
                                table->placeOfKey(State::totalKey(name, item->operation(), item->keyPath(), true))});
    // Entry l of `keys_.levels` belongs to `levels_[l]`, outermost break first; `recordPageSet`
    // walks both with one index.
    for (auto& level : levels_) {
        auto& path = level.keyPath;
        LevelKeys& keys = keys_.levels.emplace_back();
        keys.value = table->placeOfKey(State::breakKey(name, path));
        keys.recordNumber = table->placeOfKey(State::breakStateKey(name, path, "recordNumber"));
        keys.numberOfRecords = table->placeOfKey(State::breakStateKey(name, path, "numberOfRecords"));
        keys.isFirst = table->placeOfKey(State::breakStateKey(name, path, "isFirst"));
        keys.isLast = table->placeOfKey(State::breakStateKey(name, path, "isLast"));
        for (auto& item : totals)
            keys.totals.push_back(
                {table->placeOfKey(State::breakTotalKey(name, path, item->operation(), item->keyPath(), false)),
                 table->placeOfKey(State::breakTotalKey(name, path, item->operation(), item->keyPath(), true))});
    }
    keyTable_ = std::move(table);
}

// The result has `groups` and `groupOfRecord` in each case, but `keyPath`, `values` and
// `finalTotals` are filled only when it is a copy of the innermost break. With neither breaks nor
// group items, the first record alone starts a group, so all records share one; no records give no
// groups.
ZNRReportRun::Level ZNRReportRun::groupingLevel(const std::vector<ns::Ref<ns::Object>>& records,
                                                const ZNRBaseReportGroup& group, const std::vector<Level>& levels) {
    if (!group.numberOfGroupItems() && !levels.empty())
        return levels.back();
    Level level;
    std::vector<std::vector<ns::Ref<ns::Object>>> columns;
    for (auto& item : group.groupItems().items())
        columns.push_back(ZNRReportColumnOfValues(records, item->keyPath()));
    auto& items = group.groupItems().items();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Record 0 starts a group unconditionally, which also keeps the comparison with record i -
        // 1 below from running at i = 0.
        bool starts = i == 0;
        // A break at any level cuts the groups too, even where the group values repeat. With
        // regions A A B B and group values x y y y, the groups are [0, 1), [1, 2) and [2, 4):
        // record 2 starts one because of its region.
        for (auto& outer : levels)
            starts = starts || outer.groups[outer.groupOfRecord[i]].first == i;
        for (std::size_t k = 0; k < items.size() && !starts; ++k)
            starts = !items[k]->isSameGroupValue(columns[k][i - 1].get(), columns[k][i].get());
        if (starts) {
            if (!level.groups.empty())
                level.groups.back().second = i;
            // The end is provisional: it stands for the last group and is overwritten when a later
            // group starts.
            level.groups.emplace_back(i, records.size());
        }
        level.groupOfRecord.push_back(level.groups.size() - 1);
    }
    return level;
}

// Call this only when `iteratesByGroup` holds. With neither group items nor breaks, `levels.size()
// - 1` would wrap around instead of giving 0.
bool ZNRReportRun::groupClosesBreak(const ZNRBaseReportGroup& group, const std::vector<Level>& levels,
                                    const Level& grouping, std::size_t g) {
    // The level above the groups: the innermost break when group items cut
    // them, else the break outside the innermost one.
    std::size_t above = group.numberOfGroupItems() ? levels.size() : levels.size() - 1;
    if (above == 0)
        return false;
    // The group closes the outer break when both end at the same record. With outer groups [0, 3)
    // and [3, 6) and inner groups [0, 2), [2, 3) and [3, 6), group 0 ends at 2 and closes nothing,
    // while group 1 ends at 3 and closes the first outer group.
    std::size_t last = grouping.groups[g].second - 1;
    auto& outer = levels[above - 1];
    return outer.groups[outer.groupOfRecord[last]].second == last + 1;
}

// Collects what is the same for every record of the group, so that one shared object can serve all
// the states made by `stateOfRecord`.
std::shared_ptr<const ZNRReportGroupState::Group> ZNRReportRun::stateOfGroup(const ZNRBaseReportGroup& group) {
    auto info = std::make_shared<ZNRReportGroupState::Group>();
    info->entityName = group.entityName();
    info->name = group.name();
    auto joined = [](std::string& text, const std::string& part) {
        if (!text.empty()) text += ", ";
        text += part;
    };
    for (auto& ordering : group.sortOrderings().items())
        joined(info->sortedBy, ordering->key() + " " + ordering->SQLString());
    for (auto& item : group.groupItems().items())
        joined(info->groupBy, item->keyPath());
    for (auto& item : group.breakItems().items())
        joined(info->breakOn, item->keyPath());
    return info;
}

// `i` must be a valid index into the records that `levels` and `grouping` were cut from. The row
// and group indexes count from 0.
ns::Ref<ZNRReportGroupState> ZNRReportRun::stateOfRecord(const std::shared_ptr<const ZNRReportGroupState::Group>& info,
                                                         const std::vector<Level>& levels, const Level& grouping,
                                                         std::size_t i, std::size_t count) {
    auto state = ZNRReportGroupState::state(info);
    state->rowIndex = i;
    state->rowCount = count;
    // Counts the records in the running total of the innermost break so far, this one included.
    // For i = 4 in a group starting at 3 that is 4 - 3 + 1 = 2; without breaks it is 5, counted
    // from the start of the report.
    state->totalledCount = levels.empty() ? i + 1 : i - levels.back().groups[levels.back().groupOfRecord[i]].first + 1;
    state->groupIndex = grouping.groupOfRecord[i];
    state->groupCount = grouping.groups.size();
    return state;
}

ZNRReportRun::TotalColumns ZNRReportRun::totalColumns(const std::vector<ns::Ref<ns::Object>>& records,
                                                      const ZNRBaseReportGroup& group) {
    TotalColumns columns;
    for (auto& total : group.totalItems().items())
        columns.push_back(total->columnOfRecords(records));
    return columns;
}

// Records must already be in the group's sort order, because a group here is a run of neighbours.
// Without records each level still exists but has no groups, so callers must not index into
// `groups` before checking for a record.
std::vector<ZNRReportRun::Level> ZNRReportRun::breakLevels(const std::vector<ns::Ref<ns::Object>>& records,
                                                           const ZNRBaseReportGroup& group, const TotalColumns& columns) {
    std::vector<Level> levels;
    auto& totals = group.totalItems().items();
    // A break at one level is a break at every level inside it: a new
    // region starts a new city even when the city's name repeats.
    std::vector<bool> breaksHere(records.size(), false);
    // `breaksHere` is kept from one level to the next and only gains marks. With regions N N S S
    // and cities X X X Y, the region level marks 0 and 2 and the city level adds 3, so the city
    // groups are [0, 2), [2, 3) and [3, 4).
    for (auto& item : group.breakItems().items()) {
        Level level;
        level.keyPath = item->keyPath();
        level.values = ZNRReportColumnOfValues(records, level.keyPath);
        // Values of one group share a rank: a break is where the rank changes.
        auto ranks = ZNRReportRanksOfValues(
            level.values, [&item](ns::Object* a, ns::Object* b) { return item->compareValues(a, b); });
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i == 0 || ranks[i - 1] != ranks[i])
                breaksHere[i] = true;
            if (breaksHere[i]) {
                if (!level.groups.empty())
                    level.groups.back().second = i;
                level.groups.emplace_back(i, records.size());
            }
            level.groupOfRecord.push_back(level.groups.size() - 1);
        }
        // The totals wait until the scan is over, because a group's end is not settled until the
        // next group has started.
        for (auto& [start, end] : level.groups) {
            auto& values = level.finalTotals.emplace_back();
            for (std::size_t t = 0; t < totals.size(); ++t)
                values.push_back(totals[t]->totalOfColumn(columns[t], start, end));
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

// `cursor_` is the index of the next record to add, and the accumulators hold the records before
// it. Each break level gets its own copy of the fresh set, since levels reset at different
// records.
void ZNRReportRun::rewind() {
    rewound_ = true;
    cursor_ = 0;
    reportRunning_.clear();
    for (auto& total : master_->totalItems().items())
        reportRunning_.emplace_back(total.get());
    levelRunning_.assign(levels_.size(), reportRunning_);
}

// Records must be fed one by one in ascending order, as a level resets only when it meets the
// first record of a group; skipping that record would carry the previous group's total over.
void ZNRReportRun::accumulate(std::size_t i) {
    for (std::size_t t = 0; t < reportRunning_.size(); ++t)
        reportRunning_[t].add(totalColumns_[t], i);
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        bool starts = levels_[l].groups[levels_[l].groupOfRecord[i]].first == i;
        for (std::size_t t = 0; t < levelRunning_[l].size(); ++t) {
            auto& running = levelRunning_[l][t];
            // The reset comes before the add so that the first record counts towards its own
            // group. For a sum over 5, 7, 2 with a group starting at the third record, the level
            // shows 5, 12, 2 while the report shows 5, 12, 14.
            if (starts)
                running.reset();
            running.add(totalColumns_[t], i);
        }
    }
}

namespace {

// Whether a chart outside any repeating container plots `group`: on the
// page it shows all of the group's records at once, as a list does, so
// the page must not print again for each record.
bool reportRunChartPlots(ZNRGraphic* graphic, const ZNRBaseReportGroup* group) {
    if (auto* chart = ns::dynamicCast<ZNRChart>(graphic)) return chart->mergeDataSource() == group;
    // The search ends at a repeating container, so a chart nested inside one does not turn the
    // document into a list.
    if (ns::dynamicCast<ZNRIteratingContainer>(graphic)) return false;
    if (auto* container = ns::dynamicCast<ZNRContainer>(graphic))
        for (const auto& part : container->containedGraphics())
            if (reportRunChartPlots(part.get(), group)) return true;
    return false;
}

bool reportRunDocumentChartsPlot(const ZNRDocument* document, const ZNRBaseReportGroup* group) {
    if (!document) return false;
    for (const auto& page : document->pages())
        for (const auto& layer : page->layers())
            for (const auto& graphic : layer->graphics())
                if (reportRunChartPlots(graphic.get(), group)) return true;
    return false;
}

} // namespace

// Whether the document is a list is settled first, because that decides which kind of page set the
// containers are measured against.
void ZNRReportRun::planOutputs() {
    outputs_.clear();
    onePrintPerRecord_ = false;
    if (!master_)
        return;
    auto containers = ZNROutermostIteratingContainers(document());
    for (auto& container : containers)
        if (auto* group = ns::dynamicCast<ZNRBaseReportGroup>(container->mergeDataSource()))
            list_ = list_ || group == master_.get();
    list_ = list_ || reportRunDocumentChartsPlot(document(), master_.get());
    // Kept in page order, with an empty entry for a page without containers, so that a position
    // here is also the page index stored in an output.
    std::vector<std::vector<ns::Ref<ZNRIteratingContainer>>> containersOnPage;
    if (document())
        for (const auto& page : document()->pages())
            containersOnPage.push_back(ZNROutermostIteratingContainersOnPage(page.get()));
    // A page set prints its pages once; a page whose containers have more
    // items than fit is printed again on its own until they are all shown.
    auto plan = [&](std::size_t unit, const ZNRMergePageSet& set) {
        std::vector<std::size_t> printsOfPage;
        for (auto& onPage : containersOnPage) {
            // A page counts one print even when it has no containers or the set has no items for
            // them. With several containers, the one needing the most prints decides.
            std::size_t prints = 1;
            for (auto& container : onPage)
                if (auto* items = container->itemsInPageSet(set))
                    prints = std::max(prints, container->numberOfCopiesForItems(*items));
            printsOfPage.push_back(prints);
        }
        outputs_.push_back({unit, 0, {}});
        // The first print has an empty page list; only further prints name their pages. With print
        // counts of 1 and 3 for two pages, the outputs are continuation 0, then 1 and 2, each
        // holding page 1 only. At 3 no page is left and the loop ends.
        for (std::size_t continuation = 1;; ++continuation) {
            std::vector<std::size_t> pages;
            for (std::size_t p = 0; p < printsOfPage.size(); ++p)
                if (printsOfPage[p] > continuation) pages.push_back(p);
            if (pages.empty()) break;
            outputs_.push_back({unit, continuation, std::move(pages)});
        }
    };
    // A list gets at least one output even when there are no records, whereas the per-record cases
    // below then hand out nothing.
    if (list_) {
        plan(0, *listPageSet());
        return;
    }
    // Only containers bound to a related group can need more than one print.
    bool anyRelated = false;
    for (auto& container : containers)
        if (auto* group = ns::dynamicCast<ZNRBaseReportGroup>(container->mergeDataSource()))
            anyRelated = anyRelated || std::find(related_.begin(), related_.end(), group) != related_.end();
    onePrintPerRecord_ = !anyRelated;
    // Each record's set is built here only to measure it and is then dropped; `pageSetAtIndex`
    // builds it again for printing. Going in ascending order lets the running totals advance
    // without replays.
    if (anyRelated)
        for (std::size_t i = 0; i < records_.size(); ++i)
            plan(i, *recordPageSet(i));
    // Makes the next `recordPageSet` start its totals from the first record, whatever planning has
    // added up.
    rewound_ = false;
}

// Further prints of one unit get newly built sets with the same bindings, told apart by their
// continuation number. An index past the end gives null.
ns::Ref<ZNRMergePageSet> ZNRReportRun::pageSetAtIndex(std::size_t k) {
    if (k >= numberOfPageSets())
        return nullptr;
    if (onePrintPerRecord_)
        return recordPageSet(k);
    const Output& output = outputs_[k];
    auto set = list_ ? listPageSet() : recordPageSet(output.unit);
    set->setContinuation(output.continuation);
    return set;
}

// An empty result does not mean that nothing is printed: it is also the answer for a first print,
// for a run with one print per record, and for an index out of range.
std::vector<std::size_t> ZNRReportRun::pageIndexesOfPageSet(std::size_t k) const {
    return !onePrintPerRecord_ && k < outputs_.size() ? outputs_[k].pages : std::vector<std::size_t>{};
}

bool ZNRReportRun::pageSetContinuesPrevious(std::size_t k) const {
    return !onePrintPerRecord_ && k < outputs_.size() && outputs_[k].continuation > 0;
}

// Built without a record and bound by key, not through the run's key table. Running and final keys
// get the same value.
ns::Ref<ZNRMergePageSet> ZNRReportRun::listPageSet() {
    const std::string& name = master_->name();
    auto& totals = master_->totalItems().items();
    auto set = ZNRMergePageSet::pageSet(document(), 0, nullptr);
    set->setBoundValueForKey(ns::Number::withUnsigned(records_.size()).get(), State::numberOfRecordsKey(name));
    // The list's page has seen every record: its running totals are the final ones.
    for (std::size_t t = 0; t < totals.size(); ++t) {
        auto& item = *totals[t];
        for (bool final : {false, true})
            set->setBoundValueForKey(reportTotals_[t].get(), State::totalKey(name, item.operation(), item.keyPath(), final));
    }
    // Like its totals, the list's state is that of its last record: every row is counted.
    if (!records_.empty())
        set->setBoundValueForKey(
            stateOfRecord(masterState_, levels_, grouping_, records_.size() - 1, records_.size()).get(),
            masterStateKey_);
    set->setItemsForGroup(name, masterItems(false));
    if (iteratesByGroup(*master_, levels_))
        set->setItemsForGroup(name, masterItems(true), true);
    return set;
}

// The callbacks hold a reference to the run, so it lives as long as the page set that carries
// these items. They call `recordPageSet` and so move the run's shared cursor.
ZNRMergePageSet::Items ZNRReportRun::masterItems(bool byBreakGroup) {
    ns::Ref<ZNRReportRun> self(this);
    ZNRMergePageSet::Items items;
    if (!byBreakGroup) {
        items.count = records_.size();
        items.closesBreak = [self](std::size_t i) {
            if (self->levels_.empty())
                return false;
            auto& level = self->levels_.back();
            // Group ends are exclusive, so for a group [3, 6) it is record 5 that closes the
            // break.
            return level.groups[level.groupOfRecord[i]].second == i + 1;
        };
        items.pageSetForItem = [self](const ZNRMergePageSet&, std::size_t i) { return self->recordPageSet(i); };
        return items;
    }
    // One item per group (of the group items, else of the innermost break),
    // bound as its last record (which sees the group's whole totals); it
    // closes a break of the level above.
    items.count = grouping_.groups.size();
    items.closesBreak = [self](std::size_t g) {
        return groupClosesBreak(*self->master_, self->levels_, self->grouping_, g);
    };
    // Asking for the last record makes `recordPageSet` add the whole group first. Group [3, 6) is
    // bound as record 5, with the running totals of records 3 to 5 at the innermost break if that
    // break made the group.
    items.pageSetForItem = [self](const ZNRMergePageSet&, std::size_t g) {
        return self->recordPageSet(self->grouping_.groups[g].second - 1);
    };
    return items;
}

ns::Ref<ZNRMergePageSet> ZNRReportRun::recordPageSet(std::size_t i) {
    if (!master_ || i >= records_.size())
        return nullptr;
    // Record sets are asked for in order (a record's further prints ask for
    // it again); asking from earlier starts the totals over.
    if (!rewound_ || i + 1 < cursor_)
        rewind();
    while (cursor_ <= i)
        accumulate(cursor_++);

    ns::Object* record = records_[i].get();
    auto set = ZNRMergePageSet::pageSet(document(), i, record);
    // The places in `keys_` were given out by this table and have no meaning with another.
    set->setKeyTable(keyTable_);
    set->setBoundValueAtPlace(keys_.recordNumber, ns::Number::withUnsigned(i + 1).get());
    set->setBoundValueAtPlace(keys_.numberOfRecords, numberOfRecords_.get());
    // Running totals include the record itself, so the page of the record
    // that closes a group shows the group's whole total.
    for (std::size_t t = 0; t < keys_.totals.size(); ++t) {
        set->setBoundValueAtPlace(keys_.totals[t].running, reportRunning_[t].value().get());
        set->setBoundValueAtPlace(keys_.totals[t].final, reportTotals_[t].get());
    }
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        auto& level = levels_[l];
        auto& keys = keys_.levels[l];
        std::size_t group = level.groupOfRecord[i];
        auto [start, end] = level.groups[group];
        set->setBoundValueAtPlace(keys.value, level.values[i].get());
        // Positions within a break count from 1. Record 4 in a group [3, 6) is number 2 of 3, and
        // neither first nor last.
        set->setBoundValueAtPlace(keys.recordNumber, ns::Number::withUnsigned(i - start + 1).get());
        set->setBoundValueAtPlace(keys.numberOfRecords, ns::Number::withUnsigned(end - start).get());
        set->setBoundValueAtPlace(keys.isFirst, ns::Number::withBool(i == start).get());
        set->setBoundValueAtPlace(keys.isLast, ns::Number::withBool(i + 1 == end).get());
        for (std::size_t t = 0; t < keys.totals.size(); ++t) {
            set->setBoundValueAtPlace(keys.totals[t].running, levelRunning_[l][t].value().get());
            set->setBoundValueAtPlace(keys.totals[t].final, level.finalTotals[group][t].get());
        }
    }
    set->setBoundValueAtPlace(keys_.state,
                              stateOfRecord(masterState_, levels_, grouping_, i, records_.size()).get());
    bindRelatedGroups(*set, record);
    return set;
}

// Returns how many page sets were given to `body`, including the one at which it stopped: a stop
// at index 2 returns 3. An empty run returns 0 without calling anything.
std::size_t ZNRReportRun::enumeratePageSets(const std::function<bool(const ZNRMergePageSet&)>& body) {
    std::size_t count = numberOfPageSets();
    for (std::size_t i = 0; i < count; ++i) {
        auto set = pageSetAtIndex(i);
        bool goOn = body(*set);
        // The progress handler is asked even when `body` has just refused to go on, so it hears of
        // each set handled. Either of them can end the run.
        if (auto& progress = parameters_->progressHandler(); progress && !progress(i + 1, count))
            goOn = false;
        if (!goOn)
            return i + 1;
    }
    return count;
}

// Works out all rows of a related group up front and leaves them in shared data, so the callbacks
// stored in the set need neither this function's locals nor the run itself.
void ZNRReportRun::bindRelatedGroups(ZNRMergePageSet& set, ns::Object* record) const {
    {
        for (auto& group : related_) {
            // Without a key path there is no way from the record to the group's items, so nothing
            // is bound for such a group.
            if (group->keyPath().empty())
                continue;
            auto items = group->itemsForRecord(record);
            auto array = ns::Array::with(items);
            const std::string& name = group->name();
            set.setBoundValueForKey(array.get(), name);
            set.setBoundValueForKey(array.get(), ZNRDatabaseGroupMergeToken::boundItemsKeyForEntityName(group->entityName()));
            set.setBoundValueForKey(ns::Number::withUnsigned(items.size()).get(), name + ".count");
            set.setBoundValueForKey(ns::Number::withUnsigned(items.size()).get(), State::numberOfRecordsKey(name));
            // Each item's running totals, worked out once for the rows that show them.
            auto running = std::make_shared<std::vector<std::vector<std::pair<std::string, ns::Ref<ns::Object>>>>>(items.size());
            for (auto& total : group->totalItems().items()) {
                // The record's own set has the items as a whole, so both its running and its final
                // key get the full total. The rows below get their own running value; the final
                // one is bound only here.
                auto value = total->totalOfRecords(items);
                std::string key = State::totalKey(name, total->operation(), total->keyPath(), false);
                set.setBoundValueForKey(value.get(), key);
                set.setBoundValueForKey(value.get(), State::totalKey(name, total->operation(), total->keyPath(), true));
                ZNRReportGroupTotalItem::Accumulator accumulator(total.get());
                for (std::size_t i = 0; i < items.size(); ++i) {
                    accumulator.add(items[i].get());
                    (*running)[i].emplace_back(key, accumulator.value());
                }
            }
            // Each item's break state, as the master's page sets bind theirs.
            auto levels = std::make_shared<std::vector<Level>>(breakLevels(items, *group, totalColumns(items, *group)));
            auto grouping = std::make_shared<Level>(groupingLevel(items, *group, *levels));
            {
                auto info = stateOfGroup(*group);
                std::string stateKey = ZNRReportGroupState::boundKeyForEntityName(group->entityName());
                for (std::size_t i = 0; i < items.size(); ++i)
                    (*running)[i].emplace_back(stateKey, stateOfRecord(info, *levels, *grouping, i, items.size()));
            }
            for (auto& level : *levels) {
                auto& path = level.keyPath;
                // One set of sums per level, because each level resets at the starts of its own
                // groups.
                std::vector<ZNRReportGroupTotalItem::Accumulator> sums;
                for (auto& total : group->totalItems().items())
                    sums.emplace_back(total.get());
                for (std::size_t i = 0; i < items.size(); ++i) {
                    std::size_t g = level.groupOfRecord[i];
                    auto [start, end] = level.groups[g];
                    auto& bound = (*running)[i];
                    bound.emplace_back(State::breakKey(name, path), level.values[i]);
                    bound.emplace_back(State::breakStateKey(name, path, "recordNumber"),
                                       ns::Number::withUnsigned(i - start + 1));
                    bound.emplace_back(State::breakStateKey(name, path, "numberOfRecords"),
                                       ns::Number::withUnsigned(end - start));
                    bound.emplace_back(State::breakStateKey(name, path, "isFirst"),
                                       ns::Number::withBool(i == start));
                    bound.emplace_back(State::breakStateKey(name, path, "isLast"),
                                       ns::Number::withBool(i + 1 == end));
                    auto& totals = group->totalItems().items();
                    for (std::size_t t = 0; t < totals.size(); ++t) {
                        // Items are visited in order, so a reset at a group's first item leaves
                        // the sums covering just that group up to the current item.
                        if (i == start) sums[t].reset();
                        sums[t].add(items[i].get());
                        auto& total = *totals[t];
                        bound.emplace_back(
                            State::breakTotalKey(name, path, total.operation(), total.keyPath(), false),
                            sums[t].value());
                        bound.emplace_back(
                            State::breakTotalKey(name, path, total.operation(), total.keyPath(), true),
                            level.finalTotals[g][t]);
                    }
                }
            }
            ZNRMergePageSet::Items rows;
            rows.count = items.size();
            if (!levels->empty())
                rows.closesBreak = [levels](std::size_t i) {
                    auto& inner = levels->back();
                    return inner.groups[inner.groupOfRecord[i]].second == i + 1;
                };
            // The parent set comes in as an argument instead of being captured, so a row is
            // derived from whichever set the caller is using. The captured `array` is the one
            // bound above, and its order matches the entries in `running`.
            rows.pageSetForItem = [array, running, name](const ZNRMergePageSet& parent, std::size_t i) {
                auto row = parent.pageSetWithRecord(array->objectAtIndex(i));
                row->setBoundValueForKey(ns::Number::withUnsigned(i + 1).get(), State::recordNumberKey(name));
                for (auto& [key, value] : (*running)[i])
                    row->setBoundValueForKey(value.get(), key);
                return row;
            };
            if (iteratesByGroup(*group, *levels)) {
                // By group: one item per group (of the group items, else of
                // the innermost break), bound as its last item, closing a
                // break of the level above.
                ZNRMergePageSet::Items byGroup;
                byGroup.count = grouping->groups.size();
                byGroup.closesBreak = [levels, grouping, group](std::size_t g) {
                    return groupClosesBreak(*group, *levels, *grouping, g);
                };
                // `each` copies the row callback, and this has to happen before `rows` is moved
                // into the set below. A group [2, 5) is shown through row 4, whose running values
                // take in the whole group.
                byGroup.pageSetForItem = [grouping, each = rows.pageSetForItem](const ZNRMergePageSet& parent,
                                                                                std::size_t g) {
                    return each(parent, grouping->groups[g].second - 1);
                };
                set.setItemsForGroup(name, std::move(byGroup), true);
            }
            set.setItemsForGroup(name, std::move(rows));
        }
    }
}
