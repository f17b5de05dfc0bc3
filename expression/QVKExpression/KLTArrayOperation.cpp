/*
 * Computes the minimum, maximum, sum, average or array of a node's child values. In the general
 * path expressionValue evaluates the children in order, gathers what is not nil and hands the
 * array to the virtual evaluate, where a concrete operation picks its aggregate. The sum leaves
 * that path and adds the values as they arrive, passing the total on as an unboxed operand.
 * Operations hold no state of their own here, so the node, the evaluated object and the context
 * come in with the call.
 */
#include "QVKExpression/KLTArrayOperation.h"

#include "QVKExpression/KLTArrayOperationExpression.h"
#include "QVKExpression/QVKExpressionFramework.h"
#include "QVKFoundation/Array+KLTAggregates.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(KLTArrayOperation)
NS_DEFINE_CLASS(KLTArrayMinOperation)
NS_DEFINE_CLASS(KLTArrayMaxOperation)
NS_DEFINE_CLASS(KLTArraySumOperation)
NS_DEFINE_CLASS(KLTArrayAverageOperation)
NS_DEFINE_CLASS(KLTArrayArrayOperation)

void KLTArrayOperation::describeClass(ns::ClassBuilder<KLTArrayOperation>& b) {
    using T = KLTArrayOperation;
    // The evaluate method is entered separately because its message name differs from its C++
    // name.
    NS_METHODS(b, expressionValueClass, expressionValueClassForSubexpressions, expressionValueClassFromSubexpressions)
        .method("evaluateUsingValues:withBehavior:context:", &T::evaluate);
}

using namespace ns;

namespace {

std::string named(const char* key, const char* english) {
    return KLTExpressionLocalizedString(key, english, "OperationDescriptions");
}

// ns::dynamicCast<KLTExpression>, with the walk up the class chain inline:
// a sum tests every child on every evaluation.
KLTExpression* expressionOrNil(Object* child) {
    // The class object is looked up once and then compared by address at each step up the chain; a
    // nil child skips the loop and gives nil.
    static Class* const expressionClass = KLTExpression::classObject();
    for (Class* cls = child ? child->isa() : nullptr; cls; cls = cls->superclass())
        if (cls == expressionClass) return static_cast<KLTExpression*>(child);
    return nullptr;
}

} // namespace

// Children "a" and "b" under the sum give "sum(a, b)" with the English operator text. A node of
// another kind, or none, gives the placeholder form instead of raising, unlike expressionValue.
std::string KLTArrayOperation::descriptionWithExpression(const KLTExpression* node) const {
    auto* array = ns::dynamicCast<const KLTArrayOperationExpression>(node);
    if (!array) return format("%@(%@)", operatorDescription(), "n, ...");
    std::string operands;
    for (const auto& child : *array->subexpressions()) {
        if (!operands.empty()) operands += ", ";
        auto* term = ns::dynamicCast<KLTExpression>(child.get());
        operands += term ? term->expressionDescription() : child->description();
    }
    return format("%@(%@)", operatorDescription(), operands);
}

Ref<Object> KLTArrayOperation::expressionValue(const KLTExpression* node, Object* object,
                                               const Dictionary* context) const {
    auto* arrayNode = ns::dynamicCast<const KLTArrayOperationExpression>(node);
    if (!arrayNode) raiseForeignNode(node);
    auto* children = arrayNode->subexpressions();
    Array::Storage values;
    values.reserve(children->count());
    const DecimalNumberBehaviors* behavior = KLTExpressionDecimalBehavior(context);
    for (const auto& child : *children) {
        auto* term = ns::dynamicCast<KLTExpression>(child.get());
        if (!term) raise(NSInvalidArgumentException, "%@ is not an expression", child.get());
        // A nil value is dropped here, before the aggregate sees it: children worth 4, nil and 8
        // leave two values, so their average is 6 and not 4.
        if (Ref<Object> value = term->expressionValueWithObject(object, context))
            values.push_back(std::move(value));
    }
    auto array = make<MutableArray>(std::move(values));
    return evaluate(array.get(), behavior, context);
}

// Boxes by way of the virtual expressionValue, so an operation that overrides just evaluate also
// works when its value is asked for as an operand.
KLTExpressionOperand KLTArrayOperation::operand(const KLTArrayOperationExpression* node, Object* object,
                                              const Dictionary* context) const {
    return KLTExpressionOperand(expressionValue(node, object, context));
}

// A concrete operation must override this; the base has no aggregate and raises.
Ref<Object> KLTArrayOperation::evaluate(Array*, const DecimalNumberBehaviors*, const Dictionary*) const {
    raiseNotImplementedForSelector("evaluateUsingValues:withBehavior:context:");
}

Class* KLTArrayOperation::expressionValueClass() const {
    return DecimalNumber::classObject();
}

Class* KLTArrayOperation::expressionValueClassForSubexpressions(const Array*) const {
    return expressionValueClass();
}

// Children are taken in order and the first specific class decides, even if later children differ:
// with nil, NSObject and then the calendar date class, the answer is the calendar date class. Only
// declared classes are read; no child is evaluated.
Class* KLTArrayOperation::expressionValueClassFromSubexpressions(const Array* subexpressions) const {
    for (const auto& child : *subexpressions) {
        auto* term = ns::dynamicCast<KLTExpression>(child.get());
        Class* cls = term ? term->expressionValueClass() : nullptr;
        if (cls && cls != Object::classObject()) return cls;
    }
    return expressionValueClass();
}

// The display orders in this family are 100, 200, 300, 400 and 10000, so in ascending order the
// minimum comes first and the array operation last, with gaps left between them.
unsigned KLTArrayMinOperation::displayOrder() const {
    return 100;
}
std::string KLTArrayMinOperation::operatorDescription() const {
    return named("KLTArrayMinOperation", "min");
}
std::optional<std::string> KLTArrayMinOperation::toolTip() const {
    return localizedToolTip("returns the smallest value in the array of values");
}
Ref<Object> KLTArrayMinOperation::evaluate(Array* values, const DecimalNumberBehaviors*,
                                           const Dictionary*) const {
    return KLTValueForAggregateKey(values, "@min.self");
}
// The general object class means that nothing specific is known. An enclosing minimum or maximum
// skips that answer and looks at its next child.
Class* KLTArrayMinOperation::expressionValueClass() const {
    return Object::classObject();
}
Class* KLTArrayMinOperation::expressionValueClassForSubexpressions(const Array* subexpressions) const {
    return expressionValueClassFromSubexpressions(subexpressions);
}

unsigned KLTArrayMaxOperation::displayOrder() const {
    return 200;
}
std::string KLTArrayMaxOperation::operatorDescription() const {
    return named("KLTArrayMaxOperation", "max");
}
std::optional<std::string> KLTArrayMaxOperation::toolTip() const {
    return localizedToolTip("returns the largest value in the array of values");
}
Ref<Object> KLTArrayMaxOperation::evaluate(Array* values, const DecimalNumberBehaviors*,
                                           const Dictionary*) const {
    return KLTValueForAggregateKey(values, "@max.self");
}
Class* KLTArrayMaxOperation::expressionValueClass() const {
    return Object::classObject();
}
Class* KLTArrayMaxOperation::expressionValueClassForSubexpressions(const Array* subexpressions) const {
    return expressionValueClassFromSubexpressions(subexpressions);
}

unsigned KLTArraySumOperation::displayOrder() const {
    return 300;
}
std::string KLTArraySumOperation::operatorDescription() const {
    return named("KLTArraySumOperation", "sum");
}
std::optional<std::string> KLTArraySumOperation::toolTip() const {
    return localizedToolTip("returns the sum of all the values in the array of values");
}
Ref<Object> KLTArraySumOperation::expressionValue(const KLTExpression* node, Object* object,
                                                  const Dictionary* context) const {
    // This test and the one in operand belong together. A subclass goes from here to the base loop
    // and so reaches its own evaluate. Without this test, its operand would call the base operand,
    // which calls expressionValue, which would call operand again without end.
    if (isa() != classObject()) return KLTArrayOperation::expressionValue(node, object, context);
    auto* arrayNode = ns::dynamicCast<const KLTArrayOperationExpression>(node);
    if (!arrayNode) raiseForeignNode(node);
    return operand(arrayNode, object, context).boxed();
}

KLTExpressionOperand KLTArraySumOperation::operand(const KLTArrayOperationExpression* arrayNode, Object* object,
                                                  const Dictionary* context) const {
    // A subclass may evaluate otherwise.
    if (isa() != classObject()) return KLTArrayOperation::operand(arrayNode, object, context);
    // Nil values are left out and other values taken as "@sum.self" takes them.
    Decimal sum;
    // True until the first value that is not nil. Leading nils leave it set, and if no value comes
    // the untouched sum is the result.
    bool sumIsZero = true;
    for (const auto& child : *arrayNode->subexpressions()) {
        KLTExpression* term = expressionOrNil(child.get());
        if (!term) raise(NSInvalidArgumentException, "%@ is not an expression", child.get());
        KLTExpressionOperand value = term->operandWithObject(object, context);
        if (value.isNil()) continue;
        // Zero plus a compact number is that number.
        if (sumIsZero && value.isDecimal() && !value.decimal().isNaN) {
            // The first decimal is copied without an addition. For 5, nil and 7 the sum becomes 5,
            // the nil is skipped, and one addition gives 12.
            sum = value.decimal();
            sumIsZero = false;
            continue;
        }
        // Also cleared when the first value is NaN or a boxed object; such a value goes through
        // the addition below instead of being copied.
        sumIsZero = false;
        // Only overflow raises; other outcomes, such as lost precision, are accepted. The node's
        // nilOnException turns the raised exception into nil for its caller.
        if (DecimalAdd(sum, sum, value.isDecimal() ? value.decimal() : KLTSumOperand(value.object()), RoundPlain) ==
            CalculationError::Overflow)
            raise(NSDecimalNumberOverflowException, "NSDecimalNumber overflow");
    }
    return KLTExpressionOperand::withDecimal(sum);
}

// A plain sum node does not come through here, as operand adds the values itself. Subclasses and
// senders of the evaluate message do, so both ways must keep giving the same total.
Ref<Object> KLTArraySumOperation::evaluate(Array* values, const DecimalNumberBehaviors*,
                                           const Dictionary*) const {
    return KLTValueForAggregateKey(values, "@sum.self");
}

unsigned KLTArrayAverageOperation::displayOrder() const {
    return 400;
}
std::string KLTArrayAverageOperation::operatorDescription() const {
    return named("KLTArrayAverageOperation", "average");
}
std::optional<std::string> KLTArrayAverageOperation::toolTip() const {
    return localizedToolTip("returns the average (mean) of the values in the array of values");
}
// The mean is taken over the values handed in, from which expressionValue has already removed the
// nils.
Ref<Object> KLTArrayAverageOperation::evaluate(Array* values, const DecimalNumberBehaviors*,
                                               const Dictionary*) const {
    return KLTValueForAggregateKey(values, "@avg.self");
}

unsigned KLTArrayArrayOperation::displayOrder() const {
    return 10000;
}
std::string KLTArrayArrayOperation::operatorDescription() const {
    return named("KLTArrayArrayOperation", "arrayOf");
}
std::optional<std::string> KLTArrayArrayOperation::toolTip() const {
    return localizedToolTip("returns the array of the values");
}
Ref<Object> KLTArrayArrayOperation::evaluate(Array* values, const DecimalNumberBehaviors*,
                                             const Dictionary*) const {
    // Copies the items into a plain array, so the caller does not receive the mutable array used
    // for gathering.
    return make<Array>(values->items());
}
Class* KLTArrayArrayOperation::expressionValueClass() const {
    return Array::classObject();
}
