// A report run of 10,000 records with two breaks, a group item and two
// totals, each page set's tokens read as printing reads them: the thirteen
// state tokens of the records' entity beside, as the reference in the same
// run, thirteen tokens of the keys bound by report-group name (record number
// and count, break values and positions, running and final totals).
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <benchmark/benchmark.h>

using namespace ns;

namespace {

using State = ZNRReportGroupStateMergeToken;
// The same constant fills the group and scales the item count in runReport, so the reported rate
// stays per record when it changes.
constexpr std::size_t benchRecords = 10000;

// The four moduli are different primes, so the fields cycle independently: record 10 gets Region
// 3, City 10, Seller 10 and amount 2.5. Neighbouring records differ in both region and city as
// they are added, so the input does not arrive grouped by its breaks.
Ref<ZNRInMemoryReportGroup> salesGroup() {
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    group->setIsMaster(true);
    std::vector<Ref<Object>> records;
    for (std::size_t i = 0; i < benchRecords; ++i) {
        auto record = make<MutableDictionary>();
        record->setObjectForKey(String::with("Region " + std::to_string(i % 7)).get(), "region");
        record->setObjectForKey(String::with("City " + std::to_string(i % 53)).get(), "city");
        record->setObjectForKey(String::with("Seller " + std::to_string(i % 211)).get(), "seller");
        // The cast comes before the division to keep quarters: record 5 gives 1.25, where integer
        // division would give 1. Amounts run from 0 to 249, and quarters are exact in binary, so
        // summing them adds no rounding error.
        record->setObjectForKey(Number::withDouble(static_cast<double>(i % 997) / 4).get(), "amount");
        records.push_back(record);
    }
    group->setObjectArray(std::move(records));
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("region").get());
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("city").get());
    group->groupItems().add(ZNRReportGroupBreakItem::breakItem("seller").get());
    group->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    group->totalItems().add(ZNRReportGroupTotalItem::totalItem("count", "amount").get());
    return group;
}

// "Sale" is the entity name given to the group in salesGroup, not the group's own name "Sales".
// The copy converts each token to the element type runReport takes, so both benchmarks share one
// loop.
std::vector<Ref<ZNRMergeToken>> entityStateTokens() {
    std::vector<Ref<ZNRMergeToken>> tokens;
    for (auto& token : State::stateTokensForEntityName("Sale"))
        tokens.push_back(token);
    return tokens;
}

std::vector<Ref<ZNRMergeToken>> groupNameKeyTokens() {
    // Wraps a ready-made key as a number token of the group. The explicit Ref type gives the
    // lambda the element type that the returned list needs.
    auto number = [](std::string key) {
        return Ref<ZNRMergeToken>(State::stateToken("Sales", std::move(key), ZNRValueClassNameNumber, "x"));
    };
    // The group, break and total names repeat those set up in salesGroup, so a rename there has to
    // be made here as well.
    return {State::recordNumberToken("Sales"),
            State::numberOfRecordsToken("Sales"),
            number(State::breakKey("Sales", "region")),
            number(State::breakKey("Sales", "city")),
            number(State::breakStateKey("Sales", "region", "recordNumber")),
            number(State::breakStateKey("Sales", "city", "recordNumber")),
            number(State::breakStateKey("Sales", "city", "numberOfRecords")),
            number(State::breakStateKey("Sales", "city", "isLast")),
            State::totalToken("Sales", "sum", "amount", false),
            State::totalToken("Sales", "sum", "amount", true),
            State::totalToken("Sales", "count", "amount", false),
            number(State::breakTotalKey("Sales", "city", "sum", "amount", false)),
            number(State::breakTotalKey("Sales", "region", "sum", "amount", true))};
}

// The group is built once, before timing starts, while a new run is made in each iteration and so
// counts towards the time.
void runReport(benchmark::State& state, const std::vector<Ref<ZNRMergeToken>>& tokens) {
    auto group = salesGroup();
    std::size_t characters = 0;
    for (auto _ : state) {
        auto run = ZNRReportRun::reportRun(nullptr, group.get());
        run->enumeratePageSets([&](const ZNRMergePageSet& set) {
            for (auto& token : tokens)
                characters += set.stringForMergeToken(token.get()).size();
            return true;
        });
    }
    // The total length is handed over after the loop so that the compiler cannot discard the
    // string reads as unused.
    benchmark::DoNotOptimize(characters);
    // Items are records, not tokens or page sets: three iterations report 30,000 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * benchRecords));
}

void BM_ReportRunGroupNameKeysReference(benchmark::State& state) { runReport(state, groupNameKeyTokens()); }
void BM_ReportRunEntityStateTokens(benchmark::State& state) { runReport(state, entityStateTokens()); }

} // namespace

// Both registrations use the same unit and a minimum time of two seconds; keep them equal so the
// two figures stay comparable.
BENCHMARK(BM_ReportRunGroupNameKeysReference)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReportRunEntityStateTokens)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
