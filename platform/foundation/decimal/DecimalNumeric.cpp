#include "foundation/decimal/Decimal.h"
#include "foundation/decimal/DecimalExact.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ns {

using namespace decimal_detail;

namespace {

template <class Floating>
Decimal fromShortestText(Floating value) {
    if (!std::isfinite(value)) return DecimalNotANumber();
    // Scientific form gives the shortest round-trip digits for every value; the
    // plain form would spell out all digits of a large whole number.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    return *DecimalFromString(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

}  // namespace

Decimal DecimalFromDouble(double value) { return fromShortestText(value); }

Decimal DecimalFromFloat(float value) { return fromShortestText(value); }

double DecimalToDouble(const Decimal& number) {
    const Decimal value = validOperand(number);
    if (value.isNaN) return std::numeric_limits<double>::quiet_NaN();
    double magnitude = 0;
    constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (value.mantissa < (UInt128(1) << 53) && value.exponent >= -22 && value.exponent <= 22) {
        // Both operands are exact doubles, so the one operation rounds correctly.
        const double mantissa = static_cast<double>(static_cast<std::uint64_t>(value.mantissa));
        magnitude = value.exponent >= 0 ? mantissa * exactPowersOfTen[value.exponent]
                                        : mantissa / exactPowersOfTen[-value.exponent];
    } else {
        Decimal positive = value;
        positive.isNegative = false;
        // The whole range lies well inside the double's, so reading never fails.
        std::string text = DecimalString(positive);
        std::from_chars(text.data(), text.data() + text.size(), magnitude);
    }
    return value.isNegative ? -magnitude : magnitude;
}

namespace {

// The magnitude of the value truncated toward zero, at most `limit`.
UInt128 truncatedMagnitude(const Decimal& value, UInt128 limit) {
    if (value.mantissa == 0) return 0;
    if (value.exponent >= 0) {
        // Past 38 zeros the value is above every 128-bit limit.
        if (value.exponent > DecimalMaxDigits) return limit;
        const UInt256 whole = multiplyByPowerOfTen(UInt256(value.mantissa), value.exponent);
        return whole.fitsIn128() && whole.low128() < limit ? whole.low128() : limit;
    }
    if (-value.exponent > DecimalMaxDigits) return 0;
    const UInt128 whole = value.mantissa / powerOfTen(-value.exponent).low128();
    return whole < limit ? whole : limit;
}

}  // namespace

long long DecimalToLongLong(const Decimal& number) {
    const Decimal value = validOperand(number);
    if (value.isNaN) return 0;
    constexpr UInt128 largest = std::numeric_limits<long long>::max();
    const UInt128 magnitude = truncatedMagnitude(value, value.isNegative ? largest + 1 : largest);
    // Negating in unsigned arithmetic reaches the most negative value without overflow.
    const auto bits = static_cast<unsigned long long>(magnitude);
    return value.isNegative ? static_cast<long long>(0ull - bits) : static_cast<long long>(bits);
}

unsigned long long DecimalToUnsignedLongLong(const Decimal& number) {
    const Decimal value = validOperand(number);
    if (value.isNaN || value.isNegative) return 0;
    return static_cast<unsigned long long>(truncatedMagnitude(value, std::numeric_limits<unsigned long long>::max()));
}

}  // namespace ns
