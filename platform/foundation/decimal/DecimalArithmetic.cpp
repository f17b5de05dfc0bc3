#include "foundation/decimal/Decimal.h"
#include "foundation/decimal/DecimalExact.h"

#include <bit>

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

// Everyday values have mantissas of at most 19 digits. When both operands
// have such mantissas and the exact result needs neither rounding to 38
// digits nor to the scale, it is computed here in 64 bits where it fits,
// else in 128, and only its trailing zeros are dropped, which is what the general path would give after
// all its 256-bit work. Each answers false when the general path must decide.
constexpr std::uint64_t tenToThe19 = 10'000'000'000'000'000'000ull;
constexpr UInt128 tenToThe38 = UInt128(tenToThe19) * tenToThe19;

bool isShortOperand(const Decimal& number) {
    return !number.isNaN && (number.mantissa >> 64) == 0 && number.exponent >= DecimalMinExponent &&
           number.exponent <= DecimalMaxExponent;
}

// x / 10 when x is a multiple of 10, else a value above (2^64 - 1) / 10: x times
// the inverse of 5 (modulo 2^64) is 2 (x / 10) exactly for multiples of 10, and
// rotating it right by one bit gives the quotient, or for any other x a value
// out of that range. One multiplication, where the compiler would otherwise use
// a division instruction, which costs ten times as much.
constexpr std::uint64_t tenthIfWhole(std::uint64_t x) { return std::rotr(x * 0xCCCC'CCCC'CCCC'CCCDull, 1); }
constexpr std::uint64_t largestTenth = 0x1999'9999'9999'9999ull;  // (2^64 - 1) / 10
static_assert(tenthIfWhole(0) == 0 && tenthIfWhole(10) == 1 && tenthIfWhole(18'446'744'073'709'551'610ull) == largestTenth &&
              tenthIfWhole(5) > largestTenth && tenthIfWhole(15) > largestTenth &&
              tenthIfWhole(18'446'744'073'709'551'615ull) > largestTenth);

// The exact result mantissa x 10^exponent (exponent within the range, the
// mantissa below 10^38), compacted into `result` when the scale keeps it whole.
bool storeExact(Decimal& result, UInt128 mantissa, int exponent, bool isNegative, int scale) {
    if (mantissa == 0) {
        result = Decimal{};
        return true;
    }
    if (scale != DecimalNoScale && exponent < -clampExponent(scale)) return false;
    while (exponent < DecimalMaxExponent && (mantissa >> 64) == 0 &&
           tenthIfWhole(static_cast<std::uint64_t>(mantissa)) <= largestTenth) {
        mantissa = tenthIfWhole(static_cast<std::uint64_t>(mantissa));
        ++exponent;
    }
    while (exponent < DecimalMaxExponent && (mantissa >> 64) != 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    result = Decimal{mantissa, exponent, isNegative, false};
    return true;
}

// storeExact for a mantissa that fits in 64 bits, where dropping a zero is a multiplication.
[[gnu::always_inline]] inline bool storeExact64(Decimal& result, std::uint64_t mantissa, int exponent, bool isNegative,
                                                int scale) {
    if (mantissa == 0) {
        result = Decimal{};
        return true;
    }
    if (scale != DecimalNoScale && exponent < -clampExponent(scale)) return false;
    for (std::uint64_t tenth = tenthIfWhole(mantissa); exponent < DecimalMaxExponent && tenth <= largestTenth;
         tenth = tenthIfWhole(mantissa)) {
        mantissa = tenth;
        ++exponent;
    }
    result = Decimal{mantissa, exponent, isNegative, false};
    return true;
}

// The short sum in 128 bits, for operands whose aligned sum leaves 64 bits; out
// of line, so that the 64-bit case needs no large stack frame.
[[gnu::noinline]] bool wideShortSum(Decimal& result, const Decimal& a, const Decimal& b, int difference, int scale) {
    // Below 2^64 x 10^19 < 2^128, and the sum of two such values stays below 2^129 / 2: no overflow.
    // One 64 x 64-bit multiplication: both factors fit in 64 bits.
    const UInt128 larger =
        difference > 19 ? 0 : UInt128(static_cast<std::uint64_t>(a.mantissa)) * powerOfTen(difference).limb[0];
    const UInt128 smaller = b.mantissa;
    if (a.isNegative == b.isNegative) {
        const UInt128 sum = larger + smaller;
        if (sum >= tenToThe38) return false;
        return storeExact(result, sum, b.exponent, a.isNegative, scale);
    }
    if (larger >= smaller) return storeExact(result, larger - smaller, b.exponent, a.isNegative, scale);
    return storeExact(result, smaller - larger, b.exponent, b.isNegative, scale);
}

bool shortSum(Decimal& result, const Decimal& left, const Decimal& right, int scale) {
    if (!isShortOperand(left) || !isShortOperand(right)) return false;
    const bool leftIsCoarser = left.exponent >= right.exponent;
    const Decimal& a = leftIsCoarser ? left : right;
    const Decimal& b = leftIsCoarser ? right : left;
    const int difference = a.exponent - b.exponent;
    if (difference > 19 && a.mantissa != 0) return false;
    // Most sums of everyday values stay within 64 bits.
    std::uint64_t aligned = 0;
    if (difference <= 19 &&
        !__builtin_mul_overflow(static_cast<std::uint64_t>(a.mantissa), powerOfTen(difference).limb[0], &aligned)) {
        const auto small = static_cast<std::uint64_t>(b.mantissa);
        std::uint64_t sum = 0;
        if (a.isNegative != b.isNegative) {
            if (aligned >= small) return storeExact64(result, aligned - small, b.exponent, a.isNegative, scale);
            return storeExact64(result, small - aligned, b.exponent, b.isNegative, scale);
        }
        if (!__builtin_add_overflow(aligned, small, &sum))
            return storeExact64(result, sum, b.exponent, a.isNegative, scale);
    }
    return wideShortSum(result, a, b, difference, scale);
}

bool shortProduct(Decimal& result, const Decimal& a, const Decimal& b, int scale) {
    if (!isShortOperand(a) || !isShortOperand(b)) return false;
    std::uint64_t small = 0;
    if (!__builtin_mul_overflow(static_cast<std::uint64_t>(a.mantissa), static_cast<std::uint64_t>(b.mantissa), &small)) {
        const int exponent = a.exponent + b.exponent;
        if (small != 0 && (exponent < DecimalMinExponent || exponent > DecimalMaxExponent)) return false;
        return storeExact64(result, small, exponent, a.isNegative != b.isNegative, scale);
    }
    const UInt128 product = UInt128(static_cast<std::uint64_t>(a.mantissa)) * static_cast<std::uint64_t>(b.mantissa);
    const int exponent = a.exponent + b.exponent;
    if (product != 0 && (product >= tenToThe38 || exponent < DecimalMinExponent || exponent > DecimalMaxExponent))
        return false;
    return storeExact(result, product, exponent, a.isNegative != b.isNegative, scale);
}

// Only quotients without remainder: dividing by 10^k (a mantissa of 1) is then
// just a shift of the exponent.
bool shortQuotient(Decimal& result, const Decimal& a, const Decimal& b, int scale) {
    if (!isShortOperand(a) || !isShortOperand(b) || b.mantissa == 0) return false;
    const std::uint64_t dividend = static_cast<std::uint64_t>(a.mantissa);
    const std::uint64_t divisor = static_cast<std::uint64_t>(b.mantissa);
    // A divisor of 1 x 10^k needs no division instruction at all.
    if (divisor != 1 && dividend % divisor != 0) return false;
    const int exponent = a.exponent - b.exponent;
    if (dividend != 0 && (exponent < DecimalMinExponent || exponent > DecimalMaxExponent)) return false;
    return storeExact64(result, divisor == 1 ? dividend : dividend / divisor, exponent, a.isNegative != b.isNegative,
                        scale);
}

// A not-a-number operand makes the result not a number, without an error.
bool eitherIsNotANumber(Decimal& result, const Decimal& a, const Decimal& b) {
    if (!a.isNaN && !b.isNaN) return false;
    result = DecimalNotANumber();
    return true;
}

// The general paths, kept out of line so that the short ones above need no large stack frame.
[[gnu::noinline]] CalculationError generalSum(Decimal& result, const Decimal& left, const Decimal& right,
                                              RoundingMode mode, int scale) {
    const Decimal a = validOperand(left);
    const Decimal b = validOperand(right);
    if (eitherIsNotANumber(result, a, b)) return CalculationError::NoError;
    return roundExact(result, exactSum(a, b), mode, scale);
}

[[gnu::noinline]] CalculationError generalProduct(Decimal& result, const Decimal& left, const Decimal& right,
                                                  RoundingMode mode, int scale) {
    const Decimal a = validOperand(left);
    const Decimal b = validOperand(right);
    if (eitherIsNotANumber(result, a, b)) return CalculationError::NoError;
    const ExactDecimal product{multiply(a.mantissa, b.mantissa), a.exponent + b.exponent,
                               a.isNegative != b.isNegative, false};
    return roundExact(result, product, mode, scale);
}

[[gnu::noinline]] CalculationError generalQuotient(Decimal& result, const Decimal& left, const Decimal& right,
                                                   RoundingMode mode, int scale) {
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

}  // namespace

CalculationError DecimalAdd(Decimal& result, const Decimal& left, const Decimal& right, RoundingMode mode,
                            int scale) {
    if (shortSum(result, left, right, scale)) return CalculationError::NoError;
    return generalSum(result, left, right, mode, scale);
}

CalculationError DecimalSubtract(Decimal& result, const Decimal& left, const Decimal& right, RoundingMode mode,
                                 int scale) {
    return DecimalAdd(result, left, negated(right), mode, scale);
}

CalculationError DecimalMultiply(Decimal& result, const Decimal& left, const Decimal& right, RoundingMode mode,
                                 int scale) {
    if (shortProduct(result, left, right, scale)) return CalculationError::NoError;
    return generalProduct(result, left, right, mode, scale);
}

CalculationError DecimalDivide(Decimal& result, const Decimal& left, const Decimal& right, RoundingMode mode,
                               int scale) {
    if (shortQuotient(result, left, right, scale)) return CalculationError::NoError;
    return generalQuotient(result, left, right, mode, scale);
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
