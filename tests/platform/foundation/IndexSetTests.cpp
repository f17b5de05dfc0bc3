// Index sets: runs kept sorted and merged through adds, removes and shifts.
#include "foundation/values/IndexSet.h"
#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

namespace {

// Adds the ranges in the order given, which need not be sorted. A range is a location and a
// length, so {10, 5} means 10 to 14.
ns::Ref<ns::MutableIndexSet> setOf(std::initializer_list<ns::Range> ranges) {
    auto set = ns::MutableIndexSet::indexSet();
    for (ns::Range r : ranges) set->addIndexesInRange(r);
    return set;
}

} // namespace

TEST(IndexSetTest, AddsMergeTouchingAndOverlappingRuns) {
    auto set = setOf({{10, 5}, {0, 2}, {20, 1}});
    EXPECT_EQ(set->description(), "(0-1 10-14 20)");
    set->addIndex(2);            // touches 0-1
    set->addIndexesInRange({14, 6}); // bridges 10-14 and 20
    EXPECT_EQ(set->description(), "(0-2 10-20)");
    EXPECT_EQ(set->runs().size(), 2u);
    // The run 0-2 holds 3 indexes and 10-20 holds 11.
    EXPECT_EQ(set->count(), 14u);
    set->addIndexesInRange({0, 30});
    EXPECT_EQ(set->description(), "(0-29)");
}

TEST(IndexSetTest, RemovesSplitRuns) {
    auto set = setOf({{0, 10}});
    set->removeIndex(4);
    // The range may reach past the last index: of 7 to 106, just 7, 8 and 9 are there to remove.
    set->removeIndexesInRange({7, 100});
    EXPECT_EQ(set->description(), "(0-3 5-6)");
    set->removeIndexes(setOf({{0, 1}, {6, 1}}).get());
    EXPECT_EQ(set->description(), "(1-3 5)");
    // The set is its own argument, so the removal must hold up while the runs it reads are the
    // ones it changes.
    set->removeIndexes(set.get());
    EXPECT_EQ(set->count(), 0u);
}

TEST(IndexSetTest, QueriesAnswerNotFoundPastTheEnds) {
    auto set = setOf({{3, 3}, {10, 1}});
    struct Case {
        unsigned index, greater, greaterOrEqual, less, lessOrEqual;
    };
    // The set holds 3-5 and 10. Index 7 lies in the gap, so both searches upwards give 10 and both
    // downwards give 5; index 5 is a member, so the "or equal" searches return it.
    const Case cases[] = {
        {0, 3, 3, ns::NotFound, ns::NotFound},
        {3, 4, 3, ns::NotFound, 3},
        {5, 10, 5, 4, 5},
        {7, 10, 10, 5, 5},
        {10, ns::NotFound, 10, 5, 10},
        {ns::NotFound - 1, ns::NotFound, ns::NotFound, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(set->indexGreaterThanIndex(c.index), c.greater);
        EXPECT_EQ(set->indexGreaterThanOrEqualToIndex(c.index), c.greaterOrEqual);
        EXPECT_EQ(set->indexLessThanIndex(c.index), c.less);
        EXPECT_EQ(set->indexLessThanOrEqualToIndex(c.index), c.lessOrEqual);
    }
    EXPECT_EQ(set->firstIndex(), 3u);
    EXPECT_EQ(set->lastIndex(), 10u);
    EXPECT_TRUE(set->containsIndexesInRange({3, 3}));
    // The range covers 3 to 6, and 6 is missing; one absent index is enough to fail.
    EXPECT_FALSE(set->containsIndexesInRange({3, 4}));
    EXPECT_TRUE(set->containsIndexes(setOf({{4, 2}, {10, 1}}).get()));
    EXPECT_FALSE(set->containsIndex(ns::NotFound));
    EXPECT_EQ(ns::IndexSet::indexSet()->firstIndex(), ns::NotFound);
    EXPECT_EQ(ns::IndexSet::indexSet()->lastIndex(), ns::NotFound);
}

TEST(IndexSetTest, ShiftOpensAndClosesGaps) {
    struct Case {
        unsigned start;
        int delta;
        const char* expected;
    };
    // Every row starts from 0-5 and 10. In the third row, 2 to 4 would fall below 0 and vanish, 5
    // lands on 0 and 10 on 5, while the old 0 and 1 are dropped because the closing gap covers
    // them.
    const Case cases[] = {
        {4, 2, "(0-3 6-7 12)"},   // splits the run at the start
        {6, -2, "(0-3 8)"},       // the gap 4-5 is dropped, 10 slides to 8
        {2, -5, "(0 5)"},         // indexes below 0 are dropped
        {11, 3, "(0-5 10)"},      // nothing from the start on
    };
    for (const Case& c : cases) {
        // A fresh set for each row, since the shift changes it in place.
        auto set = setOf({{0, 6}, {10, 1}});
        set->shiftIndexesStartingAtIndex(c.start, c.delta);
        EXPECT_EQ(set->description(), c.expected) << c.start << " by " << c.delta;
    }
}

TEST(IndexSetTest, IndexesPastTheLargestAreRefusedAndChangeNothing) {
    auto set = setOf({{5, 1}});
    EXPECT_THROW(set->addIndex(ns::NotFound), ns::Exception);
    // The range starts on a valid index but its end runs past the largest one, so the whole range
    // is refused, not trimmed.
    EXPECT_THROW(set->addIndexesInRange({ns::NotFound - 2, 5}), ns::Exception);
    // Index 5 would land on NotFound + 2.
    EXPECT_THROW(set->shiftIndexesStartingAtIndex(0, int(ns::NotFound - 3)), ns::Exception);
    EXPECT_EQ(set->description(), "(5)");
}

TEST(IndexSetTest, EqualityAndCopies) {
    auto set = setOf({{1, 2}});
    auto frozen = ns::dynamicCast<ns::IndexSet>(set->copy());
    auto thawed = ns::dynamicCast<ns::MutableIndexSet>(frozen->mutableCopy());
    ASSERT_TRUE(frozen && thawed);
    EXPECT_FALSE(ns::isa<ns::MutableIndexSet>(frozen.get()));
    // Changing the original and the mutable copy after copying shows that neither shares its runs
    // with the frozen one.
    set->addIndex(9);
    thawed->addIndex(3);
    EXPECT_EQ(frozen->description(), "(1-2)");
    EXPECT_TRUE(frozen->isEqual(ns::IndexSet::indexSetWithIndexesInRange({1, 2}).get()));
    EXPECT_FALSE(frozen->isEqual(set.get()));
    EXPECT_EQ(thawed->description(), "(1-3)");
}
