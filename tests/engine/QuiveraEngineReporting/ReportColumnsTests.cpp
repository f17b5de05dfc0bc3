// Reports read each record's values once (sorting by ranks, totals from a
// column): their order and totals must be those of comparing and adding up
// the records one by one, for every comparison, direction and operation, with
// missing values, texts equal but for case or leading zeros, and values of
// mixed kinds; records held compactly in a table report as dictionaries do.
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRRecordTable.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"
#include "QuiveraEngineReporting/ZNRReportValues.h"

#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

ns::Ref<ns::Object> textValue(const char* value) { return ns::String::with(value); }
ns::Ref<ns::Object> numberValue(double value) { return ns::Number::withDouble(value); }

// Records numbered by "id", with a "word" of every kind a key may hold
// (repeated, so that ties show whether the sort keeps the given order) and
// an "amount" that is sometimes no number or missing.
std::vector<ns::Ref<ns::Object>> mixedRecords() {
    const std::vector<ns::Ref<ns::Object>> words{
        textValue("x7"), textValue("x007"), textValue("X7"), textValue("x10"), nullptr,          textValue("b"),
        textValue("B"),  textValue(""),     numberValue(3),  numberValue(2.5), numberValue(3),   textValue("x7"),
        nullptr,         textValue("B"),    textValue("apple"), textValue("Apple")};
    const std::vector<ns::Ref<ns::Object>> amounts{
        numberValue(0.1), ns::DecimalNumber::decimalNumberWithString("0.2"), ns::Number::withInt(-3), textValue("n/a"), nullptr};
    std::vector<ns::Ref<ns::Object>> records;
    for (std::size_t i = 0; i < 3 * words.size(); ++i) {
        auto record = ns::make<ns::MutableDictionary>();
        record->setObjectForKey(ns::Number::withInt(static_cast<std::int64_t>(i)).get(), "id");
        if (auto& word = words[(i * 5) % words.size()]) record->setObjectForKey(word.get(), "word");
        if (auto& amount = amounts[i % amounts.size()]) record->setObjectForKey(amount.get(), "amount");
        records.push_back(record);
    }
    return records;
}

std::vector<std::string> ids(const std::vector<ns::Ref<ns::Object>>& records) {
    std::vector<std::string> out;
    for (auto& record : records) out.push_back(record->valueForKey("id")->description());
    return out;
}

} // namespace

TEST(ReportColumns, SortingOrdersRecordsAsComparingThemPairwiseForEveryComparisonAndDirection) {
    for (const std::string& comparison : ZNRReportGroupComparison::comparisonNames()) {
        for (bool descending : {false, true}) {
            SCOPED_TRACE(comparison + (descending ? " descending" : " ascending"));
            auto group = ZNRInMemoryReportGroup::reportGroup("Words", "Word");
            group->setObjectArray(mixedRecords());
            auto item = ZNRReportGroupBreakItem::breakItem("word", comparison);
            group->breakItems().add(item.get());
            // A descending ordering of the break's key turns the groups
            // around, then orders each group's records by it too.
            auto ordering = KLTSortOrdering::sortOrderingWithKey("word", "compareDescending:");
            if (descending) group->sortOrderings().add(ordering.get());
            auto expected = mixedRecords();
            std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
                int order = item->compareRecords(a.get(), b.get());
                if (descending) order = order ? -order : ZNRReportCompareRecords(*ordering, a.get(), b.get());
                return order < 0;
            });
            EXPECT_EQ(ids(group->fetchRecords()), ids(expected));
        }
    }
    // Sort orderings alone: a named order, then a selector's own order for ties.
    auto group = ZNRInMemoryReportGroup::reportGroup("Words", "Word");
    group->setObjectArray(mixedRecords());
    std::vector<ns::Ref<KLTSortOrdering>> orderings{
        KLTSortOrdering::sortOrderingWithKey("word", "compareCaseInsensitiveDescending:"),
        KLTSortOrdering::sortOrderingWithKey("id", "compare:")};
    for (auto& ordering : orderings) group->sortOrderings().add(ordering.get());
    auto expected = mixedRecords();
    std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
        for (auto& ordering : orderings)
            if (int order = ZNRReportCompareRecords(*ordering, a.get(), b.get())) return order < 0;
        return false;
    });
    EXPECT_EQ(ids(group->fetchRecords()), ids(expected));
}

TEST(ReportColumns, RunningAndFinalTotalsOfEveryOperationAreThoseOfAddingUpTheRecordsOneByOne) {
    auto group = ZNRInMemoryReportGroup::reportGroup("Words", "Word");
    group->setObjectArray(mixedRecords());
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("word").get());
    for (const std::string& operation : ZNRReportGroupTotalItem::operations())
        group->totalItems().add(ZNRReportGroupTotalItem::totalItem(operation, "amount").get());
    auto records = group->fetchRecords();
    auto run = ZNRReportRun::reportRun(nullptr, group.get());
    ASSERT_EQ(run->numberOfPageSets(), records.size());

    auto described = [](const ns::Object* value) { return value ? value->description() : std::string("nil"); };
    auto totalOf = [&](const ZNRReportGroupTotalItem& item, std::size_t begin, std::size_t end) {
        ZNRReportGroupTotalItem::Accumulator accumulator(&item);
        for (std::size_t i = begin; i < end; ++i) accumulator.add(records[i].get());
        return described(accumulator.value().get());
    };
    using Keys = ZNRReportGroupStateMergeToken;
    auto item = group->breakItems().items().front();
    std::size_t groupStart = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0 && item->breaksBetween(records[i - 1].get(), records[i].get())) groupStart = i;
        std::size_t groupEnd = i + 1;
        while (groupEnd < records.size() && !item->breaksBetween(records[groupEnd - 1].get(), records[groupEnd].get()))
            ++groupEnd;
        auto set = run->pageSetAtIndex(i);
        for (auto& total : group->totalItems().items()) {
            SCOPED_TRACE(total->operation() + " at record " + std::to_string(i));
            auto bound = [&](std::string key) { return described(set->boundValueForKey(key)); };
            const std::string& op = total->operation();
            EXPECT_EQ(bound(Keys::totalKey("Words", op, "amount", false)), totalOf(*total, 0, i + 1));
            EXPECT_EQ(bound(Keys::totalKey("Words", op, "amount", true)), totalOf(*total, 0, records.size()));
            EXPECT_EQ(bound(Keys::breakTotalKey("Words", "word", op, "amount", false)),
                      totalOf(*total, groupStart, i + 1));
            EXPECT_EQ(bound(Keys::breakTotalKey("Words", "word", op, "amount", true)),
                      totalOf(*total, groupStart, groupEnd));
        }
    }
}

namespace {

// Every value a page set binds, by key, as text (the group's state by its row and group).
std::map<std::string, std::string> boundTexts(const ZNRMergePageSet& set) {
    std::map<std::string, std::string> texts;
    set.forEachBoundValue([&](std::string_view key, ns::Object* value) {
        auto* state = ns::dynamicCast<ZNRReportGroupState>(value);
        texts[std::string(key)] = state ? std::to_string(state->rowIndex) + "/" + std::to_string(state->groupIndex)
                                        : value->description();
    });
    return texts;
}

// A source that answers its records as they were given, as a plug-in's
// does: the report reads them one by one, the reference for a table's.
class GivenRecordsSource : public ZNRReportGroupDataSource {
    NS_OBJECT(GivenRecordsSource, ZNRReportGroupDataSource)
    static void describeClass(ns::ClassBuilder<GivenRecordsSource>&) {}

public:
    std::vector<ns::Ref<ns::Object>> records;
    std::string entityName() const override { return "Word"; }
    std::vector<ns::Ref<ns::Object>> fetchObjects() override { return records; }
};

} // namespace

NS_DEFINE_CLASS(GivenRecordsSource)

TEST(ReportColumns, RecordsHeldInATableReportAsTheSameRecordsHeldAsDictionaries) {
    // The mixed records, plus a price that is always a floating-point number
    // (a column the table keeps unboxed) and a tax that is one but for a
    // record without it (a column that stops keeping numbers unboxed there).
    auto records = mixedRecords();
    auto table = ZNRRecordTable::tableWithKeys({"id", "word", "amount", "price", "tax"});
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto* record = ns::dynamicCast<ns::MutableDictionary>(records[i].get());
        record->setObjectForKey(ns::Number::withDouble(0.1 * static_cast<double>(i % 7)).get(), "price");
        if (i != 20) record->setObjectForKey(ns::Number::withDouble(0.5 * static_cast<double>(i % 3)).get(), "tax");
        table->addRecord({record->objectForKey("id"), record->objectForKey("word"), record->objectForKey("amount"),
                          record->objectForKey("price"), record->objectForKey("tax")});
    }
    auto row = table->records()[3];
    EXPECT_EQ(row->valueForKey("nothing"), nullptr);
    EXPECT_EQ(row->valueForKeyPath("price")->description(), ns::Number::withDouble(0.1 * 3)->description());
    EXPECT_TRUE(ns::dynamicCast<ZNRTableRecord>(row.get())->dictionary()->isEqual(records[3].get()));

    auto reportOf = [](auto fill) {
        auto group = ZNRInMemoryReportGroup::reportGroup("Words", "Word");
        fill(*group);
        group->breakItems().add(ZNRReportGroupBreakItem::breakItem("word").get());
        for (const std::string& operation : ZNRReportGroupTotalItem::operations()) {
            group->totalItems().add(ZNRReportGroupTotalItem::totalItem(operation, "amount").get());
            group->totalItems().add(ZNRReportGroupTotalItem::totalItem(operation, "price").get());
            group->totalItems().add(ZNRReportGroupTotalItem::totalItem(operation, "tax").get());
        }
        auto run = ZNRReportRun::reportRun(nullptr, group.get());
        std::vector<std::map<std::string, std::string>> sets;
        run->enumeratePageSets([&](const ZNRMergePageSet& set) {
            sets.push_back(boundTexts(set));
            sets.back()["id"] = set.record()->valueForKey("id")->description();
            return true;
        });
        return sets;
    };
    auto asDictionaries = reportOf([&](ZNRInMemoryReportGroup& group) {
        auto source = ns::make<GivenRecordsSource>();
        source->records = records;
        group.setDataSource(source.get());
    });
    auto asTable = reportOf([&](ZNRInMemoryReportGroup& group) { group.setRecordTable(*table); });
    // Dictionaries given to the group are held as a table of their own.
    auto asGiven = reportOf([&](ZNRInMemoryReportGroup& group) { group.setObjectArray(records); });
    ASSERT_EQ(asTable.size(), records.size());
    EXPECT_EQ(asTable, asDictionaries);
    EXPECT_EQ(asGiven, asDictionaries);
}

TEST(ReportColumns, DictionariesGivenToAGroupAreHeldAsATableThatAnswersAsThey) {
    auto dictionary = [](std::vector<std::pair<std::string, ns::Ref<ns::Object>>> entries) {
        auto made = ns::make<ns::MutableDictionary>();
        for (auto& entry : entries) made->setObjectForKey(entry.second.get(), entry.first);
        return ns::Ref<ns::Object>(made);
    };
    auto nested = dictionary({{"town", textValue("Ely")}});
    // Keys in another order, a key only some records have, null, a nested dictionary.
    std::vector<ns::Ref<ns::Object>> given{
        dictionary({{"name", textValue("Ann")}, {"age", numberValue(31)}}),
        dictionary({{"age", ns::Number::withInt(40)}, {"name", textValue("Bo")}, {"home", nested}}),
        dictionary({{"name", ns::Null::null()}}),
    };
    auto group = ZNRInMemoryReportGroup::reportGroup("People", "Person");
    group->setObjectArray(given);
    auto held = group->objectArray();
    auto answer = [](ns::Object* record, const char* keyPath) -> std::string {
        try {
            auto value = record->valueForKeyPath(keyPath);
            return value ? value->description() : "nil";
        } catch (const ns::Exception&) {
            return "raises";
        }
    };
    ASSERT_EQ(held.size(), given.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
        auto* record = ns::dynamicCast<ZNRTableRecord>(held[i].get());
        ASSERT_NE(record, nullptr) << i;
        EXPECT_TRUE(record->dictionary()->isEqual(given[i].get())) << record->description();
        for (const char* key : {"name", "age", "home", "home.town", "@count", "missing"})
            EXPECT_EQ(answer(held[i].get(), key), answer(given[i].get(), key)) << i << " " << key;
    }

    // Anything else is kept as given: a record no dictionary, a key no text.
    auto numberKeyed = ns::make<ns::MutableDictionary>();
    numberKeyed->setObjectForKey(textValue("x").get(), ns::Number::withInt(1).get());
    for (auto odd : {textValue("a plain value"), ns::Ref<ns::Object>(numberKeyed)}) {
        group->setObjectArray({given[0], odd});
        EXPECT_EQ(group->objectArray()[0].get(), given[0].get());
    }
}
