/*
 * Checks how a node with a variable number of terms reduces them to one value, and how its term
 * list may be changed. The aggregate tests build trees with arrayOf and compare the result's text,
 * its class or its identity. The later tests change one node both through its term methods and
 * through the array it hands out, then copy it to see what the copy shares.
 */
#include "ExpressionTestSupport.h"

#include "foundation/time/CalendarDate.h"

using namespace expressiontest;
using ns::Ref;

TEST(KLTArrayOperationExpression, DefaultIsTheSumOfThreeZeros) {
    auto node = ns::make<KLTArrayOperationExpression>();
    EXPECT_EQ(node->numberOfTerms(), 3u);
    EXPECT_EQ(valueText(evaluate(node)), "0");
    EXPECT_EQ(node->rootExpressionDescription(), "sum(0, 0, 0)");
    EXPECT_EQ(node->displayName(), "Array sum");
}

TEST(KLTArrayOperationExpression, AggregatesLeaveNilValuesOut) {
    struct Case {
        Ref<KLTExpression> tree;
        const char* expected;
    };
    // The record below has no "missing", so that key path is nil and is not counted: the average
    // of 1, nil and 2 is 3 / 2 = 1.5, not 3 / 3. With nothing left to count a sum is 0, but an
    // average is nil. The last case differs: the reciprocal of zero raises instead of giving nil,
    // and that makes the whole sum nil rather than 1.
    const Case cases[] = {
        {arrayOf<KLTArraySumOperation>({constant("1"), keyPath("missing"), constant("2")}), "3"},
        {arrayOf<KLTArrayAverageOperation>({constant("1"), keyPath("missing"), constant("2")}), "1.5"},
        {arrayOf<KLTArrayMinOperation>({constant("4"), keyPath("a"), constant("-2")}), "-2"},
        {arrayOf<KLTArrayMaxOperation>({constant("4"), keyPath("a"), constant("-2")}), "10"},
        {arrayOf<KLTArraySumOperation>({keyPath("missing")}), "0"},
        {arrayOf<KLTArrayAverageOperation>({keyPath("missing")}), "nil"},
        {arrayOf<KLTArrayMinOperation>({text("b"), text("a")}), "a"},
        {arrayOf<KLTArraySumOperation>({unary<KLTUnaryReciprocalOperation>(constant("0")), constant("1")}),
         "nil"},
    };
    auto object = record({{"a", "10"}});
    for (const Case& c : cases)
        EXPECT_EQ(valueText(evaluate(c.tree, object.get())), c.expected) << c.tree->description();

    Ref<ns::Object> values =
        evaluate(arrayOf<KLTArrayArrayOperation>({constant("1"), keyPath("missing"), constant("2")}));
    auto array = ns::dynamicCast<ns::Array>(values);
    ASSERT_TRUE(array);
    // The array handed out is immutable, so a caller cannot append to the result of an evaluation.
    EXPECT_FALSE(ns::dynamicCast<ns::MutableArray>(values));
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAtIndex(1)->description(), "2");
}

TEST(KLTArrayOperationExpression, MinimumOfDatesIsTheEarlierDate) {
    Ref<ns::CalendarDate> early = ns::CalendarDate::dateWithYear(2020, 1, 1, 0, 0, 0, nullptr);
    Ref<ns::CalendarDate> late = ns::CalendarDate::dateWithYear(2021, 1, 1, 0, 0, 0, nullptr);
    Ref<KLTExpression> node = arrayOf<KLTArrayMinOperation>({constant(late.get()), constant(early.get())});
    // Minimum takes its value class from its terms, whereas a sum reports a decimal and an array
    // operation an array whatever they hold, as the checks below show.
    EXPECT_EQ(node->expressionValueClass(), ns::CalendarDate::classObject());
    Ref<ns::Object> value = evaluate(node);
    ASSERT_TRUE(ns::dynamicCast<ns::Date>(value));
    EXPECT_TRUE(value->isEqual(early.get()));
    // A date and a number have no common order, so the minimum of the two is nil.
    EXPECT_EQ(evaluate(arrayOf<KLTArrayMinOperation>({constant(early.get()), constant("1")})), nullptr);
    EXPECT_EQ(arrayOf<KLTArrayMaxOperation>({keyPath("a"), constant(early.get())})->expressionValueClass(),
              ns::DecimalNumber::classObject()); // the key path reports a decimal first
    EXPECT_EQ(arrayOf<KLTArrayArrayOperation>({constant("1")})->expressionValueClass(),
              ns::Array::classObject());
    EXPECT_EQ(arrayOf<KLTArraySumOperation>({constant(early.get())})->expressionValueClass(),
              ns::DecimalNumber::classObject());
}

TEST(KLTArrayOperationExpression, TermsChangeThroughTheInterfaceAndTheArray) {
    auto node = ns::make<KLTArrayOperationExpression>();
    Ref<KLTExpression> five = constant("5");
    // An index equal to the count is accepted and appends: the node had terms 0 to 2, and the new
    // one becomes 3.
    node->insertTerm(five.get(), 3);
    EXPECT_EQ(node->termAtIndex(3), five.get());
    EXPECT_EQ(node->indexOfTerm(five.get()), 3u);
    // Lookup goes by identity. A second constant of 5 has the same value but is another object, so
    // it is not found.
    EXPECT_EQ(node->indexOfTerm(constant("5").get()), ns::NotFound);
    EXPECT_EQ(reasonOf([&] { node->termAtIndex(4); }, "NSRangeException").empty(), false);
    EXPECT_THROW(node->removeTermAtIndex(4), ns::Exception);
    // Four removals, for the three default terms and the one inserted. Index 0 stays valid because
    // the remaining terms move down.
    for (int i = 0; i < 4; ++i)
        node->removeTermAtIndex(0);
    EXPECT_EQ(node->numberOfTerms(), 0u);
    EXPECT_EQ(node->rootExpressionDescription(), "sum()");

    // subexpressions() gives the node's own array, not a copy, so what is added here becomes a
    // term without passing insertTerm.
    node->subexpressions()->addObject(constant("7").get());
    EXPECT_EQ(node->numberOfTerms(), 1u);
    EXPECT_EQ(valueText(evaluate(node)), "7");
    // Something other than an expression slipped into the array makes the value nil, not a crash.
    node->subexpressions()->addObject(ns::String::with("stray").get());
    EXPECT_EQ(evaluate(node), nullptr);
    EXPECT_EQ(node->rootExpressionDescription(), "sum(7, stray)");
}

TEST(KLTArrayOperationExpression, CopiesChildrenAndSharesTheOperation) {
    auto node = ns::make<KLTArrayOperationExpression>();
    auto copy = ns::dynamicCast<KLTArrayOperationExpression>(node->copy());
    ASSERT_EQ(copy->numberOfTerms(), 3u);
    // The child expressions are copied too, so changing a child of one node does not reach the
    // other.
    EXPECT_NE(copy->termAtIndex(0), node->termAtIndex(0));
    EXPECT_NE(copy->subexpressions(), node->subexpressions());
    EXPECT_EQ(copy->selectedOperation(), node->selectedOperation());
    // Emptying the original must leave the copy's three terms alone, which holds only if each node
    // has its own array.
    node->setSubexpressions(ns::make<ns::Array>().get());
    EXPECT_EQ(copy->numberOfTerms(), 3u);
}
