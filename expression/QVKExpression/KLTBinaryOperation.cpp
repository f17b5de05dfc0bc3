/*
 * Computes decimal arithmetic on the two children of a binary expression node and renders that
 * arithmetic as text. A node asks for expressionValue or operand; both evaluate the left child,
 * then the right, then look up the context's behaviour, and answer nil when either child has no
 * value. Where the operation offers a decimal function, operand applies it straight to the unboxed
 * decimals, and calls the virtual evaluate only if the function reports an error. Power, Scale and
 * subclasses of the four basic operations have no such function, so for them the boxed path
 * through evaluate does the work.
 */
#include "QVKExpression/KLTBinaryOperation.h"

#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/QVKExpressionFramework.h"
#include "QVKFoundation/Number+KLTDecimalNumberConversion.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <cmath>

NS_DEFINE_CLASS(KLTBinaryOperation)
NS_DEFINE_CLASS(KLTBinaryAddOperation)
NS_DEFINE_CLASS(KLTBinarySubtractOperation)
NS_DEFINE_CLASS(KLTBinaryMultiplyOperation)
NS_DEFINE_CLASS(KLTBinaryDivideOperation)
NS_DEFINE_CLASS(KLTBinaryPowerOperation)
NS_DEFINE_CLASS(KLTBinaryScaleOperation)

void KLTBinaryOperation::describeClass(ns::ClassBuilder<KLTBinaryOperation>& b) {
    using T = KLTBinaryOperation;
    // Pointers to virtual members still dispatch on the object, so registering evaluate and
    // evaluateDouble once here also reaches the overrides in the concrete operations.
    b.method("evaluateUsingLeftValue:rightValue:withBehavior:context:", &T::evaluate)
        .method("evaluateUsingLeftDoubleValue:rightDoubleValue:", &T::evaluateDouble)
        .method("evaluateUsingLeftDoubleValue:rightDoubleValue:withBehavior:context:", &T::evaluateThroughDouble);
}

using namespace ns;

namespace {

// A missing child prints as "(null)", so a node with an empty side can still be described.
std::string operandText(const KLTExpression* operand) {
    return operand ? operand->expressionDescription() : "(null)";
}

} // namespace

std::string KLTBinaryOperation::descriptionWithExpression(const KLTExpression* node) const {
    // Without a node of this family the letters stand in for the operands, so Add describes itself
    // as "n + m".
    auto* binary = ns::dynamicCast<const KLTBinaryOperationExpression>(node);
    if (!binary) return format("%@ %@ %@", "n", operatorDescription(), "m");
    return format("%@ %@ %@", operandText(binary->leftExpression()), operatorDescription(),
                  operandText(binary->rightExpression()));
}

Ref<Object> KLTBinaryOperation::expressionValue(const KLTExpression* node, Object* object,
                                                const Dictionary* context) const {
    auto* binary = ns::dynamicCast<const KLTBinaryOperationExpression>(node);
    if (!binary) raiseForeignNode(node);
    // The two entry points hand over to each other without looping: this one goes to operand only
    // when there is a decimal function, and operand comes back here only when there is none.
    if (arithmetic()) return operand(binary, object, context).boxed();
    auto valueOf = [&](KLTExpression* child) -> Ref<DecimalNumber> {
        return child ? child->operandWithObject(object, context).decimalNumber() : nullptr;
    };
    // Both children are evaluated before the nil test below, so whatever evaluating the right one
    // does or raises happens even if the left one is nil. Keep this order in step with operand.
    Ref<DecimalNumber> left = valueOf(binary->leftExpression());
    Ref<DecimalNumber> right = valueOf(binary->rightExpression());
    const DecimalNumberBehaviors* behavior = KLTExpressionDecimalBehavior(context);
    if (!left || !right) return nullptr;
    return evaluate(left.get(), right.get(), behavior, context);
}

KLTExpressionOperand KLTBinaryOperation::operand(const KLTBinaryOperationExpression* binary, Object* object,
                                                const Dictionary* context) const {
    DecimalFunction function = arithmetic();
    if (!function) return KLTExpressionOperand(expressionValue(binary, object, context));
    // In the order and with the conversions of expressionValue's general path.
    auto valueOf = [&](KLTExpression* child) {
        KLTExpressionOperand value = child ? child->operandWithObject(object, context) : KLTExpressionOperand();
        // Converting inside the lambda means the left value is converted before the right child is
        // evaluated, just as decimalNumber() does in expressionValue. Moving the conversion after
        // both evaluations would change which failure comes first.
        value.resolveDecimal();
        return value;
    };
    KLTExpressionOperand left = valueOf(binary->leftExpression());
    KLTExpressionOperand right = valueOf(binary->rightExpression());
    const DecimalNumberBehaviors* behavior = KLTExpressionDecimalBehavior(context);
    if (left.isNil() || right.isNil()) return {};
    // Without a behaviour the default one supplies mode and scale for the direct calculation. The
    // fallback at the end still passes the original pointer, null included, to evaluate.
    const DecimalNumberBehaviors& rules = behavior ? *behavior : *DecimalNumber::defaultBehavior();
    Decimal result;
    // result is used only when the function reports no error. On any other code it is dropped and
    // the calculation is repeated by evaluate with boxed numbers, because the function receives
    // only mode and scale and cannot consult the behaviour about errors.
    if (function(result, left.decimal(), right.decimal(), rules.roundingMode(), rules.scale()) == CalculationError::NoError)
        return KLTExpressionOperand::withDecimal(result);
    return KLTExpressionOperand(evaluate(left.decimalNumber().get(), right.decimalNumber().get(), behavior, context));
}

Ref<DecimalNumber> KLTBinaryOperation::evaluate(const DecimalNumber*, const DecimalNumber*,
                                                const DecimalNumberBehaviors*, const Dictionary*) const {
    // The base class has no arithmetic of its own. A concrete operation must override this even if
    // it has a decimal function, since operand falls back to it on a calculation error.
    raiseNotImplementedForSelector("evaluateUsingLeftValue:rightValue:withBehavior:context:");
}

double KLTBinaryOperation::evaluateDouble(double, double) const {
    // An operation that uses evaluateThroughDouble must override this, otherwise the call ends in
    // this exception.
    raiseNotImplementedForSelector("evaluateUsingLeftDoubleValue:rightDoubleValue:");
}

Ref<DecimalNumber> KLTBinaryOperation::evaluateThroughDouble(double left, double right,
                                                             const DecimalNumberBehaviors* behavior,
                                                             const Dictionary*) const {
    Decimal rounded;
    // Rounding happens after the conversion to decimal, so the digits a double carries beyond the
    // scale are cut here: 2 to the power 0.5 is 1.41421..., which at scale 2 with plain rounding
    // becomes 1.41. behavior is dereferenced and must not be null.
    DecimalRound(rounded, DecimalFromDouble(evaluateDouble(left, right)), behavior->scale(),
                 behavior->roundingMode());
    return DecimalNumber::decimalNumberWithDecimal(rounded);
}

std::optional<std::string> KLTBinaryAddOperation::toolTip() const {
    return localizedToolTip("returns the left hand value added to the right hand value");
}

KLTBinaryOperation::DecimalFunction KLTBinaryAddOperation::decimalFunction() const {
    // The exact class is compared, not the ancestry. If a subclass inherited DecimalAdd, operand
    // would compute with it directly and the subclass's own evaluate would be bypassed whenever
    // the addition succeeds.
    return isa() == classObject() ? &DecimalAdd : nullptr;
}

Ref<DecimalNumber> KLTBinaryAddOperation::evaluate(const DecimalNumber* left, const DecimalNumber* right,
                                                   const DecimalNumberBehaviors* behavior,
                                                   const Dictionary*) const {
    // For the class itself this is the second attempt after DecimalAdd reported an error, now with
    // the behaviour at hand; for a subclass that does not override it, it is the ordinary path.
    return left->decimalNumberByAdding(right, behavior);
}

std::optional<std::string> KLTBinarySubtractOperation::toolTip() const {
    return localizedToolTip("returns the right hand value subtracted from the left hand value");
}

KLTBinaryOperation::DecimalFunction KLTBinarySubtractOperation::decimalFunction() const {
    return isa() == classObject() ? &DecimalSubtract : nullptr;
}

Ref<DecimalNumber> KLTBinarySubtractOperation::evaluate(const DecimalNumber* left, const DecimalNumber* right,
                                                        const DecimalNumberBehaviors* behavior,
                                                        const Dictionary*) const {
    // The left value is the receiver, so the operand order matters: 5 and 3 give 2, not -2.
    return left->decimalNumberBySubtracting(right, behavior);
}

std::string KLTBinaryMultiplyOperation::operatorDescription() const {
    // displayName returns this same text, so it serves both as the operation's name and as the
    // sign between the operands.
    return KLTExpressionLocalizedString("MULTIPLY", "X", "MathsOperators");
}

std::optional<std::string> KLTBinaryMultiplyOperation::toolTip() const {
    return localizedToolTip("returns the left hand value multiplied by the right hand value");
}

KLTBinaryOperation::DecimalFunction KLTBinaryMultiplyOperation::decimalFunction() const {
    return isa() == classObject() ? &DecimalMultiply : nullptr;
}

Ref<DecimalNumber> KLTBinaryMultiplyOperation::evaluate(const DecimalNumber* left, const DecimalNumber* right,
                                                        const DecimalNumberBehaviors* behavior,
                                                        const Dictionary*) const {
    return left->decimalNumberByMultiplyingBy(right, behavior);
}

std::string KLTBinaryDivideOperation::operatorDescription() const {
    return KLTExpressionLocalizedString("DIVIDE", "/", "MathsOperators");
}

std::optional<std::string> KLTBinaryDivideOperation::toolTip() const {
    return localizedToolTip("returns the left hand value divided by the right hand value");
}

KLTBinaryOperation::DecimalFunction KLTBinaryDivideOperation::decimalFunction() const {
    // When the function reports an error, such as for a zero divisor, operand discards its result
    // and the behaviour given to decimalNumberByDividingBy settles the outcome.
    return isa() == classObject() ? &DecimalDivide : nullptr;
}

Ref<DecimalNumber> KLTBinaryDivideOperation::evaluate(const DecimalNumber* left, const DecimalNumber* right,
                                                      const DecimalNumberBehaviors* behavior,
                                                      const Dictionary*) const {
    // Left is the dividend and right the divisor: 6 and 3 give 2.
    return left->decimalNumberByDividingBy(right, behavior);
}

std::optional<std::string> KLTBinaryPowerOperation::toolTip() const {
    return localizedToolTip("returns the left hand value raised to the power of the right hand value");
}

Ref<DecimalNumber> KLTBinaryPowerOperation::evaluate(const DecimalNumber* left, const DecimalNumber* right,
                                                     const DecimalNumberBehaviors* behavior,
                                                     const Dictionary* context) const {
    const unsigned whole = right->unsignedIntValue();
    const double exponent = right->doubleValue();
    // The exponent counts as whole only if it survives the trip through unsigned. 3 becomes 3 and
    // matches, so the decimal power is used; 2.5 becomes 2 and does not match; -1 can equal no
    // unsigned value. The last two go through pow and carry only a double's precision.
    if (static_cast<double>(whole) == exponent) return left->decimalNumberByRaisingToPower(whole, behavior);
    return evaluateThroughDouble(left->doubleValue(), exponent, behavior, context);
}

double KLTBinaryPowerOperation::evaluateDouble(double left, double right) const {
    // pow yields NaN for a negative base with a finite fractional exponent, and
    // evaluateThroughDouble passes that on to the decimal conversion.
    return std::pow(left, right);
}

std::string KLTBinaryScaleOperation::operatorDescription() const {
    return KLTExpressionLocalizedString("SCALE", "scale", "MathsOperators");
}

std::optional<std::string> KLTBinaryScaleOperation::toolTip() const {
    return localizedToolTip("returns the left hand value rounded to the number of decimal places specified "
                            "by the right hand value");
}

// Written as a call, not infix. The operands sit between the operator's own parentheses and a
// comma, which is why the class says its description needs no further ones.
std::string KLTBinaryScaleOperation::descriptionWithExpression(const KLTExpression* node) const {
    auto* binary = ns::dynamicCast<const KLTBinaryOperationExpression>(node);
    if (!binary) return format("%@(%@, %@)", operatorDescription(), "n", "m");
    return format("%@(%@, %@)", operatorDescription(), operandText(binary->leftExpression()),
                  operandText(binary->rightExpression()));
}

Ref<DecimalNumber> KLTBinaryScaleOperation::evaluate(const DecimalNumber* left, const DecimalNumber* right,
                                                     const DecimalNumberBehaviors*,
                                                     const Dictionary* context) const {
    // expressionValue has already turned away nil operands; this check covers calls made directly
    // or through the registered selector.
    if (!left || !right) return nullptr;
    Decimal rounded;
    // The right value is the number of places: 3.14159 and 2 give 3.14 with plain rounding. The
    // mode is read from the context, so a behaviour passed as an argument has no influence on the
    // result.
    DecimalRound(rounded, left->decimalValue(), right->intValue(),
                 KLTExpressionDecimalBehavior(context)->roundingMode());
    return DecimalNumber::decimalNumberWithDecimal(rounded);
}
