#include "foundation/decimal/Decimal.h"

#include "foundation/decimal/DecimalExact.h"
#include "foundation/text/String.h"

#include <algorithm>

namespace ns {

using namespace decimal_detail;

Decimal DecimalWithMantissa(DecimalMantissa mantissa, int exponent, bool isNegative) {
    Decimal result;
    roundExact(result, ExactDecimal{UInt256(mantissa), clampExponent(exponent), isNegative, false}, RoundPlain,
               DecimalNoScale);
    return result;
}

namespace {

// A 64-bit integer always fits in 38 digits: compacting only drops its trailing zeros.
Decimal fromMagnitude(unsigned long long magnitude, bool isNegative) {
    if (magnitude == 0) return Decimal{};
    int exponent = 0;
    while (magnitude % 10 == 0) {
        magnitude /= 10;
        ++exponent;
    }
    return Decimal{magnitude, exponent, isNegative, false};
}

}  // namespace

Decimal DecimalFromLongLong(long long value) {
    // The magnitude through unsigned arithmetic, so the most negative value has one too.
    const unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return fromMagnitude(magnitude, value < 0);
}

Decimal DecimalFromUnsignedLongLong(unsigned long long value) { return fromMagnitude(value, false); }

Decimal DecimalNotANumber() {
    Decimal nan;
    nan.isNaN = true;
    return nan;
}

Decimal DecimalMaximum() {
    return Decimal{powerOfTen(DecimalMaxDigits).low128() - 1, DecimalMaxExponent, false, false};
}

Decimal DecimalMinimum() {
    Decimal minimum = DecimalMaximum();
    minimum.isNegative = true;
    return minimum;
}

bool DecimalIsNotANumber(const Decimal& number) { return number.isNaN; }

void DecimalCompact(Decimal& number) {
    if (number.isNaN) return;
    // Results of the arithmetic arrive compact; recognising them is far
    // cheaper than rebuilding them, and every decimal number compacts its value.
    constexpr DecimalMantissa limit = [] {
        DecimalMantissa power = 1;
        for (int i = 0; i < DecimalMaxDigits; ++i) power *= 10;
        return power;
    }();
    const bool exponentInRange = number.exponent >= DecimalMinExponent && number.exponent <= DecimalMaxExponent;
    // A 64-bit remainder is a multiplication; a 128-bit one is a library call.
    const bool endsInZero = (number.mantissa >> 64) == 0 ? static_cast<std::uint64_t>(number.mantissa) % 10 == 0
                                                         : number.mantissa % 10 == 0;
    if (number.mantissa == 0 ? (number.exponent == 0 && !number.isNegative)
                             : (number.mantissa < limit && !endsInZero && exponentInRange))
        return;
    number = DecimalWithMantissa(number.mantissa, number.exponent, number.isNegative);
}

namespace {

int compareMagnitudes(const Decimal& left, const Decimal& right) {
    const int leftDigits = digitCount(UInt256(left.mantissa));
    const int rightDigits = digitCount(UInt256(right.mantissa));
    const int leftMagnitude = left.exponent + leftDigits;
    const int rightMagnitude = right.exponent + rightDigits;
    if (leftMagnitude != rightMagnitude) return leftMagnitude < rightMagnitude ? -1 : 1;
    // Same leading position: the exponents differ by fewer than 38, so both
    // mantissas align within 76 digits.
    const int commonExponent = std::min(left.exponent, right.exponent);
    return compare(multiplyByPowerOfTen(UInt256(left.mantissa), left.exponent - commonExponent),
                   multiplyByPowerOfTen(UInt256(right.mantissa), right.exponent - commonExponent));
}

int signOf(const Decimal& number) {
    if (number.mantissa == 0) return 0;
    return number.isNegative ? -1 : 1;
}

}  // namespace

ComparisonResult DecimalCompare(const Decimal& leftOperand, const Decimal& rightOperand) {
    const Decimal left = validOperand(leftOperand);
    const Decimal right = validOperand(rightOperand);
    int order = 0;
    if (left.isNaN || right.isNaN) {
        order = left.isNaN == right.isNaN ? 0 : (left.isNaN ? -1 : 1);
    } else {
        const int leftSign = signOf(left);
        const int rightSign = signOf(right);
        if (leftSign != rightSign) order = leftSign < rightSign ? -1 : 1;
        else order = leftSign * compareMagnitudes(left, right);
    }
    return order < 0 ? ComparisonResult::Ascending : order > 0 ? ComparisonResult::Descending : ComparisonResult::Same;
}

}  // namespace ns
