/*
 * Evaluates operations on dates: the whole days between two dates, and a date moved by a number of
 * days. The base class evaluates both children of the node, answers nil if either is missing, and
 * passes the values to the concrete operation's evaluate. Days-between adds a shorter route that
 * yields an unboxed decimal and has to match its evaluate. Operand types are checked only at
 * evaluation, where a wrong one raises an invalid-argument exception.
 */
#include "QVKExpression/KLTDateOperation.h"

#include "QVKExpression/KLTDateOperationExpression.h"
#include "QVKExpression/QVKExpressionFramework.h"
#include "QVKFoundation/Date+KLTDateAdditions.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

#include <cmath>

NS_DEFINE_CLASS(KLTDateOperation)
NS_DEFINE_CLASS(KLTDateDaysBetweenOperation)
NS_DEFINE_CLASS(KLTDateByAddingDaysOperation)

void KLTDateOperation::describeClass(ns::ClassBuilder<KLTDateOperation>& b) {
    NS_METHODS(b, expressionValueClass)
        .method("evaluateUsingLeftValue:rightValue:withBehavior:context:", &KLTDateOperation::evaluate);
}

using namespace ns;

namespace {

std::string dateOperandText(const KLTExpression* operand) {
    return operand ? operand->expressionDescription() : "(null)";
}

// Returns the value as a Date or raises, so callers can use the result without a check. value
// itself must not be null, as its class is read first; selector only fills the message.
Date* requireDate(Object* value, const char* selector) {
    // Most dates are of the class itself, which needs no walk up the class chain.
    static Class* const dateClass = Date::classObject();
    auto* date = value->isa() == dateClass ? static_cast<Date*>(value) : ns::dynamicCast<Date>(value);
    if (!date)
        raise(NSInvalidArgumentException, "-[%@ %@]: unrecognized selector", value->className(), selector);
    return date;
}

// Any part of a day before the left date counts as a whole day.
double wholeDaysBetween(Object* left, Object* right) {
    Date* from = requireDate(left, "timeIntervalSinceDate:");
    Date* to = requireDate(right, "timeIntervalSinceDate:");
    // The difference is right minus left, divided by the seconds in a day and rounded down. 36
    // hours later is 1.5 and gives 1; one hour earlier is about -0.04 and gives -1, not 0.
    return std::floor(to->timeIntervalSinceDate(from) / 86400.0);
}

// A whole count within a double's exact integers is that integer; only
// beyond them does the conversion through the double's text matter.
constexpr double exactIntegerLimit = 9007199254740992.0;

} // namespace

std::string KLTDateOperation::descriptionWithExpression(const KLTExpression* node) const {
    // Without a date node the text uses letters for the operands, as in "daysBetween(n, m)".
    auto* dateNode = ns::dynamicCast<const KLTDateOperationExpression>(node);
    if (!dateNode) return format("%@(%@, %@)", operatorDescription(), "n", "m");
    return format("%@(%@, %@)", operatorDescription(), dateOperandText(dateNode->leftExpression()),
                  dateOperandText(dateNode->rightExpression()));
}

Ref<Object> KLTDateOperation::expressionValue(const KLTExpression* node, Object* object,
                                              const Dictionary* context) const {
    auto* dateNode = ns::dynamicCast<const KLTDateOperationExpression>(node);
    if (!dateNode) raiseForeignNode(node);
    auto valueOf = [&](KLTExpression* child) {
        return child ? child->expressionValueWithObject(object, context) : nullptr;
    };
    // Both children are evaluated before either is tested, so the right one runs even when the
    // left is nil.
    Ref<Object> left = valueOf(dateNode->leftExpression());
    Ref<Object> right = valueOf(dateNode->rightExpression());
    const DecimalNumberBehaviors* behavior = KLTExpressionDecimalBehavior(context);
    if (!left || !right) return nullptr;
    return evaluate(left.get(), right.get(), behavior, context);
}

KLTExpressionOperand KLTDateOperation::operand(const KLTDateOperationExpression* node, Object* object,
                                             const Dictionary* context) const {
    // The general route has no unboxed form and simply wraps the object; an operation with a
    // cheaper way overrides this.
    return KLTExpressionOperand(expressionValue(node, object, context));
}

Ref<Object> KLTDateOperation::evaluate(Object*, Object*, const DecimalNumberBehaviors*,
                                       const Dictionary*) const {
    // Concrete operations must supply the calculation; the base class only raises.
    raiseNotImplementedForSelector("evaluateUsingLeftValue:rightValue:withBehavior:context:");
}

Class* KLTDateOperation::expressionValueClass() const {
    // The result type depends on the operation, so each concrete one has to name its own.
    raiseNotImplementedForSelector("expressionValueClass");
}

std::string KLTDateDaysBetweenOperation::operatorDescription() const {
    return KLTExpressionLocalizedString("KLTDateDaysBetweenOperation", "daysBetween",
                                        "OperationDescriptions");
}

std::optional<std::string> KLTDateDaysBetweenOperation::toolTip() const {
    return localizedToolTip("returns the number of days between the first and second dates");
}

Class* KLTDateDaysBetweenOperation::expressionValueClass() const {
    return DecimalNumber::classObject();
}

// Repeats the base evaluation without boxing the count, and skips the behaviour lookup because the
// count does not use one. Only the exact class may do so: a subclass with its own evaluate would
// otherwise be ignored.
KLTExpressionOperand KLTDateDaysBetweenOperation::operand(const KLTDateOperationExpression* node, Object* object,
                                                        const Dictionary* context) const {
    // A subclass may evaluate otherwise.
    if (isa() != classObject()) return KLTDateOperation::operand(node, object, context);
    auto valueOf = [&](KLTExpression* child) {
        return child ? child->expressionValueWithObject(object, context) : nullptr;
    };
    Ref<Object> left = valueOf(node->leftExpression());
    Ref<Object> right = valueOf(node->rightExpression());
    if (!left || !right) return {};
    const double days = wholeDaysBetween(left.get(), right.get());
    // Below 2 to the 53rd a whole double converts to long long exactly, so the cast loses nothing.
    // Larger counts, and NaN, which fails the comparison, go through withDouble instead.
    if (std::fabs(days) < exactIntegerLimit)
        return KLTExpressionOperand::withDecimal(DecimalFromLongLong(static_cast<long long>(days)));
    return KLTExpressionOperand(DecimalNumber::withDouble(days));
}

Ref<Object> KLTDateDaysBetweenOperation::evaluate(Object* left, Object* right, const DecimalNumberBehaviors*,
                                                  const Dictionary*) const {
    const double days = wholeDaysBetween(left, right);
    // Uses the same limit as operand, so that both routes give the same number for the same dates.
    // Change the two together.
    if (std::fabs(days) < exactIntegerLimit) return DecimalNumber::withInt(static_cast<long long>(days));
    return DecimalNumber::withDouble(days);
}

std::string KLTDateByAddingDaysOperation::operatorDescription() const {
    return KLTExpressionLocalizedString("KLTDateByAddingDaysOperation", "byAddingDays",
                                        "OperationDescriptions");
}

std::optional<std::string> KLTDateByAddingDaysOperation::toolTip() const {
    return localizedToolTip("returns the the date by adding a number of days to the original date");
}

Class* KLTDateByAddingDaysOperation::expressionValueClass() const {
    return CalendarDate::classObject();
}

Ref<Object> KLTDateByAddingDaysOperation::evaluate(Object* left, Object* right, const DecimalNumberBehaviors*,
                                                   const Dictionary*) const {
    // The date is checked before the day count, so when both operands are of the wrong type the
    // message names the left one.
    Date* date = requireDate(left, "dateByAddingDays:");
    // Numbers and texts both answer intValue; a text gives its leading whole number.
    if (auto* days = ns::dynamicCast<Number>(right)) return KLTDateByAddingDays(date, days->intValue());
    // A text such as "3 days" therefore moves the date by 3.
    if (auto* days = ns::dynamicCast<String>(right)) return KLTDateByAddingDays(date, days->intValue());
    // Anything that is neither a number nor a text ends here; raise does not return, so no value
    // follows it.
    raise(NSInvalidArgumentException, "-[%@ intValue]: unrecognized selector", right->className());
}
