#pragma once
// Numbers as text through format strings of up to three sections,
// "positive;zero;negative" (or "positive;negative"), each written as
// NumberFormatSection reads it. Parsing answers decimal numbers, so what was
// formatted reads back without binary rounding.
#include "foundation/values/Dictionary.h"
#include "foundation/values/Formatter.h"
#include "foundation/values/NumberFormatSection.h"

#include <optional>
#include <string>

namespace ns {

class NS_EXPORT NumberFormatter : public Formatter {
    NS_OBJECT(NumberFormatter, Formatter)
    static void describeClass(ClassBuilder<NumberFormatter>& b);

    // The sections joined with ";", leaving out an empty zero section and a
    // negative section that is the positive one with a minus sign.
    std::string format() const;
    // Splits at ";" into positive, zero and negative sections (two sections:
    // positive and negative). Raises NSInvalidArgumentException for a
    // malformed section and keeps the old format then.
    void setFormat(const std::string& format);
    const std::string& positiveFormat() const { return positiveFormat_; }
    void setPositiveFormat(const std::string& format);
    // Empty: negative values are the positive format with a leading "-".
    // Otherwise it is applied to the magnitude and carries its own sign text.
    const std::string& negativeFormat() const { return negativeFormat_; }
    void setNegativeFormat(const std::string& format);
    // Whether the negative format begins with a red marker ("[Red]").
    bool negativeFormatIsRed() const { return negative_.isRed(); }
    // Used for zero when no string for zero is set; empty: the positive format.
    const std::string& zeroFormat() const { return zeroFormat_; }
    void setZeroFormat(const std::string& format);

    // Shown for zero in place of any format when set.
    const std::string& stringForZero() const { return stringForZero_; }
    void setStringForZero(const std::string& text) { stringForZero_ = text; }
    const std::string& stringForNil() const { return stringForNil_; }
    void setStringForNil(const std::string& text) { stringForNil_ = text; }
    const std::string& stringForNotANumber() const { return stringForNotANumber_; }
    void setStringForNotANumber(const std::string& text) { stringForNotANumber_ = text; }

    // Setting the positive format turns thousand separators on when it holds
    // "," and off otherwise; the flag may be changed afterwards.
    bool hasThousandSeparators() const { return symbols_.groupsThousands; }
    void setHasThousandSeparators(bool has) { symbols_.groupsThousands = has; }
    const std::string& thousandSeparator() const { return symbols_.thousandSeparator; }
    void setThousandSeparator(const std::string& separator) { symbols_.thousandSeparator = separator; }
    const std::string& decimalSeparator() const { return symbols_.decimalSeparator; }
    void setDecimalSeparator(const std::string& separator) { symbols_.decimalSeparator = separator; }
    const std::string& currencySymbol() const { return symbols_.currencySymbol; }
    void setCurrencySymbol(const std::string& symbol) { symbols_.currencySymbol = symbol; }
    // Kept and archived: the separators above are this system's conventions.
    bool localizesFormat() const { return localizesFormat_; }
    void setLocalizesFormat(bool localizes) { localizesFormat_ = localizes; }

    // Text attributes for drawing positive and negative values (a red
    // foreground shows negatives in red); the formatter keeps them for whoever
    // draws the text.
    Dictionary* textAttributesForPositiveValues() const { return positiveAttributes_.get(); }
    void setTextAttributesForPositiveValues(Dictionary* attributes);
    Dictionary* textAttributesForNegativeValues() const { return negativeAttributes_.get(); }
    void setTextAttributesForNegativeValues(Dictionary* attributes);

    // Numbers; nil gives the string for nil; other values nothing.
    std::optional<std::string> stringForObjectValue(Object* value) const override;
    std::string stringForDecimal(const Decimal& value) const;
    // A decimal number; text in the negative section, or with a leading "-",
    // is negative. Prefixes and suffixes of the format may be left out, and
    // thousand separators may be anywhere among the integer digits.
    Ref<Object> objectValueForString(const std::string& text, std::string* error) const override;

    Ref<Object> copy() const override { return make<NumberFormatter>(*this); }
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override { return std::hash<std::string>{}(positiveFormat_); }
    NS_CODING_SUPPORTED

protected:
    NumberFormatter();
    NumberFormatter(const NumberFormatter& other);

private:
    std::string positiveFormat_, negativeFormat_, zeroFormat_;
    NumberFormatSection positive_, negative_, zero_;
    std::string stringForZero_, stringForNil_, stringForNotANumber_ = "NaN";
    NumberFormatSymbols symbols_;
    bool localizesFormat_ = false;
    Ref<Dictionary> positiveAttributes_, negativeAttributes_;

    void noteGrouping(const NumberFormatSection& section);
};

} // namespace ns
