#pragma once
// The platform's decimal value: a sign, an unsigned mantissa of at most 38
// significant digits and a power-of-ten exponent from -128 to 127, or
// not-a-number. Every function below answers values in compact form (no
// trailing zeros in the mantissa, zero always positive with exponent 0), so two
// equal values have equal fields.
//
// The arithmetic works on the exact result and rounds it once: to 38
// significant digits, and further to `scale` places after the point when a
// scale is given, so a scaled result is never rounded twice.
#include "foundation/runtime/Export.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

enum class ComparisonResult;

using DecimalMantissa = unsigned __int128;

enum RoundingMode : int {
    RoundPlain = 0,    // to nearest, halves away from zero
    RoundDown = 1,     // toward negative infinity
    RoundUp = 2,       // toward positive infinity
    RoundBankers = 3,  // to nearest, halves to the even neighbour
};

enum class CalculationError : int {
    NoError = 0,
    LossOfPrecision = 1,  // the exact result needs more than 38 digits
    Underflow = 2,        // the exact result is not zero but too small: the answer is 0
    Overflow = 3,         // the result is too large: the answer is not-a-number
    DivideByZero = 4,     // the answer is not-a-number
};

// A scale that means "no rounding to places".
inline constexpr int DecimalNoScale = 32767;
inline constexpr int DecimalMaxDigits = 38;
inline constexpr int DecimalMinExponent = -128;
inline constexpr int DecimalMaxExponent = 127;

struct NS_EXPORT Decimal {
    DecimalMantissa mantissa = 0;  // below 10^38
    int exponent = 0;              // DecimalMinExponent ... DecimalMaxExponent
    bool isNegative = false;
    bool isNaN = false;
};

// The value mantissa x 10^exponent, rounded plainly to 38 digits; not-a-number
// when it is too large, zero when it is too small.
NS_EXPORT Decimal DecimalWithMantissa(DecimalMantissa mantissa, int exponent, bool isNegative);
NS_EXPORT Decimal DecimalFromLongLong(long long value);
NS_EXPORT Decimal DecimalFromUnsignedLongLong(unsigned long long value);
NS_EXPORT Decimal DecimalNotANumber();
// The largest finite value, 38 nines times 10^127, and its negative.
NS_EXPORT Decimal DecimalMaximum();
NS_EXPORT Decimal DecimalMinimum();

NS_EXPORT bool DecimalIsNotANumber(const Decimal& number);
// Brings a value built field by field into compact form.
NS_EXPORT void DecimalCompact(Decimal& number);
// Not-a-number equals itself and orders below every number, so sorting stays total.
NS_EXPORT ComparisonResult DecimalCompare(const Decimal& left, const Decimal& right);

// The operations answer the error of the calculation and store its result in
// `result`, which may be one of the operands. A not-a-number operand gives
// not-a-number without error.
NS_EXPORT CalculationError DecimalAdd(Decimal& result, const Decimal& left, const Decimal& right,
                            RoundingMode mode, int scale = DecimalNoScale);
NS_EXPORT CalculationError DecimalSubtract(Decimal& result, const Decimal& left, const Decimal& right,
                                 RoundingMode mode, int scale = DecimalNoScale);
NS_EXPORT CalculationError DecimalMultiply(Decimal& result, const Decimal& left, const Decimal& right,
                                 RoundingMode mode, int scale = DecimalNoScale);
NS_EXPORT CalculationError DecimalDivide(Decimal& result, const Decimal& left, const Decimal& right,
                               RoundingMode mode, int scale = DecimalNoScale);
// Repeated squaring, each step rounded to 38 digits; x^0 is 1. Stops at the
// first step that overflows or underflows.
NS_EXPORT CalculationError DecimalPower(Decimal& result, const Decimal& number, std::uint64_t power,
                              RoundingMode mode, int scale = DecimalNoScale);
NS_EXPORT CalculationError DecimalMultiplyByPowerOf10(Decimal& result, const Decimal& number, int power,
                                            RoundingMode mode);
// Rounds to `scale` places after the point (negative: to tens, hundreds ...);
// DecimalNoScale leaves the value as it is. Only overflow is an error here.
NS_EXPORT CalculationError DecimalRound(Decimal& result, const Decimal& number, int scale, RoundingMode mode);

// Plain positional text: "12.5", "-1", "1230", "0", "0.001"; "NaN".
NS_EXPORT std::string DecimalString(const Decimal& number);
// Leading blanks, an optional sign, digits with an optional fraction and an
// optional exponent ("-1.5e3"); reading stops at the first character that does
// not fit. Text without any digit gives nothing (so a caller can keep its old
// value), except the word "NaN". Too many digits round plainly; a value too
// large gives not-a-number, one too small zero.
NS_EXPORT std::optional<Decimal> DecimalFromString(std::string_view text);

// Through the double's shortest round-trip text, so 0.1 gives 0.1 and pi gives
// 3.141592653589793. Infinities, not-a-number and values beyond the range give
// not-a-number.
NS_EXPORT Decimal DecimalFromDouble(double value);
NS_EXPORT Decimal DecimalFromFloat(float value);
// The double nearest to the value.
NS_EXPORT double DecimalToDouble(const Decimal& number);
// Truncated toward zero and clamped to the type's range; not-a-number gives 0.
NS_EXPORT long long DecimalToLongLong(const Decimal& number);
NS_EXPORT unsigned long long DecimalToUnsignedLongLong(const Decimal& number);

}  // namespace ns
