/*
 * Covers sorting by one or more orderings, each a key with a comparison selector and a direction,
 * down to the comparison of two single values. Rows are dictionaries built by a helper, and a
 * second helper joins their names into one string, so a whole order can be checked at once.
 * Sorting works in place, so an array that is sorted again starts from its previous order.
 */
#include "QVKFoundation/KLTSortOrdering.h"
#include "QVKFoundation/Number+KLTBoolNumber.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"

#include "foundation/time/Date.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

namespace {

ns::Ref<ns::Dictionary> row(const char* name, long long rank) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    // A null name leaves the key out altogether, which gives the sort a row with no value to
    // compare.
    if (name) dictionary->setObjectForKey(ns::String::with(name).get(), "name");
    dictionary->setObjectForKey(ns::Number::withInt(rank).get(), "rank");
    return dictionary;
}

std::string names(const ns::Array* rows) {
    std::string text;
    for (const auto& item : *rows) {
        ns::Ref<ns::Object> name = item->valueForKey("name");
        // A space follows each name, including the last, so the expected strings end in one too.
        text += (name ? name->description() : std::string("-")) + " ";
    }
    return text;
}

TEST(KLTSortOrdering, SeveralKeysDirectionsAndComparisons) {
    auto rows = ns::make<ns::MutableArray>(ns::Array::Storage{row("beta", 2), row("Alpha", 2), row("alpha", 1),
                                                             row(nullptr, 3), row("Gamma", 1)});
    auto byName = ns::make<ns::Array>(ns::Array::Storage{KLTSortOrdering::sortOrderingWithKey("name", "caseInsensitiveCompare:")});
    KLTSortUsingSortOrderings(rows.get(), byName.get());
    EXPECT_EQ(names(rows.get()), "- Alpha alpha beta Gamma "); // stable among equals, nil first
    // The first ordering decides and the second only settles ties. Rank runs downwards, so the row
    // with rank 3 leads. Within rank 1, "Gamma" comes before "alpha", because compare: puts
    // capitals ahead of small letters.
    auto byRankThenName = ns::make<ns::Array>(ns::Array::Storage{
        KLTSortOrdering::sortOrderingWithKey("rank", "compare:", false), KLTSortOrdering::sortOrderingWithKey("name", "compare:")});
    rows->performSelector("sortUsingSortOrderings:", byRankThenName.get());
    EXPECT_EQ(names(rows.get()), "- Alpha beta Gamma alpha ");
}

TEST(KLTSortOrdering, NamedOrdersForUsersToPick) {
    ns::Ref<ns::Object> orderNames = KLTSortOrdering::classObject()->performSelector("SQLStringValues");
    EXPECT_EQ(orderNames->description(), ns::Array::withStrings({"ASC", "DESC", "ASC, IGNORE CASE", "DESC, IGNORE CASE"})->description());
    auto rows = ns::make<ns::MutableArray>(ns::Array::Storage{row("beta", 1), row("Alpha", 2), row("alpha", 3)});
    struct Case {
        const char* order;
        const char* expected;
    } cases[] = {{"ASC", "Alpha alpha beta "}, {"DESC", "beta alpha Alpha "}, {"DESC, IGNORE CASE", "beta alpha Alpha "}}; // equals keep their order
    // The order of the cases matters, since the same array is sorted each time. DESC leaves
    // "alpha" before "Alpha", and the last case treats the two as equal and so keeps them that
    // way.
    for (const Case& c : cases) {
        ns::SEL selector = KLTSortOrdering::selectorForKey(c.order);
        ns::Ref<ns::Object> ordering = KLTSortOrdering::classObject()->performSelector(
            "sortOrderingWithKey:selector:", ns::String::with("name").get(), ns::String::with(selector.name()).get());
        // The ordering was given only a selector, so its name for users has to be found again from
        // that selector.
        EXPECT_EQ(ordering->performSelector("SQLString")->description(), c.order);
        KLTSortUsingSortOrderings(rows.get(), ns::make<ns::Array>(ns::Array::Storage{ordering}).get());
        EXPECT_EQ(names(rows.get()), c.expected) << c.order;
    }
    EXPECT_TRUE(KLTSortOrdering::selectorForKey("SIDEWAYS").isNull());
    // A selector that belongs to none of the named orders is reported under its own name.
    EXPECT_EQ(KLTSortOrdering::sortOrderingWithKey("name", "compare:")->SQLString(), "compare:");
    EXPECT_EQ(ns::Number::classObject()->performSelector("boolNumber:", ns::Number::withBool(true).get()),
              KLTBoolNumber(true));
}

TEST(KLTSortOrdering, ValuesOfEachKind) {
    using R = ns::ComparisonResult;
    auto early = ns::Date::dateWithTimeIntervalSinceReferenceDate(1);
    auto late = ns::Date::dateWithTimeIntervalSinceReferenceDate(2);
    EXPECT_EQ(KLTCompareValues(early.get(), late.get(), "compare:"), R::Ascending);
    // An integer and a double are compared by value, whatever way each is stored.
    EXPECT_EQ(KLTCompareValues(ns::Number::withInt(3).get(), ns::Number::withDouble(2.5).get(), "compare:"), R::Descending);
    EXPECT_EQ(KLTCompareValues(ns::String::with("b").get(), ns::String::with("B").get(), "caseInsensitiveCompare:"), R::Same);
    // A Null object and a null pointer rank as equal, and the next check places Null before a real
    // value.
    EXPECT_EQ(KLTCompareValues(ns::Null::null(), nullptr, "compare:"), R::Same);
    EXPECT_EQ(KLTCompareValues(ns::Null::null(), ns::String::with("a").get(), "compare:"), R::Ascending);
    // Values of unrelated kinds have no order, so comparing them raises instead of returning an
    // arbitrary result.
    EXPECT_THROW(KLTCompareValues(early.get(), ns::String::with("a").get(), "compare:"), ns::Exception);
}

} // namespace
