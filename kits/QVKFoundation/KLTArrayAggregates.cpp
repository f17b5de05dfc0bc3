/*
 * Evaluates the aggregate keys for minimum, maximum, sum and average over an array's own elements,
 * and hands other keys to the array's key-value lookup. Minimum and maximum share one scan over a
 * typed comparison; sum and average share one decimal total.
 */
#include "QVKFoundation/KLTArrayAggregates.h"

#include "foundation/time/Date.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// Both sides must be of the same kind, tried as dates, numbers, then strings; a mixed pair such as
// a date and a number raises.
ComparisonResult compareElements(Object* left, Object* right) {
    auto* leftDate = dynamic_cast<Date*>(left);
    auto* rightDate = dynamic_cast<Date*>(right);
    if (leftDate && rightDate) return leftDate->compare(rightDate);
    auto* leftNumber = dynamic_cast<Number*>(left);
    auto* rightNumber = dynamic_cast<Number*>(right);
    if (leftNumber && rightNumber) return leftNumber->compare(rightNumber);
    auto* leftString = dynamic_cast<String*>(left);
    auto* rightString = dynamic_cast<String*>(right);
    if (leftString && rightString) return leftString->compare(rightString->string());
    raise(NSInvalidArgumentException, "cannot compare %@ with %@", left, right);
}

Ref<Object> extreme(Array* array, ComparisonResult better) {
    Ref<Object> best;
    for (const auto& element : *array) {
        // Only a strictly better element replaces the best, so the first of equal ones is kept. An
        // empty array leaves it nil.
        if (!best || compareElements(element.get(), best.get()) == better) best = element;
    }
    return best;
}

// Summed on plain decimals, one number made at the end: an expression's
// aggregate runs once per evaluated record.
Ref<DecimalNumber> sumOf(Array* array) {
    Decimal sum;
    for (const auto& element : *array) {
        // Overflow is the one calculation error that stops the sum; a loss of precision is let
        // through.
        if (DecimalAdd(sum, sum, KLTSumOperand(element.get()), RoundPlain) == CalculationError::Overflow)
            raise(NSDecimalNumberOverflowException, "NSDecimalNumber overflow");
    }
    return DecimalNumber::decimalNumberWithDecimal(sum);
}

} // namespace

// As the key-value sums take their elements.
Decimal KLTSumOperand(Object* element) {
    if (auto* decimal = dynamic_cast<DecimalNumber*>(element)) return decimal->decimalValue();
    if (auto* number = dynamic_cast<Number*>(element)) return DecimalFromNumber(*number);
    // Text that does not parse as a decimal adds zero instead of raising.
    if (auto* string = dynamic_cast<String*>(element))
        return DecimalFromString(string->string()).value_or(Decimal{});
    raise(NSInvalidArgumentException, "cannot add %@ to a sum of numbers", element);
}

Ref<Object> KLTValueForAggregateKey(Array* array, std::string_view key) {
    if (key == "@min.self") return extreme(array, ComparisonResult::Ascending);
    if (key == "@max.self") return extreme(array, ComparisonResult::Descending);
    if (key == "@sum.self") return sumOf(array);
    if (key == "@avg.self") {
        // The sum of no elements is zero, but their average is nil, which also avoids dividing by
        // a count of zero.
        if (array->empty()) return nullptr;
        return sumOf(array)->decimalNumberByDividingBy(DecimalNumber::withUnsigned(array->count()).get());
    }
    return array->valueForKeyPath(key);
}
