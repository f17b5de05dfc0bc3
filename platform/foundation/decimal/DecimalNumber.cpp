/*
 * Wraps a Decimal in an immutable number object and does its arithmetic under a behaviour. The
 * two-operand methods all pass through combine, which checks the operand, picks the behaviour and
 * calls the matching Decimal function; power, shift and rounding do this themselves. Each then
 * hands value and error to resultOf, where the behaviour may raise or supply a replacement. The
 * shared constants are created on first use and live as long as the process. DecimalFromNumber
 * brings other kinds of number into decimal form, which lets compare work on mixed operands.
 */
#include "foundation/decimal/DecimalNumber.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/decimal/DecimalNumberHandler.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <climits>

namespace ns {

NS_DEFINE_CLASS_NAMED(DecimalNumber, "NSDecimalNumber")

void DecimalNumber::describeClass(ClassBuilder<DecimalNumber>& b) {
    using Binary = Ref<DecimalNumber> (DecimalNumber::*)(const DecimalNumber*) const;
    // The arithmetic methods are overloaded, so the cast to Binary selects the form without a
    // behaviour, matching selectors that take one argument.
    NS_METHODS(b, zero, one, notANumber)
        .classMethod("decimalNumberWithString:", &DecimalNumber::decimalNumberWithString)
        .method("decimalNumberByAdding:", static_cast<Binary>(&DecimalNumber::decimalNumberByAdding))
        .method("decimalNumberBySubtracting:",
                static_cast<Binary>(&DecimalNumber::decimalNumberBySubtracting))
        .method("decimalNumberByMultiplyingBy:",
                static_cast<Binary>(&DecimalNumber::decimalNumberByMultiplyingBy))
        .method("decimalNumberByDividingBy:", static_cast<Binary>(&DecimalNumber::decimalNumberByDividingBy));
}

// Delegates so that a default-constructed number also gets its kind and compact form.
DecimalNumber::DecimalNumber() : DecimalNumber(Decimal{}) {}

DecimalNumber::DecimalNumber(const Decimal& value) : value_(value) {
    // Other numbers see a decimal as a floating-point value when they compare.
    kind_ = Kind::Double;
    // Compacts the member, not the argument, so the caller's Decimal stays as it was. With the
    // constructor as the one place that sets value_, factories and operations need no compacting
    // of their own.
    DecimalCompact(value_);
}

Ref<DecimalNumber> DecimalNumber::decimalNumberWithDecimal(const Decimal& value) {
    return make<DecimalNumber>(value);
}

Ref<DecimalNumber> DecimalNumber::decimalNumberWithMantissa(unsigned long long mantissa, short exponent,
                                                             bool isNegative) {
    return make<DecimalNumber>(DecimalWithMantissa(mantissa, exponent, isNegative));
}

Ref<DecimalNumber> DecimalNumber::decimalNumberWithString(std::string_view text) {
    const auto value = DecimalFromString(text);
    // An empty optional becomes nil here, so callers have to check the answer before using it.
    return value ? make<DecimalNumber>(*value) : nullptr;
}

Ref<DecimalNumber> DecimalNumber::withBool(bool value) { return make<DecimalNumber>(DecimalFromLongLong(value)); }
Ref<DecimalNumber> DecimalNumber::withInt(std::int64_t value) {
    return make<DecimalNumber>(DecimalFromLongLong(value));
}
// Kept apart from withInt because values above the signed range would turn negative there:
// 18446744073709551615 would arrive as -1.
Ref<DecimalNumber> DecimalNumber::withUnsigned(std::uint64_t value) {
    return make<DecimalNumber>(DecimalFromUnsignedLongLong(value));
}
// The float is converted as a float. Widened to double first, 0.1f would bring along the digits of
// 0.10000000149011612.
Ref<DecimalNumber> DecimalNumber::withFloat(float value) { return make<DecimalNumber>(DecimalFromFloat(value)); }
Ref<DecimalNumber> DecimalNumber::withDouble(double value) { return make<DecimalNumber>(DecimalFromDouble(value)); }

namespace {
DecimalNumber* sharedNumber(const Decimal& value) {
    // detach gives up the reference without releasing it, so the object is never destroyed and the
    // plain pointers handed out by the accessors stay valid.
    return make<DecimalNumber>(value).detach();  // shared for the whole process
}
}  // namespace

DecimalNumber* DecimalNumber::zero() {
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together; the other shared numbers work the same way.
    static DecimalNumber* number = sharedNumber(Decimal{});
    return number;
}

DecimalNumber* DecimalNumber::one() {
    static DecimalNumber* number = sharedNumber(DecimalFromLongLong(1));
    return number;
}

DecimalNumber* DecimalNumber::notANumber() {
    static DecimalNumber* number = sharedNumber(DecimalNotANumber());
    return number;
}

DecimalNumber* DecimalNumber::maximumDecimalNumber() {
    static DecimalNumber* number = sharedNumber(DecimalMaximum());
    return number;
}

DecimalNumber* DecimalNumber::minimumDecimalNumber() {
    static DecimalNumber* number = sharedNumber(DecimalMinimum());
    return number;
}

const DecimalNumberBehaviors* DecimalNumber::defaultBehavior() {
    return DecimalNumberHandler::defaultDecimalNumberHandler();
}

// The selector stays text until an error needs it: interning it on every
// operation costs more than many of the operations themselves.
Ref<DecimalNumber> DecimalNumber::resultOf(const char* selector, CalculationError error, const Decimal& value,
                                           const DecimalNumber* other, const DecimalNumberBehaviors& behavior) const {
    // The behaviour is consulted only on an error. It can raise, in which case nothing is
    // returned, or answer a number that replaces the result. `other` is null for power, shift and
    // rounding, so a behaviour must be ready for a missing right operand.
    if (error != CalculationError::NoError) {
        // Decimal numbers are immutable, so handing the operands out unprotected is safe.
        Ref<DecimalNumber> replacement = behavior.exceptionDuringOperation(
            SEL(selector), error, const_cast<DecimalNumber*>(this), const_cast<DecimalNumber*>(other));
        if (replacement) return replacement;
    }
    // Also reached after an error the behaviour let pass; the value is then what the operation
    // left, such as not-a-number after an overflow.
    return make<DecimalNumber>(value);
}

Ref<DecimalNumber> DecimalNumber::combine(const char* selector, const DecimalNumber* other,
                                          const DecimalNumberBehaviors* behavior, Operation operation) const {
    // Relies on raise not returning, since `other` is dereferenced below. The check comes before
    // the behaviour is chosen, so a behaviour cannot intercept a nil operand.
    if (!other) raise(NSInvalidArgumentException, "*** -[NSDecimalNumber %s]: nil argument", selector);
    const DecimalNumberBehaviors& rules = behavior ? *behavior : *defaultBehavior();
    // The result goes into a fresh local, so neither operand changes, even when `other` is this
    // same number.
    Decimal value;
    const CalculationError error = operation(value, value_, other->value_, rules.roundingMode(), rules.scale());
    return resultOf(selector, error, value, other, rules);
}

Ref<DecimalNumber> DecimalNumber::decimalNumberByAdding(const DecimalNumber* other) const {
    return decimalNumberByAdding(other, nullptr);
}
Ref<DecimalNumber> DecimalNumber::decimalNumberByAdding(const DecimalNumber* other,
                                                        const DecimalNumberBehaviors* behavior) const {
    // The selector names the form with a behaviour, so errors show that name even when the short
    // form was called.
    return combine("decimalNumberByAdding:withBehavior:", other, behavior, &DecimalAdd);
}

Ref<DecimalNumber> DecimalNumber::decimalNumberBySubtracting(const DecimalNumber* other) const {
    return decimalNumberBySubtracting(other, nullptr);
}
Ref<DecimalNumber> DecimalNumber::decimalNumberBySubtracting(const DecimalNumber* other,
                                                             const DecimalNumberBehaviors* behavior) const {
    return combine("decimalNumberBySubtracting:withBehavior:", other, behavior, &DecimalSubtract);
}

Ref<DecimalNumber> DecimalNumber::decimalNumberByMultiplyingBy(const DecimalNumber* other) const {
    return decimalNumberByMultiplyingBy(other, nullptr);
}
Ref<DecimalNumber> DecimalNumber::decimalNumberByMultiplyingBy(const DecimalNumber* other,
                                                               const DecimalNumberBehaviors* behavior) const {
    return combine("decimalNumberByMultiplyingBy:withBehavior:", other, behavior, &DecimalMultiply);
}

Ref<DecimalNumber> DecimalNumber::decimalNumberByDividingBy(const DecimalNumber* other) const {
    return decimalNumberByDividingBy(other, nullptr);
}
Ref<DecimalNumber> DecimalNumber::decimalNumberByDividingBy(const DecimalNumber* other,
                                                            const DecimalNumberBehaviors* behavior) const {
    // A zero divisor comes back from DecimalDivide as an error code, so the behaviour decides
    // whether it raises.
    return combine("decimalNumberByDividingBy:withBehavior:", other, behavior, &DecimalDivide);
}

Ref<DecimalNumber> DecimalNumber::decimalNumberByRaisingToPower(unsigned long long power) const {
    return decimalNumberByRaisingToPower(power, nullptr);
}
Ref<DecimalNumber> DecimalNumber::decimalNumberByRaisingToPower(unsigned long long power,
                                                                const DecimalNumberBehaviors* behavior) const {
    const DecimalNumberBehaviors& rules = behavior ? *behavior : *defaultBehavior();
    Decimal value;
    // The exponent is a plain integer, not a DecimalNumber, so this cannot use combine and passes
    // no right operand to resultOf.
    const CalculationError error = DecimalPower(value, value_, power, rules.roundingMode(), rules.scale());
    return resultOf("decimalNumberByRaisingToPower:withBehavior:", error, value, nullptr, rules);
}

Ref<DecimalNumber> DecimalNumber::decimalNumberByMultiplyingByPowerOf10(short power) const {
    return decimalNumberByMultiplyingByPowerOf10(power, nullptr);
}
Ref<DecimalNumber> DecimalNumber::decimalNumberByMultiplyingByPowerOf10(short power,
                                                                        const DecimalNumberBehaviors* behavior) const {
    const DecimalNumberBehaviors& rules = behavior ? *behavior : *defaultBehavior();
    Decimal value;
    // The shift takes no scale, which is why a second step applies it: 1.25 shifted by 1 is 12.5,
    // and scale 0 with RoundPlain then gives 13.
    CalculationError error = DecimalMultiplyByPowerOf10(value, value_, power, rules.roundingMode());
    // Shifting is exact within the range, so rounding to the scale afterwards rounds only once.
    const CalculationError scaled = DecimalRound(value, value, rules.scale(), rules.roundingMode());
    // The shift's error wins; the rounding's error is reported only when the shift had none.
    if (error == CalculationError::NoError) error = scaled;
    return resultOf("decimalNumberByMultiplyingByPowerOf10:withBehavior:", error, value, nullptr, rules);
}

Ref<DecimalNumber> DecimalNumber::decimalNumberByRoundingAccordingToBehavior(
    const DecimalNumberBehaviors* behavior) const {
    const DecimalNumberBehaviors& rules = behavior ? *behavior : *defaultBehavior();
    Decimal value;
    // DecimalRound takes the scale before the mode, the reverse of the order used by the
    // two-operand functions and DecimalPower.
    const CalculationError error = DecimalRound(value, value_, rules.scale(), rules.roundingMode());
    return resultOf("decimalNumberByRoundingAccordingToBehavior:", error, value, nullptr, rules);
}

// A zero mantissa means zero whatever the exponent; not-a-number reads as false.
bool DecimalNumber::boolValue() const { return !value_.isNaN && value_.mantissa != 0; }

int DecimalNumber::intValue() const {
    // Clamped rather than cast directly, so 3000000000 gives 2147483647 and not a wrapped negative
    // number.
    return static_cast<int>(std::clamp<long long>(longLongValue(), INT_MIN, INT_MAX));
}

unsigned DecimalNumber::unsignedIntValue() const {
    return static_cast<unsigned>(std::min<unsigned long long>(unsignedLongLongValue(), UINT_MAX));
}

long long DecimalNumber::longLongValue() const { return DecimalToLongLong(value_); }

unsigned long long DecimalNumber::unsignedLongLongValue() const { return DecimalToUnsignedLongLong(value_); }

double DecimalNumber::doubleValue() const { return DecimalToDouble(value_); }

std::string DecimalNumber::stringValue() const { return DecimalString(value_); }

ComparisonResult DecimalNumber::compare(const Number* other) const {
    // Any number, negative ones and not-a-number included, sorts after nil.
    if (!other) return ComparisonResult::Descending;
    // Converting the other side to decimal makes 0.1 as a decimal equal to 0.1 as a double, as the
    // double is read by its shortest text.
    return DecimalCompare(value_, DecimalFromNumber(*other));
}

Decimal DecimalFromNumber(const Number& number) {
    // Has to come before the switch: a DecimalNumber reports Kind::Double, and the trip through
    // doubleValue would cut its 38 digits to about 17.
    if (auto* decimal = ns::dynamicCast<const DecimalNumber>(&number)) return decimal->decimalValue();
    switch (number.kind()) {
        case Number::Kind::Unsigned: return DecimalFromUnsignedLongLong(number.unsignedLongLongValue());
        case Number::Kind::Float: return DecimalFromFloat(number.floatValue());
        case Number::Kind::Double: return DecimalFromDouble(number.doubleValue());
        case Number::Kind::Bool:
        // Bool and Signed leave the switch for the signed conversion below, where a bool counts as
        // 0 or 1.
        case Number::Kind::Signed: break;
    }
    return DecimalFromLongLong(number.longLongValue());
}

}  // namespace ns
