#pragma once
// The exact result of a decimal operation before rounding, and the single
// rounding step that turns it into a Decimal.
#include "foundation/decimal/Decimal.h"
#include "foundation/decimal/DecimalUInt256.h"

namespace ns::decimal_detail {

// The value (digits + f) x 10^exponent, where f lies strictly between 0 and 1
// when `sticky` is set (some digits below `exponent` were not kept) and is 0
// otherwise. Producers keep `digits` below 10^77, keep at least 39 digits when
// they set `sticky` (so the rounding digit is always among `digits`), and keep
// `exponent` within a few hundred of ExponentClamp.
struct NS_EXPORT ExactDecimal {
    UInt256 digits;
    int exponent = 0;
    bool isNegative = false;
    bool sticky = false;
};

// Exponents and scales are clamped to this magnitude before any arithmetic:
// beyond it every result is already zero or an overflow, and the clamp keeps
// the integer arithmetic far from its limits.
inline constexpr int ExponentClamp = 100000;

NS_EXPORT int clampExponent(long long exponent);

// Rounds to 38 significant digits, to the exponent range and, unless `scale`
// is DecimalNoScale, to `scale` places. The error tells what the 38-digit
// rounding lost (the scale is a requested rounding, not a loss) and whether the
// result overflowed.
NS_EXPORT CalculationError roundExact(Decimal& result, const ExactDecimal& exact, RoundingMode mode, int scale);

NS_EXPORT ExactDecimal exactOf(const Decimal& number);
// The operand as a valid Decimal: values built field by field with too many
// digits or an exponent out of range are brought into range first.
NS_EXPORT Decimal validOperand(const Decimal& number);

}  // namespace ns::decimal_detail
