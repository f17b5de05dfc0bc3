/*
 * Computes minimum, maximum, sum and mean over an array's own elements. Four exact keys are
 * handled here and any other key goes to the array's ordinary key path lookup. Minimum and maximum
 * share one scan, and the mean is built on the sum, so both convert elements by the same rule.
 */
#include "QVKFoundation/Array+KLTAggregates.h"

#include "foundation/runtime/Category.h"
#include "foundation/time/Date.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// Both sides must be of one kind: a number against a string raises, even when the string reads as
// a number.
ComparisonResult compareElements(Object* left, Object* right) {
    auto* leftDate = ns::dynamicCast<Date>(left);
    auto* rightDate = ns::dynamicCast<Date>(right);
    if (leftDate && rightDate) return leftDate->compare(rightDate);
    auto* leftNumber = ns::dynamicCast<Number>(left);
    auto* rightNumber = ns::dynamicCast<Number>(right);
    if (leftNumber && rightNumber) return leftNumber->compare(rightNumber);
    auto* leftString = ns::dynamicCast<String>(left);
    auto* rightString = ns::dynamicCast<String>(right);
    if (leftString && rightString) return leftString->compare(rightString->string());
    raise(NSInvalidArgumentException, "cannot compare %@ with %@", left, right);
}

Ref<Object> extreme(Array* array, ComparisonResult better) {
    Ref<Object> best;
    for (const auto& element : *array) {
        // The first element is taken uncompared, so a single element of any kind is answered as it
        // is. Only a strictly better one replaces it: among equals the earliest stays, and an
        // empty array gives nil.
        if (!best || compareElements(element.get(), best.get()) == better) best = element;
    }
    return best;
}

// Summed on plain decimals, one number made at the end: an expression's
// aggregate runs once per evaluated record.
Ref<DecimalNumber> sumOf(Array* array) {
    Decimal sum;
    for (const auto& element : *array) {
        // Only an overflow stops the sum; any other outcome of the addition is accepted.
        if (DecimalAdd(sum, sum, KLTSumOperand(element.get()), RoundPlain) == CalculationError::Overflow)
            raise(NSDecimalNumberOverflowException, "NSDecimalNumber overflow");
    }
    return DecimalNumber::decimalNumberWithDecimal(sum);
}

} // namespace

// As the key-value sums take their elements.
Decimal KLTSumOperand(Object* element) {
    // Tried before Number so that a decimal number hands over its own value without a conversion.
    if (auto* decimal = ns::dynamicCast<DecimalNumber>(element)) return decimal->decimalValue();
    if (auto* number = ns::dynamicCast<Number>(element)) return DecimalFromNumber(*number);
    if (auto* string = ns::dynamicCast<String>(element))
        return DecimalFromString(string->string()).value_or(Decimal{});
    raise(NSInvalidArgumentException, "cannot add %@ to a sum of numbers", element);
}

Ref<Object> KLTValueForAggregateKey(Array* array, const std::string& key) {
    if (key == "@min.self") return extreme(array, ComparisonResult::Ascending);
    if (key == "@max.self") return extreme(array, ComparisonResult::Descending);
    if (key == "@sum.self") return sumOf(array);
    if (key == "@avg.self") {
        // Avoids dividing by a count of zero. Otherwise every element counts in the divisor, even
        // text added as zero: "2", "x" and 4 sum to 6 and average 2.
        if (array->empty()) return nullptr;
        return sumOf(array)->decimalNumberByDividingBy(DecimalNumber::withUnsigned(array->count()).get());
    }
    return array->valueForKeyPath(key);
}

NS_DEFINE_CATEGORY(KLTRegisterArrayAggregates) { Category<Array>().method("valueForAggregateKey:", &KLTValueForAggregateKey); }
