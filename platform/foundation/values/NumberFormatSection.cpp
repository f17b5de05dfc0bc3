/*
 * Parses one format section into a literal prefix, a run of digits and a literal suffix, then uses
 * that split both to write values and to take the literals off text being read. The constructor
 * does all the parsing, and the other methods work from the counts and flags it stored. Formatting
 * scales a percent value, rounds it, splits its decimal text at the point, pads and groups the
 * pieces and puts the literals back. The currency sign stays in the stored literals and is
 * replaced at each use, so another symbol needs no new parse.
 */
#include "foundation/values/NumberFormatSection.h"

#include "foundation/runtime/Exception.h"

#include <cctype>

namespace ns {

namespace {

constexpr std::string_view kCurrencySign = "\u00A4";

bool isPlaceholder(char c) { return c == '#' || c == '0'; }

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // expanded again. `from` must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool isRedMarker(std::string_view marker) {
    constexpr std::string_view red = "[red]";
    if (marker.size() != red.size()) return false;
    for (std::size_t i = 0; i < red.size(); ++i)
        if (char(std::tolower(static_cast<unsigned char>(marker[i]))) != red[i]) return false;
    return true;
}

std::string_view skipColourMarkers(std::string_view format, bool& red) {
    while (format.starts_with('[')) {
        std::size_t end = format.find(']');
        if (end == std::string_view::npos) break;
        // Each closed leading marker is dropped, red or not: "[Blue][Red]0" leaves "0" with red
        // set.
        if (isRedMarker(format.substr(0, end + 1))) red = true;
        format.remove_prefix(end + 1);
    }
    return format;
}

} // namespace

NumberFormatSection::NumberFormatSection(std::string_view format) {
    format = skipColourMarkers(format, red_);
    std::size_t first = format.find_first_of("#0");
    if (first == std::string_view::npos) {
        // The whole text becomes the prefix and hasDigits_ stays false, so format() returns it
        // whatever the value.
        prefix_ = std::string(format);
        return;
    }
    // A decimal separator right before the first placeholder belongs to the run (".##").
    if (first > 0 && format[first - 1] == '.') --first;
    std::size_t last = format.find_last_of("#0");
    prefix_ = std::string(format.substr(0, first));
    // Separators after the last placeholder land here: the point in "0." is literal text, not a
    // decimal separator.
    suffix_ = std::string(format.substr(last + 1));
    std::string_view run = format.substr(first, last + 1 - first);
    hasDigits_ = true;
    bool inFraction = false;
    for (char c : run) {
        if (c == '.') {
            if (inFraction) raise(NSInvalidArgumentException, "number format \"%@\" has two decimal separators", format);
            inFraction = true;
        } else if (c == ',') {
            if (!inFraction) grouping_ = true;
        } else if (isPlaceholder(c)) {
            if (inFraction) {
                ++maximumFractionDigits_;
                // A "0" makes its own place and those before it compulsory: ".0#" gives minimum 1
                // and maximum 2, ".#0" gives 2 and 2.
                if (c == '0') minimumFractionDigits_ = maximumFractionDigits_;
            } else if (c == '0') {
                ++minimumIntegerDigits_;
            }
        } else {
            raise(NSInvalidArgumentException, "number format \"%@\" has \"%c\" among its digits", format, c);
        }
    }
    percent_ = prefix_.find('%') != std::string::npos || suffix_.find('%') != std::string::npos;
}

std::string NumberFormatSection::literal(const std::string& text, const NumberFormatSymbols& symbols) const {
    return replaceAll(text, kCurrencySign, symbols.currencySymbol);
}

bool NumberFormatSection::roundsToZero(const Decimal& value) const {
    if (!hasDigits_) return value.mantissa == 0;
    Decimal scaled = value, rounded;
    // Scaled as in format(), so both agree: 0.004 under "0%" becomes 0.4, which rounds to zero.
    if (percent_) DecimalMultiplyByPowerOf10(scaled, value, 2, RoundPlain);
    DecimalRound(rounded, scaled, maximumFractionDigits_, RoundPlain);
    return rounded.mantissa == 0;
}

std::string NumberFormatSection::format(const Decimal& value, const NumberFormatSymbols& symbols) const {
    if (!hasDigits_) return literal(prefix_, symbols);
    Decimal scaled = value;
    if (percent_) DecimalMultiplyByPowerOf10(scaled, value, 2, RoundPlain);
    Decimal rounded;
    DecimalRound(rounded, scaled, maximumFractionDigits_, RoundPlain);
    std::string digits = DecimalString(rounded);
    std::size_t point = digits.find('.');
    std::string integer = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    // A lone zero is dropped and left to the padding below: 0.5 gives ".50" under "#.00" but
    // "0.50" under "0.00".
    if (integer == "0") integer.clear();
    if (static_cast<int>(integer.size()) < minimumIntegerDigits_)
        integer.insert(0, minimumIntegerDigits_ - integer.size(), '0');
    if (static_cast<int>(fraction.size()) < minimumFractionDigits_)
        fraction.append(minimumFractionDigits_ - fraction.size(), '0');
    if (integer.empty() && fraction.empty()) integer = "0"; // "#" of zero still shows a digit
    if (symbols.groupsThousands && integer.size() > 3) {
        std::string grouped;
        for (std::size_t i = 0; i < integer.size(); ++i) {
            // Counts from the right: 1234567 gets separators at i = 1 and i = 4, where 6 and 3
            // digits remain.
            if (i > 0 && (integer.size() - i) % 3 == 0) grouped += symbols.thousandSeparator;
            grouped += integer[i];
        }
        integer = std::move(grouped);
    }
    std::string text = literal(prefix_, symbols) + integer;
    if (!fraction.empty()) text += symbols.decimalSeparator + fraction;
    return text + literal(suffix_, symbols);
}

bool NumberFormatSection::stripLiterals(std::string_view text, const NumberFormatSymbols& symbols,
                                        std::string_view& digits) const {
    std::string prefix = literal(prefix_, symbols);
    std::string suffix = literal(suffix_, symbols);
    // The size test stops prefix and suffix from claiming the same characters: with "-" on both
    // sides, a lone "-" is refused. On refusal `digits` is left untouched.
    if (!hasDigits_ || text.size() < prefix.size() + suffix.size() || !text.starts_with(prefix) ||
        !text.ends_with(suffix))
        return false;
    digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    return true;
}

} // namespace ns
