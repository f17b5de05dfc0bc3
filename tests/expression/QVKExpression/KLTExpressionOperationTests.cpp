/*
 * Checks the operation objects that expression nodes share, and the rules between an operation and
 * the nodes it is used with. A family class such as KLTBinaryOperation lists its concrete
 * operations, and KLTSharedOperation hands out the single instance of each, so identity is tested
 * by comparing pointers. The tests go from that registry and its reference counts, through
 * ordering and texts, to evaluation and selection with a node or operation of the wrong kind.
 * Failure cases compare the complete reason of the raised exception, so rewording a message in the
 * library means changing it here too.
 */
#include "ExpressionTestSupport.h"

#include "QVKExpression/KLTArrayOperation.h"
#include "QVKExpression/KLTDateOperation.h"
#include "QVKExpression/KLTNamedConstantOperation.h"
#include "QVKExpression/KLTUnaryOperation.h"

#include <vector>

using namespace expressiontest;
using ns::Ref;

namespace {

// Casts a class object to its metaclass type, which is what makes class-level calls such as
// operation() and expressionOperations() available on a class chosen at run time.
KLTExpressionOperation::Meta* family(ns::Class* cls) {
    return ns::metaclassCast<KLTExpressionOperation>(cls);
}

// Turns the instances into class names, so that a mismatch in a family list prints readable text
// instead of pointers.
std::vector<std::string> classNames(ns::Array* operations) {
    std::vector<std::string> names;
    for (const auto& operation : *operations)
        names.push_back(operation->className());
    return names;
}

} // namespace

// The lists are compared whole and in order, so adding, removing or moving an operation in a
// family must be matched here.
TEST(KLTExpressionOperation, FamiliesHoldTheirSharedInstancesInDisplayOrder) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(classNames(family(KLTBinaryOperation::classObject())->expressionOperations()),
              (Names{"KLTBinaryAddOperation", "KLTBinarySubtractOperation", "KLTBinaryMultiplyOperation",
                     "KLTBinaryDivideOperation", "KLTBinaryPowerOperation", "KLTBinaryScaleOperation"}));
    EXPECT_EQ(classNames(family(KLTUnaryOperation::classObject())->expressionOperations()),
              (Names{"KLTUnaryNegateOperation", "KLTUnaryReciprocalOperation", "KLTUnarySquaredOperation",
                     "KLTUnaryCubedOperation", "KLTUnarySquareRootOperation", "KLTUnaryLog10Operation",
                     "KLTUnaryLogOperation", "KLTUnaryPercentOperation", "KLTUnaryFloorOperation",
                     "KLTUnaryCeilingOperation", "KLTUnaryStringValueOperation"}));
    EXPECT_EQ(classNames(family(KLTArrayOperation::classObject())->expressionOperations()),
              (Names{"KLTArrayMinOperation", "KLTArrayMaxOperation", "KLTArraySumOperation",
                     "KLTArrayAverageOperation", "KLTArrayArrayOperation"}));
    EXPECT_EQ(classNames(family(KLTNamedConstantOperation::classObject())->expressionOperations()),
              (Names{"KLTNamedConstantZero", "KLTNamedConstantPi", "KLTNamedConstantE"}));
    EXPECT_EQ(classNames(family(KLTDateOperation::classObject())->expressionOperations()),
              (Names{"KLTDateDaysBetweenOperation", "KLTDateByAddingDaysOperation"}));

    ns::Array* binaries = family(KLTBinaryOperation::classObject())->expressionOperations();
    // Both accessors must return the very same array, not merely equal contents.
    EXPECT_EQ(family(KLTBinaryOperation::classObject())->expressionOperationInstances(), binaries);
    std::vector<ns::Class*> classes = family(KLTBinaryOperation::classObject())->expressionOperationClasses();
    // A fatal check, because front() on an empty vector would be undefined.
    ASSERT_EQ(classes.size(), 6u);
    EXPECT_EQ(classes.front(), KLTBinaryAddOperation::classObject());
}

// The answer depends on the exact receiver. A concrete class gives its one instance, a family
// class gives null rather than its first member, and the root class raises.
TEST(KLTExpressionOperation, OperationAnswersTheSharedInstanceOfExactlyTheReceiver) {
    KLTExpressionOperation* add = family(KLTBinaryAddOperation::classObject())->operation();
    ASSERT_TRUE(add);
    EXPECT_EQ(add, family(KLTBinaryAddOperation::classObject())->operation());
    EXPECT_EQ(add, family(KLTBinaryOperation::classObject())->expressionOperations()->firstObject());
    // Copying returns the operation itself, which lets copied nodes go on sharing it and keeps
    // pointer comparison valid.
    EXPECT_EQ(add->copy().get(), add);
    EXPECT_EQ(family(KLTBinaryOperation::classObject())->operation(), nullptr);
    EXPECT_EQ(
        reasonOf([] { family(KLTExpressionOperation::classObject())->operation(); }, "NSGenericException"),
        "KLTExpressionOperation operation - Not implemented - make a concrete implementation");
}

TEST(KLTExpressionOperation, SharedInstancesOutliveEveryNodeThatHeldThem) {
    KLTBinaryOperation* add = KLTSharedOperation<KLTBinaryAddOperation>();
    // The count is taken before any node exists here and is compared relatively, since the number
    // of references already held is not fixed.
    const auto before = add->retainCount();
    {
        auto node = ns::make<KLTBinaryOperationExpression>();
        Ref<ns::Object> copy = node->copy();
        // One reference belongs to the new node and one to its copy. This also shows that a fresh
        // KLTBinaryOperationExpression starts with the add operation selected, and that copying a
        // node retains the operation instead of duplicating it.
        EXPECT_EQ(add->retainCount(), before + 2);
    }
    // Leaving the block released both nodes, and each must have given back exactly the reference
    // it took. One release too many would in time destroy an instance that others still use.
    EXPECT_EQ(add->retainCount(), before);
    EXPECT_GE(before, 2u); // the family's array and the registry's own reference
}

TEST(KLTExpressionOperation, ComparesByDisplayOrder) {
    auto* divide = KLTSharedOperation<KLTBinaryDivideOperation>();
    auto* power = KLTSharedOperation<KLTBinaryPowerOperation>();
    // Any operation sorts after null, so comparing with a missing one gives an answer instead of
    // failing.
    EXPECT_EQ(divide->compareDisplayOrder(nullptr), ns::ComparisonResult::Descending);
    // Divide and power compare as the same although the family list puts divide first, so this
    // comparison alone cannot reproduce the list order. With power at 400, as checked below,
    // divide has that value too, and add lies below it.
    EXPECT_EQ(divide->compareDisplayOrder(power), ns::ComparisonResult::Same);
    EXPECT_EQ(KLTSharedOperation<KLTBinaryAddOperation>()->compareDisplayOrder(power),
              ns::ComparisonResult::Ascending);
    EXPECT_EQ(power->displayOrderValue()->unsignedIntValue(), 400u);
}

// Instances of the abstract classes can be created, but the members they leave open raise
// NSGenericException. The reason names the receiver's class and the selector, which differs from
// the C++ name for evaluate.
TEST(KLTExpressionOperation, FamilyClassesLeaveTheirTextsAndArithmeticToConcreteOperations) {
    auto base = ns::make<KLTBinaryOperation>();
    const std::string suffix = " - Not implemented - make a concrete implementation";
    EXPECT_EQ(reasonOf([&] { base->operatorDescription(); }, "NSGenericException"),
              "KLTBinaryOperation operatorDescription" + suffix);
    // The reason names operatorDescription, not displayName, because a binary operation's display
    // name is taken from its operator text. The root class has no such fallback, so further down
    // its displayName raises under its own name.
    EXPECT_EQ(reasonOf([&] { base->displayName(); }, "NSGenericException"),
              "KLTBinaryOperation operatorDescription" + suffix);
    // Real decimals are passed so that the exception can only come from the absent arithmetic, not
    // from null operands.
    EXPECT_EQ(reasonOf([&] { base->evaluate(decimal("1").get(), decimal("2").get(), nullptr, nullptr); },
                       "NSGenericException"),
              "KLTBinaryOperation evaluateUsingLeftValue:rightValue:withBehavior:context:" + suffix);
    auto root = ns::make<KLTExpressionOperation>();
    // Unlike the other texts, description on the root class does not raise and falls back to the
    // class name.
    EXPECT_EQ(root->description(), "KLTExpressionOperation");
    EXPECT_EQ(reasonOf([&] { root->displayName(); }, "NSGenericException"),
              "KLTExpressionOperation displayName" + suffix);
    EXPECT_EQ(reasonOf([&] { root->descriptionWithExpression(constant("1").get()); }, "NSGenericException"),
              "KLTExpressionOperation descriptionWithExpression:" + suffix);
}

// Operator texts, placeholder forms and tool tips of every operation.
TEST(KLTExpressionOperation, TextsOfEveryOperation) {
    // One row per concrete operation. The form is what description() gives with no expression at
    // hand, where n and m stand in for the operands.
    struct Case {
        KLTExpressionOperation* operation;
        const char* operatorText;
        const char* form;
        const char* toolTip; // nullptr: none
    };
    // Texts are matched character for character, spacing included. Some forms join the operator
    // text straight to the placeholder: "^ 2" gives "n^ 2" and "sqrt" gives "sqrtn", while "1 /"
    // gives "1 / n" with a space. The × and ÷ signs are not ASCII, so the encoding of this source
    // has to agree with the library's.
    const Case cases[] = {
        {KLTSharedOperation<KLTBinaryAddOperation>(), "+", "n + m",
         "returns the left hand value added to the right hand value"},
        {KLTSharedOperation<KLTBinarySubtractOperation>(), "-", "n - m",
         "returns the right hand value subtracted from the left hand value"},
        {KLTSharedOperation<KLTBinaryMultiplyOperation>(), "×", "n × m",
         "returns the left hand value multiplied by the right hand value"},
        {KLTSharedOperation<KLTBinaryDivideOperation>(), "÷", "n ÷ m",
         "returns the left hand value divided by the right hand value"},
        {KLTSharedOperation<KLTBinaryPowerOperation>(), "^", "n ^ m",
         "returns the left hand value raised to the power of the right hand value"},
        {KLTSharedOperation<KLTBinaryScaleOperation>(), "scale", "scale(n, m)",
         "returns the left hand value rounded to the number of decimal places specified by the right hand "
         "value"},
        {KLTSharedOperation<KLTUnaryNegateOperation>(), "-", "-n",
         "returns the negative of the value (ie. the value subtracted from zero)"},
        {KLTSharedOperation<KLTUnaryReciprocalOperation>(), "1 /", "1 / n",
         "returns the reciprocal of the value (ie. one divided by the value)"},
        {KLTSharedOperation<KLTUnarySquaredOperation>(), "^ 2", "n^ 2",
         "returns the square of the value (ie. the value multiplied by itself)"},
        {KLTSharedOperation<KLTUnaryCubedOperation>(), "^ 3", "n^ 3",
         "returns the value cubed (ie. the value multipled by itself twice)"},
        {KLTSharedOperation<KLTUnarySquareRootOperation>(), "sqrt", "sqrtn",
         "returns the square root of the value (ie. a value which when multiplied by itself gives the "
         "original value)"},
        {KLTSharedOperation<KLTUnaryLog10Operation>(), "log10", "log10(n)",
         "returns the logarithm base 10 of the value"},
        {KLTSharedOperation<KLTUnaryLogOperation>(), "log", "log(n)",
         "returns the natural logarithm (base e) of the value"},
        {KLTSharedOperation<KLTUnaryPercentOperation>(), "%", "n%", "returns the value divided by 100"},
        {KLTSharedOperation<KLTUnaryFloorOperation>(), "floor", "floor(n)",
         "returns the integer value less than or equal to the argument value"},
        {KLTSharedOperation<KLTUnaryCeilingOperation>(), "ceiling", "ceiling(n)",
         "returns the integer value greater than or equal to the argument value"},
        {KLTSharedOperation<KLTUnaryStringValueOperation>(), "string", "string(n)",
         "returns the string value of the argument value"},
        {KLTSharedOperation<KLTArrayMinOperation>(), "min", "min(n, ...)",
         "returns the smallest value in the array of values"},
        {KLTSharedOperation<KLTArrayMaxOperation>(), "max", "max(n, ...)",
         "returns the largest value in the array of values"},
        {KLTSharedOperation<KLTArraySumOperation>(), "sum", "sum(n, ...)",
         "returns the sum of all the values in the array of values"},
        {KLTSharedOperation<KLTArrayAverageOperation>(), "average", "average(n, ...)",
         "returns the average (mean) of the values in the array of values"},
        {KLTSharedOperation<KLTArrayArrayOperation>(), "arrayOf", "arrayOf(n, ...)",
         "returns the array of the values"},
        {KLTSharedOperation<KLTNamedConstantZero>(), "zero", "zero", nullptr},
        {KLTSharedOperation<KLTNamedConstantPi>(), "pi", "pi",
         "returns pi, the ratio of a circle's circumference to its diameter"},
        {KLTSharedOperation<KLTNamedConstantE>(), "e", "e",
         "returns e, the base used for natural logarithms"},
        {KLTSharedOperation<KLTDateDaysBetweenOperation>(), "daysBetween", "daysBetween(n, m)",
         "returns the number of days between the first and second dates"},
        {KLTSharedOperation<KLTDateByAddingDaysOperation>(), "byAddingDays", "byAddingDays(n, m)",
         "returns the the date by adding a number of days to the original date"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.operation);
        // All rows run through the same checks, so the class name is added to the trace to show
        // which operation failed.
        SCOPED_TRACE(c.operation->className());
        EXPECT_EQ(c.operation->operatorDescription(), c.operatorText);
        EXPECT_EQ(c.operation->displayName(), c.operatorText);
        EXPECT_EQ(c.operation->description(), c.form);
        EXPECT_EQ(c.operation->toolTip().value_or("<none>"), c.toolTip ? c.toolTip : "<none>");
    }
}

// Operations are public and shared, so a caller can hand one a node of
// another kind; it must answer with an error, never read the node as its own.
TEST(KLTExpressionOperation, NodesOfAnotherKindAreRefused) {
    // These references keep the nodes alive while the table below holds plain pointers to them.
    Ref<KLTExpression> binaryNode = binary<KLTBinaryAddOperation>(constant("1"), constant("2"));
    Ref<KLTExpression> unaryNode = unary<KLTUnaryNegateOperation>(constant("1"));
    struct Case {
        KLTExpressionOperation* operation;
        KLTExpression* node;
        const char* reason;
    };
    // Each row pairs an operation with a node of a different family, and the reason names first
    // the operation's class and then the node's. The last row passes no node at all, which must be
    // refused in the same way, with "nil" in place of a class name.
    const Case cases[] = {
        {KLTSharedOperation<KLTBinaryAddOperation>(), unaryNode.get(),
         "KLTBinaryAddOperation cannot evaluate KLTUnaryOperationExpression"},
        {KLTSharedOperation<KLTUnaryNegateOperation>(), binaryNode.get(),
         "KLTUnaryNegateOperation cannot evaluate KLTBinaryOperationExpression"},
        {KLTSharedOperation<KLTUnaryStringValueOperation>(), binaryNode.get(),
         "KLTUnaryStringValueOperation cannot evaluate KLTBinaryOperationExpression"},
        {KLTSharedOperation<KLTArraySumOperation>(), binaryNode.get(),
         "KLTArraySumOperation cannot evaluate KLTBinaryOperationExpression"},
        {KLTSharedOperation<KLTDateDaysBetweenOperation>(), unaryNode.get(),
         "KLTDateDaysBetweenOperation cannot evaluate KLTUnaryOperationExpression"},
        {KLTSharedOperation<KLTBinaryAddOperation>(), nullptr, "KLTBinaryAddOperation cannot evaluate nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The context arguments can be null because the kind of node is refused whatever they are.
        EXPECT_EQ(reasonOf([&] { c.operation->expressionValue(c.node, nullptr, nullptr); },
                           "NSInvalidArgumentException"),
                  c.reason);
    }
    // Descriptions of a foreign node show the placeholders, as every family does.
    EXPECT_EQ(KLTSharedOperation<KLTUnaryNegateOperation>()->descriptionWithExpression(binaryNode.get()), "-n");
    EXPECT_EQ(KLTSharedOperation<KLTBinaryAddOperation>()->descriptionWithExpression(unaryNode.get()), "n + m");
}

// A node selects only an operation of its own family: another family's is a
// wiring error and raises, leaving the selection alone; nil clears it, the
// state of a node read from an archive without one.
TEST(KLTExpressionOperation, NodesSelectOperationsOfTheirOwnFamilyOrNone) {
    // The row owns its node, while the operations are plain pointers because the shared instances
    // outlive the table.
    struct Case {
        Ref<KLTExpression> node;
        KLTExpressionOperation* own;
        KLTExpressionOperation* foreign;
        const char* family;
    };
    const Case cases[] = {
        {ns::make<KLTBinaryOperationExpression>(), KLTSharedOperation<KLTBinaryMultiplyOperation>(),
         KLTSharedOperation<KLTUnaryNegateOperation>(), "KLTBinaryOperation"},
        {ns::make<KLTUnaryOperationExpression>(), KLTSharedOperation<KLTUnaryCubedOperation>(),
         KLTSharedOperation<KLTBinaryMultiplyOperation>(), "KLTUnaryOperation"},
        {ns::make<KLTArrayOperationExpression>(), KLTSharedOperation<KLTArrayMaxOperation>(),
         KLTSharedOperation<KLTDateByAddingDaysOperation>(), "KLTArrayOperation"},
        {ns::make<KLTDateOperationExpression>(), KLTSharedOperation<KLTDateByAddingDaysOperation>(),
         KLTSharedOperation<KLTArrayMaxOperation>(), "KLTDateOperation"},
        {ns::make<KLTNamedConstantExpression>(), KLTSharedOperation<KLTNamedConstantPi>(),
         KLTSharedOperation<KLTUnaryCubedOperation>(), "KLTNamedConstantOperation"},
    };
    // The steps build on each other. The node's own operation is selected first, so that there is
    // a known selection to find unchanged after the foreign one is refused, and clearing comes
    // last because it removes that selection.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->className());
        c.node->setSelectedOperation(c.own);
        EXPECT_EQ(c.node->selectedOperation(), c.own);
        // For the first row the reason is "-[KLTBinaryOperationExpression setSelectedOperation:]:
        // KLTUnaryNegateOperation is not a KLTBinaryOperation": the node's class, then the
        // rejected operation, then the family the node accepts.
        const std::string reason = reasonOf([&] { c.node->setSelectedOperation(c.foreign); }, "NSInvalidArgumentException");
        EXPECT_EQ(reason, "-[" + c.node->className() + " setSelectedOperation:]: " + c.foreign->className() +
                              " is not a " + c.family);
        // The type check has to come before the assignment in the setter, or the refused operation
        // would already have replaced the old one.
        EXPECT_EQ(c.node->selectedOperation(), c.own);
        c.node->setSelectedOperation(nullptr);
        EXPECT_EQ(c.node->selectedOperation(), nullptr);
    }
}
