// The report run's page sets as text, against golden outputs: the order of
// records, where breaks fall, what running and final totals show, and how
// missing values and empty groups read.
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"

#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "foundation/decimal/DecimalNumber.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using State = ZNRReportGroupStateMergeToken;
using Field = std::pair<const char*, ns::Ref<ns::Object>>;

// A field left out of the list is absent from the dictionary, not stored as null, and that is how
// the tests make a missing region or amount.
ns::Ref<ns::Object> rec(std::initializer_list<Field> fields) {
    auto record = ns::make<ns::MutableDictionary>();
    for (auto& [key, value] : fields)
        record->setObjectForKey(value.get(), key);
    return record;
}
ns::Ref<ns::Object> s(const char* text) { return ns::String::with(text); }
ns::Ref<ns::Object> n(double value) { return ns::Number::withDouble(value); }

// Sales with missing regions and amounts, given out of order.
ns::Ref<ZNRInMemoryReportGroup> sales() {
    // Two names are in play from here on. State keys such as recordNumberKey("Sales") go by the
    // group name, while merge tokens for record fields go by the entity name "Sale".
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    group->setIsMaster(true);
    group->setObjectArray({
        rec({{"name", s("Ann")}, {"region", s("East")}, {"amount", n(10)}}),
        rec({{"name", s("Bob")}, {"region", s("West")}, {"amount", n(5)}}),
        rec({{"name", s("Cid")}, {"region", s("East")}, {"amount", n(7)}}),
        rec({{"name", s("Dee")}}),
        rec({{"name", s("Eve")}, {"region", s("West")}, {"amount", n(3)}}),
        rec({{"name", s("Fay")}, {"amount", n(2)}}),
    });
    // The names already ascend in the array, so this ordering alone moves nothing. Records change
    // places only once a break on region is sorted ahead of it, and the name then decides within
    // each region.
    group->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("name", "compareAscending:").get());
    return group;
}

// A key that binds nothing reads "-", which keeps a missing value apart from a zero in the golden
// lines: "-/5.4" is an average with no values yet, "0/27" a sum that has found none.
std::string text(const ZNRMergePageSet& set, const std::string& key) {
    auto* value = set.boundValueForKey(key);
    return value ? value->description() : "-";
}

// One line per page set: record, its place in the innermost break, and the
// running/final totals of the report and of that break.
std::string golden(ZNRReportRun* run, const std::string& breakPath, const std::string& op = "sum") {
    std::ostringstream out;
    run->enumeratePageSets([&](const ZNRMergePageSet& set) {
        // The name goes through stringForMergeToken, as text on a page would, so a record the
        // token cannot reach would show up here. The other columns are read straight from the page
        // set's bound keys.
        auto name = ZNRMergeToken::mergeToken("Sale", "name", "NSString");
        // The break path has to name a break item of the group, because the isFirst and isLast
        // values below are dereferenced directly and not passed through text().
        out << text(set, State::recordNumberKey("Sales")) << " " << set.stringForMergeToken(name.get()) << " "
            << text(set, State::breakKey("Sales", breakPath)) << " "
            << text(set, State::breakStateKey("Sales", breakPath, "recordNumber")) << "/"
            << text(set, State::breakStateKey("Sales", breakPath, "numberOfRecords"))
            << (set.boundValueForKey(State::breakStateKey("Sales", breakPath, "isFirst"))->description() == "1" ? " F" : " .")
            << (set.boundValueForKey(State::breakStateKey("Sales", breakPath, "isLast"))->description() == "1" ? "L" : ".")
            << " | " << text(set, State::totalKey("Sales", op, "amount", false)) << "/"
            << text(set, State::totalKey("Sales", op, "amount", true)) << " | "
            << text(set, State::breakTotalKey("Sales", breakPath, op, "amount", false)) << "/"
            << text(set, State::breakTotalKey("Sales", breakPath, op, "amount", true)) << "\n";
        return true;
    });
    return out.str();
}

TEST(ReportRun, BreaksSortFirstAndTotalsRunThroughTheRecordAndResetAtEachBreak) {
    auto group = sales();
    // Only the name ordering is set on the group, so the break itself has to bring the regions
    // together: no region, then East, then West, each in name order.
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("region").get());
    // A running total includes its own record. Ann shows 12 because the 2 from Fay comes before
    // her 10, while her break total restarts at 10. The final total is 10 + 5 + 7 + 3 + 2 = 27 on
    // every line.
    group->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    auto run = ZNRReportRun::reportRun(nullptr, group.get());
    // Records without a region form the first group; the first record of a
    // group (its header) sees its own group's final total, never the next one's.
    EXPECT_EQ(golden(run.get(), "region"),
              "1 Dee - 1/2 F. | 0/27 | 0/2\n"
              "2 Fay - 2/2 .L | 2/27 | 2/2\n"
              "3 Ann East 1/2 F. | 12/27 | 10/17\n"
              "4 Cid East 2/2 .L | 19/27 | 17/17\n"
              "5 Bob West 1/2 F. | 24/27 | 5/8\n"
              "6 Eve West 2/2 .L | 27/27 | 8/8\n");
}

// Five of the six records have an amount, so the final average is 27 / 5 = 5.4 and not 27 / 6 =
// 4.5. Dee comes first without an amount: her running average has nothing to divide and reads "-",
// while her running count is a plain 0.
TEST(ReportRun, MissingValuesTakeNoPartInAveragesAndCounts) {
    auto group = sales();
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("region").get());
    group->totalItems().add(ZNRReportGroupTotalItem::totalItem("average", "amount").get());
    // Both totals are on the same amount key and are kept apart by their operation, which is part
    // of the total key that golden() builds.
    group->totalItems().add(ZNRReportGroupTotalItem::totalItem("count", "amount").get());
    auto run = ZNRReportRun::reportRun(nullptr, group.get());
    // At Cid three amounts have been seen, 2, 10 and 7, so the running average is 19 / 3. The long
    // row of threes shows that the quotient keeps the precision of a decimal and is not cut to
    // that of a double.
    EXPECT_EQ(golden(run.get(), "region", "average"),
              "1 Dee - 1/2 F. | -/5.4 | -/2\n"
              "2 Fay - 2/2 .L | 2/5.4 | 2/2\n"
              "3 Ann East 1/2 F. | 6/5.4 | 10/8.5\n"
              "4 Cid East 2/2 .L | 6.3333333333333333333333333333333333333/5.4 | 8.5/8.5\n"
              "5 Bob West 1/2 F. | 6/5.4 | 5/4\n"
              "6 Eve West 2/2 .L | 5.4/5.4 | 4/4\n");
    // This is a second pass over the same run, so the running values have to start from nothing
    // again and not go on from where the first pass ended.
    EXPECT_EQ(golden(run.get(), "region", "count"),
              "1 Dee - 1/2 F. | 0/5 | 0/1\n"
              "2 Fay - 2/2 .L | 1/5 | 1/1\n"
              "3 Ann East 1/2 F. | 2/5 | 1/2\n"
              "4 Cid East 2/2 .L | 3/5 | 2/2\n"
              "5 Bob West 1/2 F. | 4/5 | 1/2\n"
              "6 Eve West 2/2 .L | 5/5 | 2/2\n");
}

// Adding 0.1 ten times in binary floating point gives slightly less than 1, so these totals come
// out as written only if each amount is turned into a decimal before it is added.
TEST(ReportRun, SumsAndAveragesAreDecimalSoMoneyAddsUpExactly) {
    struct Case {
        const char* op;
        std::vector<ns::Ref<ns::Object>> amounts;
        const char* total;
    };
    auto times = [](std::size_t count, double value) { return std::vector<ns::Ref<ns::Object>>(count, n(value)); };
    // The list mixes a double, a decimal, an integer and a text that is no number. The text is
    // left out of both the sum and the divisor: 0.1 + 0.2 + 3 = 3.3, and 3.3 / 3 = 1.1, where
    // dividing by four would give 0.825.
    auto mixed = std::vector<ns::Ref<ns::Object>>{n(0.1), ns::DecimalNumber::decimalNumberWithString("0.2"),
                                                  ns::Number::withInt(3), s("n/a")};
    const Case cases[] = {
        {"sum", times(10, 0.1), "1"},
        {"sum", times(1000, 19.99), "19990"},
        {"average", times(3, 19.99), "19.99"},
        {"sum", mixed, "3.3"},
        {"average", mixed, "1.1"},
        {"average", {n(1), n(2)}, "1.5"},
    };
    for (const auto& c : cases) {
        auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
        std::vector<ns::Ref<ns::Object>> records;
        for (auto& amount : c.amounts)
            records.push_back(rec({{"amount", amount}}));
        group->setObjectArray(records);
        group->totalItems().add(ZNRReportGroupTotalItem::totalItem(c.op, "amount").get());
        auto run = ZNRReportRun::reportRun(nullptr, group.get());
        // On the last record the running total has taken in every amount, so it must equal the
        // final one. The page set is asked for directly by index, so its running total has to
        // cover the records before it although none of them was visited here.
        auto last = run->pageSetAtIndex(records.size() - 1);
        auto* total = last->boundValueForKey(State::totalKey("Sales", c.op, "amount", true));
        // The class is checked as well as the text, since a double holding 1 could have the same
        // description as a decimal 1.
        ASSERT_TRUE(ns::isa<ns::DecimalNumber>(total)) << c.op << " " << c.total;
        EXPECT_EQ(total->description(), c.total) << c.op;
        EXPECT_EQ(text(*last, State::totalKey("Sales", c.op, "amount", false)), c.total) << "running " << c.op;
    }
}

// All three cities are Rome, so the city values alone would make one group of three totalling 7.
// The change of region cuts it into East with 1 + 4 = 5 and West with 2.
TEST(ReportRun, AnOuterBreakStartsANewInnerGroupEvenWhenTheInnerValueRepeats) {
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    group->setObjectArray({
        rec({{"name", s("Ann")}, {"region", s("East")}, {"city", s("Rome")}, {"amount", n(1)}}),
        rec({{"name", s("Bob")}, {"region", s("West")}, {"city", s("Rome")}, {"amount", n(2)}}),
        rec({{"name", s("Cid")}, {"region", s("East")}, {"city", s("Rome")}, {"amount", n(4)}}),
    });
    // The order of the break items is their nesting: region is added first and is the outer break,
    // city the inner one. No sort ordering is given, and Ann and Cid, equal in both, keep the
    // order of the array.
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("region").get());
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("city").get());
    group->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    auto run = ZNRReportRun::reportRun(nullptr, group.get());
    EXPECT_EQ(golden(run.get(), "city"),
              "1 Ann Rome 1/2 F. | 1/7 | 1/5\n"
              "2 Cid Rome 2/2 .L | 5/7 | 5/5\n"
              "3 Bob Rome 1/1 FL | 7/7 | 2/2\n");
}

TEST(ReportRun, ADescendingSortOrderingOfABreakKeyTurnsTheGroupsAround) {
    auto group = sales();
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("region").get());
    // The ordering goes in at index 0, ahead of the name. It takes over the direction the break
    // would otherwise sort in, giving West, East and then the records without a region, which come
    // first when ascending. Names still ascend within each region.
    group->sortOrderings().insert(KLTSortOrdering::sortOrderingWithKey("region", "compareDescending:").get(), 0);
    std::vector<std::string> names;
    auto run = ZNRReportRun::reportRun(nullptr, group.get());
    run->enumeratePageSets([&](const ZNRMergePageSet& set) {
        names.push_back(set.record()->valueForKey("name")->description());
        return true;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Bob", "Eve", "Ann", "Cid", "Dee", "Fay"}));
}

TEST(ReportRun, ARecordRangeIsAReportOfItsOwnAndProgressCanCancel) {
    auto group = sales();
    group->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    auto parameters = ZNRMergePrintParameters::parameters();
    // The range counts from 1 and includes both ends, so 2 to 4 takes three records. Record
    // numbers restart within it, which is why Bob, second in the whole report, prints as 1.
    parameters->setFirstRecord(2);
    parameters->setLastRecord(4);
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    // The handler answers true at 1 and false at 2, which stops the run before the third page set.
    // The second has been handed out by then and still counts, so the visitor sees Bob and Cid but
    // not Dee.
    parameters->setProgressHandler([&](std::size_t done, std::size_t total) {
        progress.emplace_back(done, total);
        return done < 2;
    });
    auto run = ZNRReportRun::reportRun(nullptr, group.get(), {}, parameters.get());
    EXPECT_EQ(run->numberOfPageSets(), 3u);
    std::vector<std::string> lines;
    std::size_t handedOut = run->enumeratePageSets([&](const ZNRMergePageSet& set) {
        // The final total is read on each page set although the run is cancelled early: it already
        // covers all three records of the range at the first one.
        lines.push_back(text(set, State::recordNumberKey("Sales")) + " " +
                        set.record()->valueForKey("name")->description() + " " +
                        text(set, State::totalKey("Sales", "sum", "amount", true)));
        return true;
    });
    // Bob, Cid, Dee in name order: the final total is theirs (5 + 7).
    EXPECT_EQ(lines, (std::vector<std::string>{"1 Bob 12", "2 Cid 12"}));
    EXPECT_EQ(handedOut, 2u);
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}}));

    // The last record is still 4 and the group has only six, so a range starting at 9 holds
    // nothing. That gives a run of no page sets.
    parameters->setFirstRecord(9);
    parameters->setProgressHandler({});
    EXPECT_EQ(ZNRReportRun::reportRun(nullptr, group.get(), {}, parameters.get())->numberOfPageSets(), 0u);
}

TEST(ReportRun, RelatedGroupsBindEachRecordsItemsSortedLimitedAndTotalled) {
    // Here the orders are the master records. The related group has no records of its own and
    // reads its items from the "lines" key of whichever order is being printed.
    auto orders = ZNRInMemoryReportGroup::reportGroup("Orders", "Order");
    auto lines = [](std::initializer_list<double> amounts) {
        std::vector<ns::Ref<ns::Object>> items;
        for (double amount : amounts)
            items.push_back(rec({{"amount", n(amount)}}));
        return ns::Array::with(items);
    };
    orders->setObjectArray({rec({{"name", s("A")}, {"lines", lines({3, 9, 1})}}),
                            rec({{"name", s("B")}, {"lines", lines({})}}),
                            rec({{"name", s("C")}})});
    auto related = ZNRBaseReportGroup::reportGroup("Lines", "Line", "lines");
    // Sorting comes before the limit and the limit before the total: 3, 9, 1 becomes 9, 3, 1, is
    // cut to 9, 3 and sums to 12. Cutting first would keep 3 and 9 only by chance of the input,
    // and totalling first would give 13.
    related->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("amount", "compareDescending:").get());
    related->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    related->setFetchLimit(2);
    auto run = ZNRReportRun::reportRun(nullptr, orders.get(), {related});
    std::string out;
    run->enumeratePageSets([&](const ZNRMergePageSet& set) {
        auto* items = ns::dynamicCast<ns::Array>(set.boundValueForKey("Lines"));
        out += text(set, "Lines.count") + ":";
        // The loop runs only when an array is bound under the group's name, so an order that binds
        // none adds no amounts to its line.
        for (std::size_t i = 0; items && i < items->count(); ++i)
            out += " " + items->objectAtIndex(i)->valueForKey("amount")->description();
        out += " sum " + text(set, State::totalKey("Lines", "sum", "amount", true)) + "\n";
        return true;
    });
    // An order without lines (or without the key) is an empty group, totalled as nothing.
    EXPECT_EQ(out, "2: 9 3 sum 12\n0: sum 0\n0: sum 0\n");
}

TEST(ReportRun, AMasterGroupWithoutRecordsPrintsNothingAndFetchLimitsAreReported) {
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    auto run = ZNRReportRun::reportRun(nullptr, group.get());
    EXPECT_EQ(run->enumeratePageSets([](const ZNRMergePageSet&) { return true; }), 0u);

    auto limited = sales();
    limited->setFetchLimit(4);
    // Four of the six sales are kept and two are left out, so the limit counts as reached.
    EXPECT_EQ(ZNRReportRun::reportRun(nullptr, limited.get())->numberOfPageSets(), 4u);
    EXPECT_TRUE(limited->fetchLimitWasReached());
    // A limit equal to the number of records cuts nothing off and so does not count as reached.
    // The records are fetched again first, since the flag tells about the last fetch.
    limited->setFetchLimit(6);
    limited->fetchRecords();
    EXPECT_FALSE(limited->fetchLimitWasReached());
}

} // namespace

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"

namespace {

// The printer does not enumerate a run but asks for records by index through this source, so the
// running totals have to come out the same as in an enumeration.
TEST(ReportRun, ThePrintersRecordSourceBindsEachPageSetInTurnWithTotalsAsInAWholeRun) {
    auto group = sales();
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("region").get());
    group->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    auto document = ns::make<ZNRDocument>();
    auto run = ZNRReportRun::reportRun(document.get(), group.get());
    ZNRMergeRunRecordSource source(run.get());
    ASSERT_EQ(source.numberOfRecords(), 6u);
    std::string reason, out;
    // The running total of the break is the value most sensitive to the order of binding, as it
    // depends on the records before it and resets at each region: 0, 2, then 10, 17, then 5, 8.
    auto regionTotal = State::breakTotalKey("Sales", "region", "sum", "amount", false);
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(source.bindRecord(i, document.get(), reason));
        out += text(*ZNRMergePageSet::currentPageSetForDocument(document.get()), regionTotal) + " ";
    }
    EXPECT_EQ(out, "0 2 10 17 5 8 ");
    // Asked again from the start, the totals start over.
    ASSERT_TRUE(source.bindRecord(1, document.get(), reason));
    EXPECT_EQ(text(*ZNRMergePageSet::currentPageSetForDocument(document.get()), regionTotal), "2");
    // Index 6 is one past the last of six records. Binding it fails and leaves an explanation in
    // reason.
    EXPECT_FALSE(source.bindRecord(6, document.get(), reason));
    EXPECT_FALSE(reason.empty());
    // Binding makes a page set the document's current one, and unbinding has to take it away again
    // so that later drawing of the document is unmerged.
    source.unbindRecords(document.get());
    EXPECT_EQ(ZNRMergePageSet::currentPageSetForDocument(document.get()), nullptr);
}

} // namespace
