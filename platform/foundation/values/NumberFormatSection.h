#pragma once
// One section of a number format ("$#,##0.00", "0.0%", "(#,##0)"): literal
// text around a run of digit placeholders. In the run, "0" is a digit always
// shown, "#" one shown only when it counts, "," asks for thousand separators
// and "." marks the decimal separator. Around it, "%" multiplies the value by
// 100 and "\u00A4" stands for the currency symbol; everything else is shown as
// written. A section without placeholders is literal text. A leading colour
// marker ("[Red]") belongs to the attributes, not the text: it is skipped, and
// whether the section asked for red is kept for whoever draws the value.
#include "foundation/decimal/Decimal.h"

#include <string>
#include <string_view>

namespace ns {

struct NS_EXPORT NumberFormatSymbols {
    std::string thousandSeparator = ",";
    std::string decimalSeparator = ".";
    std::string currencySymbol = "$";
    bool groupsThousands = false;
};

class NS_EXPORT NumberFormatSection {
public:
    // Raises NSInvalidArgumentException for a run that is not made of
    // placeholders and separators or that has two decimal separators.
    explicit NumberFormatSection(std::string_view format);

    bool hasDigits() const { return hasDigits_; }
    bool asksForThousandSeparators() const { return grouping_; }
    bool isPercent() const { return percent_; }
    bool hasLiteralText() const { return !prefix_.empty() || !suffix_.empty(); }
    // Whether a leading colour marker asked for red ("[Red]", any case).
    bool isRed() const { return red_; }

    // Whether the value shows as zero at this section's decimal places.
    bool roundsToZero(const Decimal& value) const;
    // The text of a value that is not negative (the caller adds any sign).
    std::string format(const Decimal& value, const NumberFormatSymbols& symbols) const;
    // The text between the literal prefix and suffix of a value written in
    // this section, or false when `text` does not carry them.
    bool stripLiterals(std::string_view text, const NumberFormatSymbols& symbols, std::string_view& digits) const;

private:
    std::string prefix_, suffix_;
    bool hasDigits_ = false;
    bool grouping_ = false;
    bool percent_ = false;
    bool red_ = false;
    int minimumIntegerDigits_ = 0;
    int minimumFractionDigits_ = 0;
    int maximumFractionDigits_ = 0;

    std::string literal(const std::string& text, const NumberFormatSymbols& symbols) const;
};

} // namespace ns
