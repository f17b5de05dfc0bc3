#include "ExpressionTestSupport.h"

#include "foundation/time/CalendarDate.h"

using namespace expressiontest;
using ns::Ref;

TEST(KLTUnaryOperationExpression, DefaultIsNegateOfOne) {
    auto node = ns::make<KLTUnaryOperationExpression>();
    EXPECT_EQ(valueText(evaluate(node)), "-1");
    EXPECT_EQ(node->rootExpressionDescription(), "-1");
    EXPECT_EQ(node->displayName(), "Unary -");
}

TEST(KLTUnaryOperationExpression, Operations) {
    struct Case {
        Ref<KLTExpression> tree;
        const char* expected;
        const char* description;
    };
    const Case cases[] = {
        {unary<KLTUnaryNegateOperation>(constant("5")), "-5", "-5"},
        {unary<KLTUnaryReciprocalOperation>(constant("4")), "0.25", "1 / 4"},
        {unary<KLTUnarySquaredOperation>(constant("-3")), "9", "-3^ 2"},
        {unary<KLTUnaryCubedOperation>(constant("2")), "8", "2^ 3"},
        {unary<KLTUnarySquareRootOperation>(constant("2")), "1.4142135623730950488016887242096980786",
         "sqrt2"},
        {unary<KLTUnarySquareRootOperation>(constant("144")), "12", "sqrt144"},
        {unary<KLTUnarySquareRootOperation>(constant("-4")), "NaN", "sqrt-4"},
        {unary<KLTUnaryLog10Operation>(constant("1000")), "3", "log10(1000)"},
        {unary<KLTUnaryLogOperation>(constant("1")), "0", "log(1)"},
        {unary<KLTUnaryLogOperation>(constant("0")), "NaN", "log(0)"},
        {unary<KLTUnaryPercentOperation>(keyPath("price")), "0.5", "price%"},
        {unary<KLTUnaryFloorOperation>(constant("-2.5")), "-3", "floor(-2.5)"},
        {unary<KLTUnaryCeilingOperation>(constant("-2.5")), "-2", "ceiling(-2.5)"},
        {unary<KLTUnaryFloorOperation>(keyPath("price")), "50", "floor(price)"},
        {unary<KLTUnaryStringValueOperation>(constant("1.50")), "1.5", "string(1.5)"},
        {unary<KLTUnaryStringValueOperation>(keyPath("missing")), "nil", "string(missing)"},
        {unary<KLTUnaryNegateOperation>(binary<KLTBinaryAddOperation>(keyPath("a"), keyPath("b"))), "nil",
         "-(a + b)"},
        {unary<KLTUnaryNegateOperation>(keyPath("missing")), "nil", "-missing"},
    };
    auto object = record({{"price", "50"}});
    for (const Case& c : cases) {
        EXPECT_EQ(valueText(evaluate(c.tree, object.get())), c.expected) << c.description;
        EXPECT_EQ(c.tree->rootExpressionDescription(), c.description);
    }
}

TEST(KLTUnaryOperationExpression, StringValueTakesAnyValueAsItComes) {
    Ref<ns::CalendarDate> date = ns::CalendarDate::dateWithYear(2020, 5, 17, 10, 0, 0, nullptr);
    Ref<KLTExpression> node = unary<KLTUnaryStringValueOperation>(constant(date.get()));
    Ref<ns::Object> value = evaluate(node);
    ASSERT_TRUE(ns::dynamicCast<ns::String>(value));
    EXPECT_EQ(value->description(), date->description());
    EXPECT_EQ(node->expressionValueClass(), ns::DecimalNumber::classObject());
}

TEST(KLTUnaryOperationExpression, ExceptionsReachTheCallerUnlessAnotherNodeGuards) {
    Ref<KLTExpression> reciprocal = unary<KLTUnaryReciprocalOperation>(constant("0"));
    EXPECT_EQ(reasonOf([&] { evaluate(reciprocal); }, "NSDecimalNumberDivideByZeroException").empty(), false);
    EXPECT_THROW(evaluate(unary<KLTUnaryNegateOperation>(text("abc"))), ns::Exception);
    EXPECT_EQ(evaluate(binary<KLTBinaryAddOperation>(reciprocal, constant("1"))), nullptr);
    EXPECT_EQ(evaluate(arrayOf<KLTArraySumOperation>({reciprocal})), nullptr);
}

TEST(KLTUnaryOperationExpression, OnlyReciprocalIsParenthesisedInsideAnotherTree) {
    EXPECT_EQ(binary<KLTBinaryAddOperation>(unary<KLTUnaryReciprocalOperation>(keyPath("x")), keyPath("y"))
                  ->rootExpressionDescription(),
              "(1 / x) + y");
    EXPECT_EQ(binary<KLTBinaryAddOperation>(unary<KLTUnarySquareRootOperation>(keyPath("x")), keyPath("y"))
                  ->rootExpressionDescription(),
              "sqrtx + y");
}

TEST(KLTUnaryOperationExpression, TermInterfaceAndCopies) {
    auto node = ns::make<KLTUnaryOperationExpression>();
    EXPECT_EQ(node->termAtIndex(0), node->subexpression());
    EXPECT_EQ(node->indexOfTerm(node->subexpression()), 0u);
    EXPECT_EQ(reasonOf([&] { node->termAtIndex(1); }, "NSInvalidArgumentException"),
              "termAtIndex: 1 out of bounds 0..0");
    EXPECT_EQ(reasonOf([&] { node->replaceTerm(1, constant("1").get()); }, "NSInvalidArgumentException"),
              "replaceTermAtIndex:withTerm: 1 out of bounds 0..0");
    EXPECT_EQ(reasonOf([&] { node->insertTerm(constant("1").get(), 0); }, "NSInternalInconsistencyException"),
              "insertTerm:atIndex: index 0 out of range 0..0");
    node->replaceTerm(0, constant("3").get());
    EXPECT_EQ(valueText(evaluate(node)), "-3");

    auto copy = ns::dynamicCast<KLTUnaryOperationExpression>(node->copy());
    EXPECT_NE(copy->subexpression(), node->subexpression());
    EXPECT_EQ(copy->selectedOperation(), node->selectedOperation());
}
