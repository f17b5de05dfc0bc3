#include "QVKExpression/KLTUnaryOperation.h"

#include "QVKExpression/DecimalNumber+KLTDecimalNumberMoreAdditions.h"
#include "QVKExpression/KLTUnaryOperationExpression.h"
#include "QVKExpression/QVKExpressionFramework.h"
#include "QVKFoundation/DecimalNumber+KLTDecimalNumberAdditions.h"
#include "QVKFoundation/KLTDecimalFunctions.h"
#include "QVKFoundation/Number+KLTDecimalNumberConversion.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

#include <cmath>

NS_DEFINE_CLASS(KLTUnaryOperation)
NS_DEFINE_CLASS(KLTUnaryNegateOperation)
NS_DEFINE_CLASS(KLTUnaryReciprocalOperation)
NS_DEFINE_CLASS(KLTUnarySquaredOperation)
NS_DEFINE_CLASS(KLTUnaryCubedOperation)
NS_DEFINE_CLASS(KLTUnarySquareRootOperation)
NS_DEFINE_CLASS(KLTUnaryLog10Operation)
NS_DEFINE_CLASS(KLTUnaryLogOperation)
NS_DEFINE_CLASS(KLTUnaryPercentOperation)
NS_DEFINE_CLASS(KLTUnaryFloorOperation)
NS_DEFINE_CLASS(KLTUnaryCeilingOperation)
NS_DEFINE_CLASS(KLTUnaryStringValueOperation)

void KLTUnaryOperation::describeClass(ns::ClassBuilder<KLTUnaryOperation>& b) {
    using T = KLTUnaryOperation;
    b.method("evaluateUsingValue:withBehavior:context:", &T::evaluate)
        .method("evaluateUsingDoubleValue:", &T::evaluateDouble)
        .method("evaluateUsingDoubleValue:withBehavior:context:", &T::evaluateThroughDouble);
}

using namespace ns;

namespace {

std::string maths(const char* key, const char* english) {
    return KLTExpressionLocalizedString(key, english, "MathsOperators");
}

const KLTUnaryOperationExpression* unaryNode(const KLTExpression* node) {
    return ns::dynamicCast<const KLTUnaryOperationExpression>(node);
}

} // namespace

// Family.

Ref<Object> KLTUnaryOperation::expressionValue(const KLTExpression* node, Object* object,
                                               const Dictionary* context) const {
    const KLTUnaryOperationExpression* unary = unaryNode(node);
    if (!unary) raiseForeignNode(node);
    if (arithmetic()) return operand(unary, object, context).boxed();
    KLTExpression* child = unary->subexpression();
    Ref<DecimalNumber> value = child ? child->operandWithObject(object, context).decimalNumber() : nullptr;
    const DecimalNumberBehaviors* behavior = KLTExpressionDecimalBehavior(context);
    if (!value) return nullptr;
    return evaluate(value.get(), behavior, context);
}

KLTExpressionOperand KLTUnaryOperation::operand(const KLTUnaryOperationExpression* unary, Object* object,
                                               const Dictionary* context) const {
    DecimalFunction function = arithmetic();
    if (!function) return KLTExpressionOperand(expressionValue(unary, object, context));
    KLTExpression* child = unary->subexpression();
    KLTExpressionOperand value = child ? child->operandWithObject(object, context) : KLTExpressionOperand();
    value.resolveDecimal();
    const DecimalNumberBehaviors* behavior = KLTExpressionDecimalBehavior(context);
    if (value.isNil()) return {};
    const DecimalNumberBehaviors& rules = behavior ? *behavior : *DecimalNumber::defaultBehavior();
    Decimal result;
    if (function(result, value.decimal(), rules.roundingMode(), rules.scale()) == CalculationError::NoError)
        return KLTExpressionOperand::withDecimal(result);
    return KLTExpressionOperand(evaluate(value.decimalNumber().get(), behavior, context));
}

Ref<Object> KLTUnaryOperation::evaluate(const DecimalNumber*, const DecimalNumberBehaviors*,
                                        const Dictionary*) const {
    raiseNotImplementedForSelector("evaluateUsingValue:withBehavior:context:");
}

double KLTUnaryOperation::evaluateDouble(double) const {
    raiseNotImplementedForSelector("evaluateUsingDoubleValue:");
}

Ref<DecimalNumber> KLTUnaryOperation::evaluateThroughDouble(double value,
                                                            const DecimalNumberBehaviors* behavior,
                                                            const Dictionary*) const {
    Decimal rounded;
    DecimalRound(rounded, DecimalFromDouble(evaluateDouble(value)), behavior->scale(),
                 behavior->roundingMode());
    return DecimalNumber::decimalNumberWithDecimal(rounded);
}

std::string KLTUnaryOperation::describe(const KLTExpression* node, const char* form,
                                        bool operandFirst) const {
    const KLTUnaryOperationExpression* unary = unaryNode(node);
    KLTExpression* operand = unary ? unary->subexpression() : nullptr;
    std::string text = !unary    ? std::string("n")
                       : operand ? operand->expressionDescription()
                                 : std::string("(null)");
    return operandFirst ? format(form, text, operatorDescription())
                        : format(form, operatorDescription(), text);
}

// Negate.

unsigned KLTUnaryNegateOperation::displayOrder() const {
    return 100;
}
std::string KLTUnaryNegateOperation::operatorDescription() const {
    return "-";
}
std::optional<std::string> KLTUnaryNegateOperation::toolTip() const {
    return localizedToolTip("returns the negative of the value (ie. the value subtracted from zero)");
}
std::string KLTUnaryNegateOperation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@%@", false);
}
KLTUnaryOperation::DecimalFunction KLTUnaryNegateOperation::decimalFunction() const {
    if (isa() != classObject()) return nullptr;
    // As evaluate computes it, zero minus the value: for the compact values
    // operands hold, that is the value with its sign turned, rounded to the scale.
    return [](Decimal& result, const Decimal& value, RoundingMode mode, int scale) {
        if (value.isNaN) {
            result = DecimalNotANumber();
            return CalculationError::NoError;
        }
        Decimal negative = value;
        if (negative.mantissa != 0) negative.isNegative = !negative.isNegative;
        return DecimalRound(result, negative, scale, mode);
    };
}

Ref<Object> KLTUnaryNegateOperation::evaluate(const DecimalNumber* value,
                                              const DecimalNumberBehaviors* behavior,
                                              const Dictionary*) const {
    return DecimalNumber::zero()->decimalNumberBySubtracting(value, behavior);
}

// Reciprocal.

unsigned KLTUnaryReciprocalOperation::displayOrder() const {
    return 200;
}
std::string KLTUnaryReciprocalOperation::operatorDescription() const {
    return "1 /";
}
std::optional<std::string> KLTUnaryReciprocalOperation::toolTip() const {
    return localizedToolTip("returns the reciprocal of the value (ie. one divided by the value)");
}
std::string KLTUnaryReciprocalOperation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@ %@", false);
}
Ref<Object> KLTUnaryReciprocalOperation::evaluate(const DecimalNumber* value,
                                                  const DecimalNumberBehaviors* behavior,
                                                  const Dictionary*) const {
    return DecimalNumber::one()->decimalNumberByDividingBy(value, behavior);
}

// Squared.

unsigned KLTUnarySquaredOperation::displayOrder() const {
    return 300;
}
std::string KLTUnarySquaredOperation::operatorDescription() const {
    return maths("SQUARED", "^ 2");
}
std::optional<std::string> KLTUnarySquaredOperation::toolTip() const {
    return localizedToolTip("returns the square of the value (ie. the value multiplied by itself)");
}
std::string KLTUnarySquaredOperation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@%@", true);
}
KLTUnaryOperation::DecimalFunction KLTUnarySquaredOperation::decimalFunction() const {
    if (isa() != classObject()) return nullptr;
    return [](Decimal& result, const Decimal& value, RoundingMode mode, int scale) {
        return DecimalMultiply(result, value, value, mode, scale);
    };
}

Ref<Object> KLTUnarySquaredOperation::evaluate(const DecimalNumber* value,
                                               const DecimalNumberBehaviors* behavior,
                                               const Dictionary*) const {
    return value->decimalNumberByMultiplyingBy(value, behavior);
}

// Cubed.

unsigned KLTUnaryCubedOperation::displayOrder() const {
    return 400;
}
std::string KLTUnaryCubedOperation::operatorDescription() const {
    return maths("CUBED", "^ 3");
}
std::optional<std::string> KLTUnaryCubedOperation::toolTip() const {
    return localizedToolTip("returns the value cubed (ie. the value multipled by itself twice)");
}
std::string KLTUnaryCubedOperation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@%@", true);
}
Ref<Object> KLTUnaryCubedOperation::evaluate(const DecimalNumber* value,
                                             const DecimalNumberBehaviors* behavior,
                                             const Dictionary*) const {
    return value->decimalNumberByMultiplyingBy(value, behavior)
        ->decimalNumberByMultiplyingBy(value, behavior);
}

// Square root.

unsigned KLTUnarySquareRootOperation::displayOrder() const {
    return 500;
}
std::string KLTUnarySquareRootOperation::operatorDescription() const {
    return maths("SQUAREROOT", "sqrt");
}
std::optional<std::string> KLTUnarySquareRootOperation::toolTip() const {
    return localizedToolTip(
        "returns the square root of the value (ie. a value which when multiplied by itself gives "
        "the original value)");
}
std::string KLTUnarySquareRootOperation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@%@", false);
}
Ref<Object> KLTUnarySquareRootOperation::evaluate(const DecimalNumber* value,
                                                  const DecimalNumberBehaviors* behavior,
                                                  const Dictionary*) const {
    return KLTDecimalNumberByTakingSquareRoot(value, behavior);
}

// Logarithms.

unsigned KLTUnaryLog10Operation::displayOrder() const {
    return 600;
}
std::string KLTUnaryLog10Operation::operatorDescription() const {
    return maths("log10", "log10");
}
std::optional<std::string> KLTUnaryLog10Operation::toolTip() const {
    return localizedToolTip("returns the logarithm base 10 of the value");
}
std::string KLTUnaryLog10Operation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@(%@)", false);
}
Ref<Object> KLTUnaryLog10Operation::evaluate(const DecimalNumber* value,
                                             const DecimalNumberBehaviors* behavior,
                                             const Dictionary* context) const {
    return evaluateThroughDouble(value->doubleValue(), behavior, context);
}
double KLTUnaryLog10Operation::evaluateDouble(double value) const {
    return std::log10(value);
}

unsigned KLTUnaryLogOperation::displayOrder() const {
    return 610;
}
std::string KLTUnaryLogOperation::operatorDescription() const {
    return maths("log", "log");
}
std::optional<std::string> KLTUnaryLogOperation::toolTip() const {
    return localizedToolTip("returns the natural logarithm (base e) of the value");
}
std::string KLTUnaryLogOperation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@(%@)", false);
}
Ref<Object> KLTUnaryLogOperation::evaluate(const DecimalNumber* value, const DecimalNumberBehaviors* behavior,
                                           const Dictionary* context) const {
    return evaluateThroughDouble(value->doubleValue(), behavior, context);
}
double KLTUnaryLogOperation::evaluateDouble(double value) const {
    return std::log(value);
}

// Percent.

unsigned KLTUnaryPercentOperation::displayOrder() const {
    return 700;
}
std::string KLTUnaryPercentOperation::operatorDescription() const {
    return "%";
}
std::optional<std::string> KLTUnaryPercentOperation::toolTip() const {
    return localizedToolTip("returns the value divided by 100");
}
std::string KLTUnaryPercentOperation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@%@", true);
}
Ref<Object> KLTUnaryPercentOperation::evaluate(const DecimalNumber* value,
                                               const DecimalNumberBehaviors* behavior,
                                               const Dictionary*) const {
    static const Ref<DecimalNumber> hundred = DecimalNumber::decimalNumberWithMantissa(1, 2, false);
    return value->decimalNumberByDividingBy(hundred.get(), behavior);
}

// Floor and ceiling ignore the behaviour: the result is a whole number either way.

unsigned KLTUnaryFloorOperation::displayOrder() const {
    return 10000;
}
std::string KLTUnaryFloorOperation::operatorDescription() const {
    return "floor";
}
std::optional<std::string> KLTUnaryFloorOperation::toolTip() const {
    return localizedToolTip("returns the integer value less than or equal to the argument value");
}
std::string KLTUnaryFloorOperation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@(%@)", false);
}
Ref<Object> KLTUnaryFloorOperation::evaluate(const DecimalNumber* value, const DecimalNumberBehaviors*,
                                             const Dictionary*) const {
    return KLTDecimalNumberByTakingFloor(value);
}

unsigned KLTUnaryCeilingOperation::displayOrder() const {
    return 10100;
}
std::string KLTUnaryCeilingOperation::operatorDescription() const {
    return "ceiling";
}
std::optional<std::string> KLTUnaryCeilingOperation::toolTip() const {
    return localizedToolTip("returns the integer value greater than or equal to the argument value");
}
std::string KLTUnaryCeilingOperation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@(%@)", false);
}
Ref<Object> KLTUnaryCeilingOperation::evaluate(const DecimalNumber* value, const DecimalNumberBehaviors*,
                                               const Dictionary*) const {
    return KLTDecimalNumberByTakingCeiling(value);
}

// String value.

unsigned KLTUnaryStringValueOperation::displayOrder() const {
    return 20000;
}
std::string KLTUnaryStringValueOperation::operatorDescription() const {
    return KLTExpressionLocalizedString("KLTUnaryStringValueOperation", "string", "OperationDescriptions");
}
std::optional<std::string> KLTUnaryStringValueOperation::toolTip() const {
    return localizedToolTip("returns the string value of the argument value");
}
std::string KLTUnaryStringValueOperation::descriptionWithExpression(const KLTExpression* node) const {
    return describe(node, "%@(%@)", false);
}
Ref<Object> KLTUnaryStringValueOperation::evaluate(const DecimalNumber* value, const DecimalNumberBehaviors*,
                                                   const Dictionary*) const {
    return String::with(value->stringValue());
}
Ref<Object> KLTUnaryStringValueOperation::expressionValue(const KLTExpression* node, Object* object,
                                                          const Dictionary* context) const {
    const KLTUnaryOperationExpression* unary = unaryNode(node);
    if (!unary) raiseForeignNode(node);
    KLTExpression* operand = unary->subexpression();
    Ref<Object> value = operand ? operand->expressionValueWithObject(object, context) : nullptr;
    return value ? String::with(value->description()) : nullptr;
}
