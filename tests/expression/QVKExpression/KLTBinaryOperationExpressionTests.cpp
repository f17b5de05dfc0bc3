/*
 * Checks arithmetic on two operands: results, rounding, failure, and the fixed pair of terms.
 * Tables of trees are evaluated under the default handler or under one passed in the context, and
 * their values are compared as text. Two outcomes of a failure are kept apart throughout: nil,
 * when the node catches a platform exception, and NaN, when the handler answers the error with a
 * value. The last tests look at the node itself, its term methods, names, copies and printed form.
 */
#include "ExpressionTestSupport.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/decimal/DecimalNumberHandler.h"

#include <stdexcept>

using namespace expressiontest;
using ns::Ref;

// A leaf that fails with something other than a platform exception.
class ForeignThrowingExpression : public KLTExpression {
    NS_OBJECT(ForeignThrowingExpression, KLTExpression)
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object*, const ns::Dictionary*) const override {
        // std::runtime_error does not derive from ns::Exception, so it tells a guard that catches
        // platform exceptions from one that swallows everything.
        throw std::runtime_error("foreign");
    }
    std::string expressionDescription() const override { return "foreign"; }
};
NS_DEFINE_CLASS(ForeignThrowingExpression)

namespace {

// Puts a handler where the nodes look for it during evaluation. The trees carry no rounding of
// their own, so the same tree can be run under several contexts.
Ref<ns::Dictionary> contextWith(ns::DecimalNumberHandler* behavior) {
    auto context = ns::make<ns::MutableDictionary>();
    context->setObjectForKey(behavior, KLTExpressionContextDecimalBehaviorKey);
    return context;
}

} // namespace

TEST(KLTBinaryOperationExpression, ArithmeticUnderTheDefaultHandler) {
    struct Case {
        Ref<KLTExpression> tree;
        const char* expected;
    };
    // Scale rounds ties away from zero here (2.5 to 3, -2.5 to -3), takes a negative scale as
    // places left of the point (1234 at -1 is 1230), and drops the fraction of the scale itself:
    // 2.7 counts as 2, since 3 places would give 3.142. A whole exponent, even a negative one,
    // gives an exact decimal, while 0.5 goes through a double and shows its digits. The double 0.1
    // enters as decimal 0.1, so its binary tail does not appear in the sum.
    const Case cases[] = {
        {binary<KLTBinaryAddOperation>(constant("0.1"), constant("0.2")), "0.3"},
        {binary<KLTBinarySubtractOperation>(constant("1"), constant("3.5")), "-2.5"},
        {binary<KLTBinaryMultiplyOperation>(constant("1.5"), constant("-4")), "-6"},
        {binary<KLTBinaryDivideOperation>(constant("1"), constant("4")), "0.25"},
        {binary<KLTBinaryDivideOperation>(constant("2"), constant("3")),
         "0.66666666666666666666666666666666666667"},
        {binary<KLTBinaryDivideOperation>(constant("7"), constant("0")), "nil"},
        {binary<KLTBinaryPowerOperation>(constant("2"), constant("3")), "8"},
        {binary<KLTBinaryPowerOperation>(constant("2"), constant("0")), "1"},
        {binary<KLTBinaryPowerOperation>(constant("2"), constant("-1")), "0.5"},
        {binary<KLTBinaryPowerOperation>(constant("2"), constant("0.5")), "1.4142135623730951"},
        {binary<KLTBinaryPowerOperation>(constant("10"), constant("400")),
         "nil"}, // overflow raises beneath the guard
        {binary<KLTBinaryScaleOperation>(constant("3.14159"), constant("2")), "3.14"},
        {binary<KLTBinaryScaleOperation>(constant("2.5"), constant("0")), "3"},
        {binary<KLTBinaryScaleOperation>(constant("-2.5"), constant("0")), "-3"},
        {binary<KLTBinaryScaleOperation>(constant("1234"), constant("-1")), "1230"},
        {binary<KLTBinaryScaleOperation>(constant("3.14159"), constant("2.7")), "3.14"},
        {binary<KLTBinaryAddOperation>(text("2.5"), constant("1")), "3.5"}, // texts convert
        {binary<KLTBinaryAddOperation>(text("abc"), constant("1")), "nil"}, // ... unless they are no numbers
        {binary<KLTBinaryAddOperation>(constant(ns::Number::withDouble(0.1).get()), constant("0.2")), "0.3"},
        {binary<KLTBinaryAddOperation>(keyPath("missing"), constant("1")), "nil"},
    };
    // Holds "a" but not "missing", which is what makes the last case an addition with a nil
    // operand.
    auto object = record({{"a", "1"}});
    for (const Case& c : cases)
        EXPECT_EQ(valueText(evaluate(c.tree, object.get())), c.expected) << c.tree->description();
}

TEST(KLTBinaryOperationExpression, BehaviourOfTheContextDecidesRoundingAndErrors) {
    // Bankers' rounding to two places, raising on nothing.
    auto lenient = ns::make<ns::DecimalNumberHandler>(ns::RoundBankers, 2, false, false, false, false);
    Ref<ns::Dictionary> context = contextWith(lenient.get());
    // 1/8 is 0.125, a tie at two places. Bankers' rounding goes to the even digit and gives 0.12,
    // where rounding ties away from zero would give 0.13, so both the mode and the scale of the
    // handler show in the result.
    EXPECT_EQ(valueText(evaluate(binary<KLTBinaryDivideOperation>(constant("1"), constant("8")), nullptr,
                                 context.get())),
              "0.12");
    // With its raise flags off the handler returns NaN as a value. No exception occurs, so there
    // is nothing for the node to turn into nil.
    EXPECT_EQ(valueText(evaluate(binary<KLTBinaryDivideOperation>(constant("7"), constant("0")), nullptr,
                                 context.get())),
              "NaN");
    // Scale takes the rounding mode alone, never the scale.
    EXPECT_EQ(valueText(evaluate(binary<KLTBinaryScaleOperation>(constant("2.5"), constant("0")), nullptr,
                                 context.get())),
              "2");
    // The right operand sets the number of places. The handler's own scale of 2 would have cut
    // this to 1.23.
    EXPECT_EQ(valueText(evaluate(binary<KLTBinaryScaleOperation>(constant("1.23456"), constant("4")), nullptr,
                                 context.get())),
              "1.2346");
    // The double path of Power rounds to the behaviour's scale.
    EXPECT_EQ(valueText(evaluate(binary<KLTBinaryPowerOperation>(constant("2"), constant("0.5")), nullptr,
                                 context.get())),
              "1.41");
    // Something else under the key is no behaviour: the default handler applies.
    auto other = ns::make<ns::MutableDictionary>();
    other->setObjectForKey(ns::String::with("fast").get(), KLTExpressionContextDecimalBehaviorKey);
    EXPECT_EQ(valueText(evaluate(binary<KLTBinaryDivideOperation>(constant("7"), constant("0")), nullptr,
                                 other.get())),
              "nil");
}

TEST(KLTBinaryOperationExpression, NilOperandGivesNilAfterBothChildrenAreEvaluated) {
    // A nil left value and a right child that raises an unguarded exception:
    // the right child is evaluated, and its exception turns into nil here.
    Ref<KLTExpression> right = unary<KLTUnaryReciprocalOperation>(constant("0"));
    // A unary node lets the exception out when it is the root, so a caller of such a tree must
    // expect one where a binary node would give nil.
    EXPECT_THROW(evaluate(right), ns::Exception);
    EXPECT_EQ(evaluate(binary<KLTBinaryAddOperation>(keyPath("missing"), right)), nullptr);
    // The constants here hold null itself, unlike a key path that finds nothing. Both sides are
    // tried, since a nil operand on either side must give nil.
    EXPECT_EQ(
        evaluate(binary<KLTBinaryAddOperation>(constant(static_cast<ns::Object*>(nullptr)), constant("1"))),
        nullptr);
    EXPECT_EQ(
        evaluate(binary<KLTBinaryAddOperation>(constant("1"), constant(static_cast<ns::Object*>(nullptr)))),
        nullptr);
    // Exceptions that are not the platform's pass through the guard.
    EXPECT_THROW(
        evaluate(binary<KLTBinaryAddOperation>(ns::make<ForeignThrowingExpression>(), constant("1"))),
        std::runtime_error);
}

// Arithmetic nodes hand their results to the node above as plain decimals;
// each step must still round, fail and convert as if every node stood alone.
TEST(KLTBinaryOperationExpression, NestedArithmeticRoundsAndFailsAtEachNode) {
    // No raise flag is set, so dividing by zero under this handler yields NaN, and the cases below
    // can follow that value up through the parent nodes.
    auto lenient = ns::make<ns::DecimalNumberHandler>(ns::RoundBankers, 2, false, false, false, false);
    Ref<ns::Dictionary> twoPlaces = contextWith(lenient.get());
    // RoundDown goes toward negative infinity, not toward zero: at two places 0.125 becomes 0.12
    // but -0.125 becomes -0.13. The negation cases rely on this to show that rounding happens
    // after the sign has changed.
    auto towardNegative = ns::make<ns::DecimalNumberHandler>(ns::RoundDown, 2, false, false, false, false);
    Ref<ns::Dictionary> twoPlacesDown = contextWith(towardNegative.get());
    // 0.125 × 3 is 0.375, which this pair turns into 0.37 when rounded down at two places;
    // rounding to nearest would give 0.38.
    Ref<ns::Dictionary> prices = record({{"price", "0.125"}, {"count", "3"}});
    struct Case {
        Ref<KLTExpression> tree;
        // Null runs the case under the default handler.
        const ns::Dictionary* context;
        const char* expected;
    };
    // A binary node catches its own failure, so to the node above it is simply nil: sum(7 ÷ 0, 1)
    // is 1, and negating 7 ÷ 0 is nil. Squaring 1e100 has no such guard at its own level; the
    // addition above it gives nil. The product of 1e100 with itself is too large for a decimal, so
    // its sum keeps just the 2. A sum also shields arithmetic from bad text: sum("abc") is 0, and
    // adding 1 gives 1, whereas "abc" + 1 is nil.
    const Case cases[] = {
        // Rounded at each step: 1/3 is 0.33 before it is tripled.
        {binary<KLTBinaryMultiplyOperation>(binary<KLTBinaryDivideOperation>(constant("1"), constant("3")),
                                            constant("3")),
         twoPlaces.get(), "0.99"},
        {unary<KLTUnaryNegateOperation>(binary<KLTBinaryDivideOperation>(constant("1"), constant("8"))),
         twoPlaces.get(), "-0.12"},
        {unary<KLTUnarySquaredOperation>(binary<KLTBinaryMultiplyOperation>(constant("2"), constant("3"))),
         nullptr, "36"},
        // The behaviour's answer to an error flows on; under the default
        // handler the failing node is nil, which a sum leaves out.
        {arrayOf<KLTArraySumOperation>({binary<KLTBinaryDivideOperation>(constant("7"), constant("0")),
                                         constant("1")}),
         twoPlaces.get(), "NaN"},
        {arrayOf<KLTArraySumOperation>({binary<KLTBinaryDivideOperation>(constant("7"), constant("0")),
                                         constant("1")}),
         nullptr, "1"},
        {unary<KLTUnaryNegateOperation>(binary<KLTBinaryDivideOperation>(constant("7"), constant("0"))), nullptr,
         "nil"},
        // Negation is zero minus the value, rounded by the sign of the result.
        {unary<KLTUnaryNegateOperation>(constant("0.125")), twoPlacesDown.get(), "-0.13"},
        {unary<KLTUnaryNegateOperation>(constant("-0.125")), twoPlacesDown.get(), "0.12"},
        {unary<KLTUnaryNegateOperation>(binary<KLTBinaryDivideOperation>(constant("7"), constant("0"))),
         twoPlaces.get(), "NaN"},
        // Values read from a record round as constants do.
        {binary<KLTBinaryMultiplyOperation>(keyPath("price"), keyPath("count")), twoPlacesDown.get(), "0.37"},
        {arrayOf<KLTArraySumOperation>({unary<KLTUnaryNegateOperation>(keyPath("price")), keyPath("missing")}),
         twoPlacesDown.get(), "-0.13"},
        {arrayOf<KLTArraySumOperation>({binary<KLTBinaryMultiplyOperation>(constant("1e100"), constant("1e100")),
                                         constant("2")}),
         nullptr, "2"},
        {binary<KLTBinaryAddOperation>(unary<KLTUnarySquaredOperation>(constant("1e100")), constant("1")), nullptr,
         "nil"},
        // Texts: a sum counts one that is no number as zero, arithmetic gives nil for it.
        {arrayOf<KLTArraySumOperation>({text("abc"), text("4"), constant("2")}), nullptr, "6"},
        {binary<KLTBinaryAddOperation>(text("4"), constant("1")), nullptr, "5"},
        {binary<KLTBinaryAddOperation>(text("abc"), constant("1")), nullptr, "nil"},
        {binary<KLTBinaryAddOperation>(arrayOf<KLTArraySumOperation>({text("abc")}), constant("1")), nullptr, "1"},
    };
    // The same record goes to each case. Trees built from constants alone do not read it.
    for (const Case& c : cases)
        EXPECT_EQ(valueText(evaluate(c.tree, prices.get(), c.context)), c.expected) << c.tree->description();
}

TEST(KLTBinaryOperationExpression, TermInterfaceAndItsErrors) {
    auto node = ns::make<KLTBinaryOperationExpression>();
    // Index 0 is the left operand and index 1 the right. Lookup goes by identity, so an equal
    // constant made on the spot is not found.
    KLTExpression* left = node->termAtIndex(0);
    EXPECT_EQ(left, node->leftExpression());
    EXPECT_EQ(node->termAtIndex(1), node->rightExpression());
    EXPECT_EQ(node->indexOfTerm(node->rightExpression()), 1u);
    EXPECT_EQ(node->indexOfTerm(constant("0").get()), ns::NotFound);
    // Reading or replacing outside 0..1 is an invalid argument. Inserting and removing raise an
    // internal inconsistency instead, even at index 0, because the node has exactly two operands
    // and can neither grow nor shrink. The full texts are compared, so changing a message means
    // changing it here too.
    EXPECT_EQ(reasonOf([&] { node->termAtIndex(2); }, "NSInvalidArgumentException"),
              "termAtIndex: 2 out of bounds 0..1");
    EXPECT_EQ(reasonOf([&] { node->replaceTerm(5, constant("1").get()); }, "NSInvalidArgumentException"),
              "replaceTermAtIndex:withTerm: 5 out of bounds 0..1");
    EXPECT_EQ(reasonOf([&] { node->insertTerm(constant("1").get(), 2); }, "NSInternalInconsistencyException"),
              "insertTerm:atIndex: index 2 out of range 0..1");
    EXPECT_EQ(reasonOf([&] { node->removeTermAtIndex(0); }, "NSInternalInconsistencyException"),
              "removeTermAtIndex: index 0 out of range 0..1");
    Ref<KLTExpression> seven = constant("7");
    node->replaceTerm(1, seven.get());
    EXPECT_EQ(node->rightExpression(), seven.get());
    // The untouched default left operand is zero and the default operation is addition: 0 + 7 = 7.
    EXPECT_EQ(valueText(evaluate(node)), "7");
}

TEST(KLTBinaryOperationExpression, NamesOperationsAndCopies) {
    auto node = ns::make<KLTBinaryOperationExpression>();
    EXPECT_EQ(node->displayName(), "Decimal +");
    // Compared with the operation's own tool tip, so the node has to pass it on and the wording
    // can change freely.
    EXPECT_EQ(node->toolTip(), KLTSharedOperation<KLTBinaryAddOperation>()->toolTip());
    node->setSelectedOperation(KLTSharedOperation<KLTBinaryMultiplyOperation>());
    EXPECT_EQ(node->displayName(), "Decimal ×");
    // Operations are compared by pointer. KLTSharedOperation must hand back the same instance for
    // a class at each call, or this and the copy check below would fail.
    EXPECT_EQ(node->selectedOperation(), KLTSharedOperation<KLTBinaryMultiplyOperation>());

    auto copy = ns::dynamicCast<KLTBinaryOperationExpression>(node->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->selectedOperation(), node->selectedOperation());
    // The operands are duplicated while the operation stays shared, so a change within one tree
    // does not reach the copy, though both print the same.
    EXPECT_NE(copy->leftExpression(), node->leftExpression());
    EXPECT_EQ(copy->rootExpressionDescription(), node->rootExpressionDescription());
    EXPECT_EQ(binary<KLTBinaryScaleOperation>(keyPath("a"), constant("2"))->rootExpressionDescription(),
              "scale(a, 2)");
    // Nested Scale nodes are parenthesised all the same: binary nodes never ask their operation.
    EXPECT_EQ(binary<KLTBinaryAddOperation>(binary<KLTBinaryScaleOperation>(keyPath("a"), constant("2")),
                                            keyPath("b"))
                  ->rootExpressionDescription(),
              "(scale(a, 2)) + b");
}
