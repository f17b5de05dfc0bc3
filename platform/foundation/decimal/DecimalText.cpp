/*
 * Writes decimals as plain positional text, without an exponent, and reads them back. Reading
 * collects digits into a 256-bit integer while a separate power of ten follows the decimal point,
 * then hands both to roundExact for the single rounding. Parsing stops at the first character that
 * does not fit and ignores the rest, so "12abc" reads as 12; apart from the NaN word, text without
 * a digit gives nullopt.
 */
#include "foundation/decimal/Decimal.h"
#include "foundation/decimal/DecimalExact.h"

#include <algorithm>

namespace ns {

using namespace decimal_detail;

namespace {

constexpr std::uint64_t decimalTextTenToThe19 = 10'000'000'000'000'000'000ull;

std::string mantissaDigits(UInt128 mantissa) {
    std::string low;
    // Peel 19-digit groups off in 64-bit arithmetic, which is far cheaper
    // than dividing the 128-bit value digit by digit.
    while ((mantissa >> 64) != 0) {
        const std::string group = std::to_string(static_cast<std::uint64_t>(mantissa % decimalTextTenToThe19));
        // Inner groups need their leading zeros back: 3 x 10^19 + 7 yields the group "7", padded
        // to 19 digits, before the final "3".
        low = std::string(19 - group.size(), '0') + group + low;
        mantissa /= decimalTextTenToThe19;
    }
    return std::to_string(static_cast<std::uint64_t>(mantissa)) + low;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isNotANumberWord(std::string_view text) {
    if (text.size() < 3) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const bool word = lower(text[0]) == 'n' && lower(text[1]) == 'a' && lower(text[2]) == 'n';
    // A letter or digit straight after the word rejects it, so "nano" is no NaN while "nan," is.
    const bool ends = text.size() == 3 || !(isDigit(text[3]) || (lower(text[3]) >= 'a' && lower(text[3]) <= 'z'));
    return word && ends;
}

// Digits kept exactly while reading; further digits only decide the rounding.
constexpr int MaxDigitsRead = 76;
// Exponents written in the text are read up to this size; larger ones already
// lie far outside the range.
constexpr long long MaxExponentRead = 1'000'000'000;

}  // namespace

std::string DecimalString(const Decimal& number) {
    const Decimal value = decimal_detail::validOperand(number);
    if (value.isNaN) return "NaN";
    // Zero leaves early, so neither its sign nor its exponent shows.
    if (value.mantissa == 0) return "0";
    const std::string digits = mantissaDigits(value.mantissa);
    std::string text = value.isNegative ? "-" : "";
    if (value.exponent >= 0) {
        text += digits;
        text.append(static_cast<std::size_t>(value.exponent), '0');
        return text;
    }
    // Digits left of the point: mantissa 12345 with exponent -2 gives 3 and "123.45"; mantissa 5
    // with exponent -3 gives -2, hence two zeros after the point and "0.005".
    const int integerDigits = static_cast<int>(digits.size()) + value.exponent;
    if (integerDigits > 0) {
        text.append(digits, 0, static_cast<std::size_t>(integerDigits));
        text += '.';
        text.append(digits, static_cast<std::size_t>(integerDigits));
    } else {
        text += "0.";
        text.append(static_cast<std::size_t>(-integerDigits), '0');
        text += digits;
    }
    return text;
}

std::optional<Decimal> DecimalFromString(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool isNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        isNegative = text[i] == '-';
        ++i;
    }
    if (isNotANumberWord(text.substr(i))) return DecimalNotANumber();

    UInt256 digits;
    int digitsKept = 0;
    bool sticky = false;
    bool sawDigit = false;
    long long exponent = 0;
    const auto takeDigit = [&](int digit, bool inFraction) {
        sawDigit = true;
        // Leading zeros use up none of the kept digits, but those after the point still move the
        // exponent: "0.0012" ends as 12 with exponent -4.
        if (digitsKept == 0 && digit == 0) {
            if (inFraction) --exponent;
        } else if (digitsKept < MaxDigitsRead) {
            digits = add(multiplySmall(digits, 10), UInt256(static_cast<UInt128>(digit)));
            ++digitsKept;
            if (inFraction) --exponent;
        } else {
            // A dropped digit before the point still scales the value by ten; one after it changes
            // only the sticky flag.
            sticky = sticky || digit != 0;
            if (!inFraction) ++exponent;
        }
    };
    for (; i < text.size() && isDigit(text[i]); ++i) takeDigit(text[i] - '0', false);
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) takeDigit(text[i] - '0', true);
    }
    if (!sawDigit) return std::nullopt;

    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentIsNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponentIsNegative = text[j] == '-';
            ++j;
        }
        long long written = 0;
        for (; j < text.size() && isDigit(text[j]); ++j) {
            // Capping at every step keeps the product far from overflow, however many exponent
            // digits follow. An "e" without digits leaves the exponent unchanged.
            written = std::min(written * 10 + (text[j] - '0'), MaxExponentRead);
        }
        exponent += exponentIsNegative ? -written : written;
    }

    Decimal result;
    roundExact(result, ExactDecimal{digits, clampExponent(exponent), isNegative, sticky}, RoundPlain,
               DecimalNoScale);
    return result;
}

}  // namespace ns
