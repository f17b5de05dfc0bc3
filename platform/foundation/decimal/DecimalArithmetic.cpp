#include "foundation/decimal/Decimal.h"
#include "foundation/decimal/DecimalExact.h"

namespace ns {

using namespace decimal_detail;

namespace {

Decimal negated(Decimal number) {
    if (number.mantissa != 0) number.isNegative = !number.isNegative;
    return number;
}

// The exact sum of two valid, finite operands. When the exponents lie more
// than 38 apart, the smaller operand only touches digits below the ones that
// are kept: it is cut to the positions just under the larger operand's digits,
// and whatever is cut off goes into the sticky flag.
ExactDecimal exactSum(const Decimal& left, const Decimal& right) {
    if (left.mantissa == 0) return exactOf(right);
    if (right.mantissa == 0) return exactOf(left);
    const bool leftIsCoarser = left.exponent >= right.exponent;
    const Decimal& a = leftIsCoarser ? left : right;
    const Decimal& b = leftIsCoarser ? right : left;
    const int difference = a.exponent - b.exponent;

    UInt256 larger;
    UInt128 smaller = b.mantissa;
    bool sticky = false;
    int exponent = b.exponent;
    if (difference <= DecimalMaxDigits) {
        larger = multiplyByPowerOfTen(UInt256(a.mantissa), difference);
    } else {
        constexpr int shift = DecimalMaxDigits + 1;
        larger = multiplyByPowerOfTen(UInt256(a.mantissa), shift);
        exponent = a.exponent - shift;
        const int cut = difference - shift;
        if (cut > DecimalMaxDigits) {
            sticky = true;
            smaller = 0;
        } else if (cut > 0) {
            const UInt128 divisor = powerOfTen(cut).low128();
            sticky = smaller % divisor != 0;
            smaller /= divisor;
        }
    }

    if (a.isNegative == b.isNegative) return ExactDecimal{add(larger, UInt256(smaller)), exponent, a.isNegative, sticky};
    const int order = compare(larger, UInt256(smaller));
    if (order == 0 && !sticky) return ExactDecimal{};
    if (order > 0) {
        // larger - (smaller + f) = (larger - smaller - 1) + (1 - f), and 1 - f
        // is again strictly between 0 and 1.
        UInt256 magnitude = subtract(larger, UInt256(smaller));
        if (sticky) magnitude = subtract(magnitude, UInt256(1));
        return ExactDecimal{magnitude, exponent, a.isNegative, sticky};
    }
    // Only reached when nothing was cut: after a cut the shifted operand is the larger.
    return ExactDecimal{subtract(UInt256(smaller), larger), exponent, b.isNegative, false};
}

// A not-a-number operand makes the result not a number, without an error.
bool eitherIsNotANumber(Decimal& result, const Decimal& a, const Decimal& b) {
    if (!a.isNaN && !b.isNaN) return false;
    result = DecimalNotANumber();
    return true;
}

}  // namespace

CalculationError DecimalAdd(Decimal& result, const Decimal& left, const Decimal& right, RoundingMode mode,
                            int scale) {
    const Decimal a = validOperand(left);
    const Decimal b = validOperand(right);
    if (eitherIsNotANumber(result, a, b)) return CalculationError::NoError;
    return roundExact(result, exactSum(a, b), mode, scale);
}

CalculationError DecimalSubtract(Decimal& result, const Decimal& left, const Decimal& right, RoundingMode mode,
                                 int scale) {
    return DecimalAdd(result, left, negated(right), mode, scale);
}

CalculationError DecimalMultiply(Decimal& result, const Decimal& left, const Decimal& right, RoundingMode mode,
                                 int scale) {
    const Decimal a = validOperand(left);
    const Decimal b = validOperand(right);
    if (eitherIsNotANumber(result, a, b)) return CalculationError::NoError;
    const ExactDecimal product{multiply(a.mantissa, b.mantissa), a.exponent + b.exponent,
                               a.isNegative != b.isNegative, false};
    return roundExact(result, product, mode, scale);
}

CalculationError DecimalDivide(Decimal& result, const Decimal& left, const Decimal& right, RoundingMode mode,
                               int scale) {
    const Decimal a = validOperand(left);
    const Decimal b = validOperand(right);
    if (eitherIsNotANumber(result, a, b)) return CalculationError::NoError;
    if (b.mantissa == 0) {
        result = DecimalNotANumber();
        return CalculationError::DivideByZero;
    }
    // Scale the dividend so that the quotient has at least 39 digits: with the
    // remainder as sticky flag, that is enough to round correctly at any place.
    const int shift = DecimalMaxDigits + 1 + digitCount(UInt256(b.mantissa)) - digitCount(UInt256(a.mantissa));
    UInt256 quotient = multiplyByPowerOfTen(UInt256(a.mantissa), shift);
    const UInt128 remainder = divide(quotient, b.mantissa);
    const ExactDecimal exact{quotient, a.exponent - b.exponent - shift, a.isNegative != b.isNegative,
                             remainder != 0};
    return roundExact(result, exact, mode, scale);
}

CalculationError DecimalPower(Decimal& result, const Decimal& number, std::uint64_t power, RoundingMode mode,
                              int scale) {
    Decimal base = validOperand(number);
    if (base.isNaN) {
        result = DecimalNotANumber();
        return CalculationError::NoError;
    }
    Decimal product = DecimalFromLongLong(1);
    CalculationError error = CalculationError::NoError;
    // A step that overflows or underflows decides the result: every later
    // step only multiplies it by factors of the same kind.
    const auto step = [&](Decimal& into, const Decimal& factor) {
        const CalculationError stepError = DecimalMultiply(into, into, factor, mode);
        if (stepError != CalculationError::NoError) error = stepError;
        return stepError == CalculationError::Overflow || stepError == CalculationError::Underflow;
    };
    while (power != 0) {
        if ((power & 1) != 0 && step(product, base)) {
            result = product;
            return error;
        }
        power >>= 1;
        if (power != 0 && step(base, base)) {
            result = base;
            return error;
        }
    }
    // The behaviour's scale applies once, to the final product.
    const CalculationError scaled = DecimalRound(result, product, scale, mode);
    return scaled != CalculationError::NoError ? scaled : error;
}

CalculationError DecimalMultiplyByPowerOf10(Decimal& result, const Decimal& number, int power, RoundingMode mode) {
    const Decimal a = validOperand(number);
    if (a.isNaN) {
        result = a;
        return CalculationError::NoError;
    }
    const ExactDecimal shifted{UInt256(a.mantissa), clampExponent(static_cast<long long>(a.exponent) + power),
                               a.isNegative, false};
    return roundExact(result, shifted, mode, DecimalNoScale);
}

CalculationError DecimalRound(Decimal& result, const Decimal& number, int scale, RoundingMode mode) {
    const Decimal a = validOperand(number);
    if (a.isNaN || scale == DecimalNoScale) {
        result = a;
        return CalculationError::NoError;
    }
    return roundExact(result, exactOf(a), mode, scale);
}

}  // namespace ns
