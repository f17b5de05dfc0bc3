/*
 * Rounds the exact result of a decimal operation into a Decimal and reports what was lost.
 * roundExact is the entry: short exact values take a 64-bit path, the others go through
 * dropDigits, which asks roundsAwayFromZero whether to add one. The 38-digit rounding comes first
 * and decides the error; a coarser scale then rounds the same exact digits afresh. Last, the
 * exponent is brought into range and trailing zeros are removed. No state is kept between calls.
 */
#include "foundation/decimal/DecimalExact.h"

#include <algorithm>

namespace ns::decimal_detail {

namespace {

// `kept` already includes the one added when rounding away from zero; `inexact` says whether
// something nonzero was dropped, even if `kept` did not change.
struct RoundedDigits {
    UInt256 kept;
    bool inexact = false;
};

bool roundsAwayFromZero(RoundingMode mode, bool isNegative, int firstDropped, bool restNonZero,
                        bool keptIsOdd) {
    const bool inexact = firstDropped != 0 || restNonZero;
    const bool aboveHalf = firstDropped > 5 || (firstDropped == 5 && restNonZero);
    const bool exactlyHalf = firstDropped == 5 && !restNonZero;
    switch (mode) {
        // RoundDown goes toward minus infinity and RoundUp toward plus infinity, so each enlarges
        // only one sign: -1.21 to one place is -1.3 with RoundDown and -1.2 with RoundUp.
        case RoundDown: return isNegative && inexact;
        case RoundUp: return !isNegative && inexact;
        case RoundBankers: return aboveHalf || (exactlyHalf && keptIsOdd);
        case RoundPlain:
        default: return aboveHalf || exactlyHalf;
    }
}

// Drops the lowest `places` (>= 0) digits and rounds what is kept. The digits
// stay below 10^77, so when more than 77 places go, the first dropped digit is 0.
RoundedDigits dropDigits(const ExactDecimal& exact, int places, RoundingMode mode) {
    RoundedDigits rounded{exact.digits};
    int firstDropped = 0;
    bool restNonZero = exact.sticky;
    if (places > MaxPowerOfTen) {
        restNonZero = restNonZero || !rounded.kept.isZero();
        rounded.kept = UInt256();
    } else if (places > 0) {
        for (int below = places - 1; below > 0;) {
            const int step = std::min(below, 19);
            // The division stands before the || so that it runs even once restNonZero is true;
            // swapped, it would be skipped. A step takes at most 19 digits because 10^19 is the
            // largest power of ten one 64-bit limb holds. For 12345 with three places, this leaves
            // 123 and a nonzero rest, then the division by ten leaves 12 with 3 as the first
            // dropped digit.
            restNonZero = divideSmall(rounded.kept, powerOfTen(step).limb[0]) != 0 || restNonZero;
            below -= step;
        }
        firstDropped = static_cast<int>(divideSmall(rounded.kept, 10));
    }
    rounded.inexact = firstDropped != 0 || restNonZero;
    if (roundsAwayFromZero(mode, exact.isNegative, firstDropped, restNonZero, rounded.kept.isOdd())) {
        rounded.kept = add(rounded.kept, UInt256(1));
    }
    return rounded;
}

// Most mantissas fit 64 bits, where dividing by ten is a multiplication
// instead of a call into the 128-bit division routine.
bool endsInZero(UInt128 mantissa) {
    if ((mantissa >> 64) == 0) return static_cast<std::uint64_t>(mantissa) % 10 == 0;
    return static_cast<std::uint64_t>(mantissa % 10) == 0;
}

UInt128 tenth(UInt128 mantissa) {
    if ((mantissa >> 64) == 0) return static_cast<std::uint64_t>(mantissa) / 10;
    return mantissa / 10;
}

constexpr UInt128 tenToThe37 = UInt128(10'000'000'000'000'000'000ull) * 1'000'000'000'000'000'000ull;

}  // namespace

int clampExponent(long long exponent) {
    return static_cast<int>(std::clamp<long long>(exponent, -ExponentClamp, ExponentClamp));
}

CalculationError roundExact(Decimal& result, const ExactDecimal& exact, RoundingMode mode, int scale) {
    if (exact.digits.isZero() && !exact.sticky) {
        result = Decimal{};
        return CalculationError::NoError;
    }
    // Most results of everyday values are exact and short: nothing to round,
    // only trailing zeros to drop, and 64-bit arithmetic does that far faster.
    if (!exact.sticky && (exact.digits.limb[1] | exact.digits.limb[2] | exact.digits.limb[3]) == 0 &&
        exact.exponent >= DecimalMinExponent && exact.exponent <= DecimalMaxExponent &&
        (scale == DecimalNoScale || -clampExponent(scale) <= exact.exponent)) {
        std::uint64_t mantissa = exact.digits.limb[0];
        int exponent = exact.exponent;
        // 1500 x 10^-2 becomes 15 x 10^0. The exponent limit also ends the loop.
        while (exponent < DecimalMaxExponent && mantissa % 10 == 0) {
            mantissa /= 10;
            ++exponent;
        }
        result = Decimal{mantissa, exponent, exact.isNegative, false};
        return CalculationError::NoError;
    }
    const int digits = digitCount(exact.digits);
    // Raising the exponent drops digits: 40 digits at exponent -50 move to -48 and lose two. The
    // result is never below exact.exponent, so the count given to dropDigits is not negative.
    const int preciseExponent =
        std::max(exact.exponent + std::max(0, digits - DecimalMaxDigits), DecimalMinExponent);
    const RoundedDigits precise = dropDigits(exact, preciseExponent - exact.exponent, mode);

    CalculationError error = CalculationError::NoError;
    if (precise.inexact) {
        error = precise.kept.isZero() ? CalculationError::Underflow : CalculationError::LossOfPrecision;
    }

    RoundedDigits rounded = precise;
    int exponent = preciseExponent;
    if (scale != DecimalNoScale) {
        const int scaleExponent = -clampExponent(scale);
        if (scaleExponent > preciseExponent) {
            // Starts from `exact`, not from `precise`, to avoid rounding twice. Take 0.4 followed
            // by 38 nines at scale 0 with RoundPlain: the 38-digit rounding gives 0.5, which would
            // round on to 1, while the exact digits give 0.
            rounded = dropDigits(exact, scaleExponent - exact.exponent, mode);
            exponent = scaleExponent;
        }
    }

    UInt256 kept = rounded.kept;
    if (kept.isZero()) {
        // The error still stems from the 38-digit rounding, so 0.004 at two places becomes zero
        // with NoError, not an underflow.
        result = Decimal{};
        return error;
    }
    // Rounding 38 nines up carries into a 39th digit.
    if (compare(kept, powerOfTen(DecimalMaxDigits)) >= 0) {
        // `kept` can only be 10^38 exactly here, so this division loses nothing.
        divideSmall(kept, 10);
        ++exponent;
    }
    UInt128 mantissa = kept.low128();
    // An exponent above the range still fits while the mantissa has room for
    // the zeros it stands for.
    while (exponent > DecimalMaxExponent && mantissa < tenToThe37) {
        // Below 10^37 a multiplication by ten stays within 38 digits.
        mantissa *= 10;
        --exponent;
    }
    if (exponent > DecimalMaxExponent) {
        result = DecimalNotANumber();
        return CalculationError::Overflow;
    }
    // Does not undo the zeros added above, because after that loop the exponent is already at the
    // maximum.
    while (exponent < DecimalMaxExponent && endsInZero(mantissa)) {
        mantissa = tenth(mantissa);
        ++exponent;
    }
    result = Decimal{mantissa, exponent, exact.isNegative, false};
    return error;
}

ExactDecimal exactOf(const Decimal& number) {
    // ExactDecimal cannot express not-a-number, so the caller has to handle isNaN itself.
    return ExactDecimal{UInt256(number.mantissa), number.exponent, number.isNegative, false};
}

Decimal validOperand(const Decimal& number) {
    const bool inRange = number.mantissa < powerOfTen(DecimalMaxDigits).low128() &&
                         number.exponent >= DecimalMinExponent && number.exponent <= DecimalMaxExponent;
    if (number.isNaN || inRange) return number;
    return DecimalWithMantissa(number.mantissa, number.exponent, number.isNegative);
}

}  // namespace ns::decimal_detail
