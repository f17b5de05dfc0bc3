/*
 * Covers the two-term nodes that do not compute on decimals, dates and joined strings, and the
 * leaf for named constants. Date operands come from a helper that fixes month, year and time zone,
 * which makes the expected counts independent of the machine. Day counts are then fed into
 * arithmetic nodes, to show that they act there as decimals and that a failed count acts as nil.
 * Each kind of node is also checked for its default state and, with constants, for how it copies.
 */
#include "ExpressionTestSupport.h"

#include "foundation/time/CalendarDate.h"
#include "foundation/time/Clock.h"

using namespace expressiontest;
using ns::Ref;

namespace {

// The explicit zone gives each day 24 hours. In a local zone whose clocks change in March, the
// elapsed hours between these dates, and so the counts below, could shift.
Ref<ns::CalendarDate> at(int day, int hour, int minute = 0) {
    return ns::CalendarDate::dateWithYear(2024, 3, day, hour, minute, 0,
                                          ns::TimeZone::timeZoneWithName("UTC").get());
}

template <class Operation>
Ref<KLTExpression> dateNode(const Ref<KLTExpression>& left, const Ref<KLTExpression>& right) {
    return ns::make<KLTDateOperationExpression>(left.get(), KLTSharedOperation<Operation>(), right.get());
}

} // namespace

TEST(KLTDateOperationExpression, DefaultCountsNoDaysBetweenOneDateTwice) {
    auto node = ns::make<KLTDateOperationExpression>();
    EXPECT_EQ(valueText(evaluate(node)), "0");
    // The default date is not fixed by the test, so the expected text is built from the node's own
    // constant. Both operands print the same date, which is why the count is 0.
    const std::string date = node->leftExpression()->constantValue()->description();
    EXPECT_EQ(node->rootExpressionDescription(), "daysBetween(" + date + ", " + date + ")");
    EXPECT_EQ(node->expressionDescription(), node->rootExpressionDescription()); // never parenthesised
    EXPECT_EQ(node->expressionValueClass(), ns::DecimalNumber::classObject());
    EXPECT_EQ(node->displayName(), "Date daysBetween");
    // The value class follows the selected operation, not the operands: a count is a decimal, a
    // shifted date is a calendar date.
    node->setSelectedOperation(KLTSharedOperation<KLTDateByAddingDaysOperation>());
    EXPECT_EQ(node->expressionValueClass(), ns::CalendarDate::classObject());
}

TEST(KLTDateOperationExpression, DaysBetweenRoundsDown) {
    struct Case {
        Ref<ns::CalendarDate> from, to;
        const char* days;
    };
    // Counts are floored, not cut toward zero: 23 hours is 0 days and 24 hours is 1, but one hour
    // back is already -1, where cutting would give 0. Twelve hours back is -1 as well. The extra
    // minute in the last case does not add to the 10.
    for (const Case& c : {
             Case{at(10, 12), at(11, 11), "0"},
             Case{at(10, 12), at(11, 12), "1"},
             Case{at(10, 12), at(10, 11), "-1"},
             Case{at(10, 12), at(10, 0), "-1"},
             Case{at(10, 12), at(20, 12, 1), "10"},
         })
        EXPECT_EQ(valueText(evaluate(
                      dateNode<KLTDateDaysBetweenOperation>(constant(c.from.get()), constant(c.to.get())))),
                  c.days);
}

// Above it, a day count is a whole decimal like any other; a count that fails is nil.
TEST(KLTDateOperationExpression, DaysBetweenInArithmetic) {
    const Ref<KLTExpression> tenDays = dateNode<KLTDateDaysBetweenOperation>(constant(at(10, 12).get()),
                                                                             constant(at(20, 12, 1).get()));
    // A text in place of the first date makes the count nil. The two cases that use it differ in
    // the node above: a sum leaves it out and gives 2, an addition becomes nil.
    const Ref<KLTExpression> noDate = dateNode<KLTDateDaysBetweenOperation>(text("x"), constant(at(20, 12).get()));
    struct Case {
        Ref<KLTExpression> tree;
        const char* expected;
    };
    for (const Case& c : {
             // One node stands twice in the same sum, which is allowed: 10 - 0.5 + 10 = 19.5.
             Case{binary<KLTBinaryMultiplyOperation>(tenDays, constant("0.1")), "1"},
             Case{arrayOf<KLTArraySumOperation>({tenDays, constant("-0.5"), tenDays}), "19.5"},
             Case{unary<KLTUnaryNegateOperation>(tenDays), "-10"},
             Case{arrayOf<KLTArraySumOperation>({noDate, constant("2")}), "2"},
             Case{binary<KLTBinaryAddOperation>(noDate, constant("2")), "nil"},
         })
        EXPECT_EQ(valueText(evaluate(c.tree)), c.expected) << c.tree->description();
    auto total = ns::dynamicCast<ns::DecimalNumber>(evaluate(arrayOf<KLTArraySumOperation>({tenDays, tenDays})));
    ASSERT_TRUE(total);
    // The value is held as 2 × 10^1 rather than 20 × 10^0: trailing zeros move from the mantissa
    // to the exponent, a difference that a comparison of texts would not show.
    EXPECT_EQ(total->decimalValue().mantissa, 2u); // 20, compact
    EXPECT_EQ(total->decimalValue().exponent, 1);
}

TEST(KLTDateOperationExpression, AddingDaysTakesTheWholeNumber) {
    // The base date is 10 March 2024, 12:00. The fraction of the count is dropped, not rounded, so
    // 2.9 adds two days and gives 12 March.
    auto addDays = [](const char* days) {
        return evaluate(dateNode<KLTDateByAddingDaysOperation>(constant(at(10, 12).get()), constant(days)));
    };
    auto date = ns::dynamicCast<ns::CalendarDate>(addDays("2.9"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->descriptionWithCalendarFormat("%Y-%m-%d %H:%M"), "2024-03-12 12:00");
    // Ten days back crosses into February, which has 29 days in 2024. The time of day stays at
    // 12:00.
    date = ns::dynamicCast<ns::CalendarDate>(addDays("-10"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->descriptionWithCalendarFormat("%Y-%m-%d %H:%M"), "2024-02-29 12:00");
    // Texts answer intValue too: their leading whole number, 0 without one.
    for (auto [days, expected] : {std::pair{"3", "2024-03-13 12:00"}, {" -2.9 days", "2024-03-08 12:00"},
                                  {"x", "2024-03-10 12:00"}}) {
        // The leading blank is skipped and reading stops at the point, so " -2.9 days" counts as
        // -2 and gives 8 March. For "x" the count is 0 and the date stays as it is.
        date = ns::dynamicCast<ns::CalendarDate>(
            evaluate(dateNode<KLTDateByAddingDaysOperation>(constant(at(10, 12).get()), text(days))));
        ASSERT_TRUE(date) << days;
        EXPECT_EQ(date->descriptionWithCalendarFormat("%Y-%m-%d %H:%M"), expected);
    }
}

TEST(KLTDateOperationExpression, OperandsThatAreNoDatesOrNilGiveNil) {
    // The third tree gives a date as the number of days. It yields nil, unlike a text without
    // digits, which would count as 0 in that place.
    for (const auto& tree : {
             dateNode<KLTDateDaysBetweenOperation>(constant("1"), constant(at(1, 0).get())),
             dateNode<KLTDateDaysBetweenOperation>(constant(at(1, 0).get()), keyPath("missing")),
             dateNode<KLTDateByAddingDaysOperation>(constant(at(1, 0).get()), constant(at(2, 0).get())),
             dateNode<KLTDateByAddingDaysOperation>(text("x"), constant("1")),
         })
        EXPECT_EQ(evaluate(tree), nullptr) << tree->description();
}

TEST(KLTDateOperationExpression, TermInterface) {
    auto node = ns::make<KLTDateOperationExpression>();
    EXPECT_EQ(node->termAtIndex(1), node->rightExpression());
    EXPECT_EQ(reasonOf([&] { node->termAtIndex(2); }, "NSInvalidArgumentException"),
              "termAtIndex: 2 out of bounds 0..1");
    // Index 1 exists, but removal is refused all the same, since a date node keeps two operands.
    EXPECT_EQ(reasonOf([&] { node->removeTermAtIndex(1); }, "NSInternalInconsistencyException"),
              "removeTermAtIndex: index 1 out of range 0..1");
    auto copy = ns::dynamicCast<KLTDateOperationExpression>(node->copy());
    EXPECT_NE(copy->leftExpression(), node->leftExpression());
    EXPECT_EQ(copy->selectedOperation(), node->selectedOperation());
}

TEST(KLTStringConcatenationExpression, JoinsWithOneBlank) {
    struct Case {
        Ref<KLTExpression> left, right;
        const char* expected;
    };
    // The blank is added unless the left text ends with one or the right text begins with one, so
    // two empty strings give a single blank. Nil is treated by side: a nil left operand makes the
    // result nil, a nil right operand is written as "(null)". Numbers join through their
    // description.
    for (const Case& c : {
             Case{text("Hello"), text("World"), "Hello World"},
             Case{text("Hello "), text("World"), "Hello World"},
             Case{text("Hello"), text(" World"), "Hello World"},
             Case{text(""), text(""), " "},
             Case{keyPath("missing"), text("World"), "nil"},
             Case{text("Hello"), keyPath("missing"), "Hello (null)"},
             Case{constant("2"), text("apples"), "2 apples"},
         })
        EXPECT_EQ(
            valueText(evaluate(ns::make<KLTStringConcatenationExpression>(c.left.get(), c.right.get()))),
            c.expected);

    // Both default operands are empty strings, hence the single blank as value and the two empty
    // quotes in the description.
    auto node = ns::make<KLTStringConcatenationExpression>();
    EXPECT_EQ(valueText(evaluate(node)), " ");
    EXPECT_EQ(node->rootExpressionDescription(), "concat('', '')");
    EXPECT_EQ(node->displayName(), "String concat");
    EXPECT_FALSE(node->toolTip());
    // Joining is the one thing this node does, so it offers no operation to choose, and callers
    // must accept a null operation here.
    EXPECT_EQ(node->selectedOperation(), nullptr);
    EXPECT_EQ(node->numberOfSupportedOperations(), 0u);
    EXPECT_EQ(reasonOf([&] { node->replaceTerm(2, text("x").get()); }, "NSInvalidArgumentException"),
              "replaceTermAtIndex:withTerm: 2 out of bounds 0..1");
    auto copy = ns::dynamicCast<KLTStringConcatenationExpression>(node->copy());
    EXPECT_NE(copy->rightExpression(), node->rightExpression());
}

TEST(KLTNamedConstantExpression, ConstantsAndTheirTexts) {
    auto zero = ns::make<KLTNamedConstantExpression>();
    EXPECT_EQ(valueText(evaluate(zero)), "0");
    EXPECT_FALSE(zero->toolTip());
    EXPECT_EQ(zero->displayName(), "Number zero");
    auto pi = ns::make<KLTNamedConstantExpression>(KLTSharedOperation<KLTNamedConstantPi>());
    // The value has the digits of a double, fewer than a decimal can hold, so results built on it
    // are no more exact than that.
    EXPECT_EQ(valueText(evaluate(pi)), "3.141592653589793");
    EXPECT_TRUE(pi->toolTip());
    // In a larger expression the constant prints by its name, not by its digits, and without
    // parentheses.
    EXPECT_EQ(binary<KLTBinaryMultiplyOperation>(pi, keyPath("r"))->rootExpressionDescription(), "pi × r");
    auto e = ns::make<KLTNamedConstantExpression>(KLTSharedOperation<KLTNamedConstantE>());
    EXPECT_EQ(valueText(evaluate(e)), "2.718281828459045");
    EXPECT_EQ(e->rootExpressionDescription(), "e");
    // A constant is a leaf, so code that walks a tree by its terms stops here.
    EXPECT_EQ(e->numberOfTerms(), 0u);
    EXPECT_EQ(ns::dynamicCast<KLTNamedConstantExpression>(e->copy())->selectedOperation(),
              e->selectedOperation());
}
