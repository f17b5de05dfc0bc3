/*
 * Turns numbers into text and text back into decimal numbers through a positive, a negative and a
 * zero section. Each format is held twice, as the caller's string and as the section parsed from
 * it, and the setters replace both together. For output a value becomes a Decimal, the chosen
 * section writes its magnitude, and a minus sign is added when no negative format is set. Reading
 * takes off sign and literals, then separators, and parses the plain digits left. Setting the
 * positive format also resets the grouping flag in symbols_, so a caller's own choice must come
 * afterwards.
 */
#include "foundation/values/NumberFormatter.h"

#include "foundation/archives/Coder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Number.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(NumberFormatter, "NSNumberFormatter")

namespace {

constexpr const char* kDefaultPositiveFormat = "#,##0.##";

Decimal decimalOf(const Number* number) {
    if (auto* decimal = dynamicCast<const DecimalNumber>(number)) return decimal->decimalValue();
    if (number->isFloatingPoint()) return DecimalFromDouble(number->doubleValue());
    // Unsigned values above the signed 64-bit range would not survive longLongValue(), so they are
    // converted separately.
    if (number->kind() == Number::Kind::Unsigned) return DecimalFromUnsignedLongLong(number->unsignedLongLongValue());
    return DecimalFromLongLong(number->longLongValue());
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    std::size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(blanks) + 1 - start);
}

// Digits with thousand separators and one decimal separator, as the plain
// text DecimalFromString reads; nothing when anything else is there.
std::optional<std::string> plainDigits(std::string_view text, const std::string& thousand, const std::string& point) {
    std::string out;
    bool inFraction = false, anyDigit = false;
    while (!text.empty()) {
        // The decimal separator is accepted once, and thousand separators only before it:
        // "1,234.5" becomes "1234.5", while "1.2,3" and "1.2.3" give nothing.
        if (!point.empty() && text.starts_with(point) && !inFraction) {
            inFraction = true;
            out += '.';
            text.remove_prefix(point.size());
        } else if (!thousand.empty() && text.starts_with(thousand) && !inFraction) {
            text.remove_prefix(thousand.size());
        } else if (text[0] >= '0' && text[0] <= '9') {
            anyDigit = true;
            out += text[0];
            text.remove_prefix(1);
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit) return std::nullopt;
    return out;
}

} // namespace

void NumberFormatter::describeClass(ClassBuilder<NumberFormatter>& b) {
    b NS_PROPERTIES((format, setFormat), (positiveFormat, setPositiveFormat),
                    (negativeFormat, setNegativeFormat), (zeroFormat, setZeroFormat),
                    (stringForZero, setStringForZero), (stringForNil, setStringForNil),
                    (stringForNotANumber, setStringForNotANumber),
                    (hasThousandSeparators, setHasThousandSeparators),
                    (thousandSeparator, setThousandSeparator), (decimalSeparator, setDecimalSeparator),
                    (currencySymbol, setCurrencySymbol), (localizesFormat, setLocalizesFormat),
                    (textAttributesForPositiveValues, setTextAttributesForPositiveValues),
                    (textAttributesForNegativeValues, setTextAttributesForNegativeValues));
}

// symbols_ starts with grouping off; noteGrouping turns it on here because the default format
// holds a comma.
NumberFormatter::NumberFormatter()
    : positiveFormat_(kDefaultPositiveFormat), positive_(kDefaultPositiveFormat), negative_(""), zero_("") {
    noteGrouping(positive_);
}

// symbols_ is copied whole, so a grouping flag changed after the format was set survives. Calling
// noteGrouping here would reset it.
NumberFormatter::NumberFormatter(const NumberFormatter& other)
    : Formatter(), positiveFormat_(other.positiveFormat_), negativeFormat_(other.negativeFormat_),
      zeroFormat_(other.zeroFormat_), positive_(other.positive_), negative_(other.negative_), zero_(other.zero_),
      stringForZero_(other.stringForZero_), stringForNil_(other.stringForNil_),
      stringForNotANumber_(other.stringForNotANumber_), symbols_(other.symbols_),
      localizesFormat_(other.localizesFormat_), positiveAttributes_(other.positiveAttributes_),
      negativeAttributes_(other.negativeAttributes_) {}

void NumberFormatter::noteGrouping(const NumberFormatSection& section) {
    symbols_.groupsThousands = section.asksForThousandSeparators();
}

std::string NumberFormatter::format() const {
    std::string text = positiveFormat_;
    if (!zeroFormat_.empty()) text += ";" + zeroFormat_;
    // A zero section needs a third part after it, since two parts are read as positive and
    // negative. "0.0" with the zero format "none" and no negative format gives "0.0;none;-0.0";
    // setting that again stores "-0.0" as the negative format.
    if (!zeroFormat_.empty() || !negativeFormat_.empty())
        text += ";" + (negativeFormat_.empty() ? "-" + positiveFormat_ : negativeFormat_);
    return text;
}

void NumberFormatter::setFormat(const std::string& format) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Each pass closes a part at a semicolon. What follows the last one is added after the loop,
    // even when empty, so there is at least one part.
    for (std::size_t end; (end = format.find(';', start)) != std::string::npos; start = end + 1)
        parts.push_back(format.substr(start, end - start));
    parts.push_back(format.substr(start));
    if (parts.size() > 3) raise(NSInvalidArgumentException, "number format \"%@\" has more than three sections", format);
    std::string zero = parts.size() == 3 ? parts[1] : std::string();
    // The last of two or three parts is the negative one: "0;(0)" leaves the zero format empty,
    // while "0;none;(0)" sets it to "none".
    std::string negative = parts.size() >= 2 ? parts.back() : std::string();
    // Made first, so a malformed section leaves the formatter as it was.
    NumberFormatSection positive(parts[0]), zeroSection(zero), negativeSection(negative);
    positiveFormat_ = parts[0];
    zeroFormat_ = zero;
    negativeFormat_ = negative;
    positive_ = positive;
    zero_ = zeroSection;
    negative_ = negativeSection;
    noteGrouping(positive_);
}

void NumberFormatter::setPositiveFormat(const std::string& format) {
    // Parsed before the string is assigned, so a malformed format raises while the old string and
    // section still match.
    positive_ = NumberFormatSection(format);
    positiveFormat_ = format;
    noteGrouping(positive_);
}

void NumberFormatter::setNegativeFormat(const std::string& format) {
    negative_ = NumberFormatSection(format);
    negativeFormat_ = format;
}

void NumberFormatter::setZeroFormat(const std::string& format) {
    zero_ = NumberFormatSection(format);
    zeroFormat_ = format;
}

void NumberFormatter::setTextAttributesForPositiveValues(Dictionary* attributes) {
    // Keeps the result of copy() rather than the caller's dictionary; null clears the attributes.
    positiveAttributes_ = attributes ? dynamicCast<Dictionary>(attributes->copy()) : nullptr;
}

void NumberFormatter::setTextAttributesForNegativeValues(Dictionary* attributes) {
    negativeAttributes_ = attributes ? dynamicCast<Dictionary>(attributes->copy()) : nullptr;
}

std::optional<std::string> NumberFormatter::stringForObjectValue(Object* value) const {
    // Comes before the null test, so whatever this maps to nil also shows stringForNil_.
    value = nilIfNull(value);
    if (!value) return stringForNil_;
    auto* number = dynamicCast<Number>(value);
    if (!number) return std::nullopt;
    return stringForDecimal(decimalOf(number));
}

// Picks a section by sign and asks it whether the magnitude rounds to zero before writing
// anything. Under "0.00", -0.001 shows as "0.00" and -5 as "-5.00"; with the negative format
// "(0.00)", -5 shows as "(5.00)".
std::string NumberFormatter::stringForDecimal(const Decimal& value) const {
    if (value.isNaN) return stringForNotANumber_;
    Decimal magnitude = value;
    magnitude.isNegative = false;
    bool negative = value.isNegative && value.mantissa != 0;
    const NumberFormatSection& section = negative && !negativeFormat_.empty() ? negative_ : positive_;
    // A value that shows as zero is zero, so there is no "-0.00".
    if (section.roundsToZero(magnitude)) {
        // The string for zero outranks the zero format, which outranks the positive format.
        if (!stringForZero_.empty()) return stringForZero_;
        if (!zeroFormat_.empty()) return zero_.format(Decimal{}, symbols_);
        return positive_.format(Decimal{}, symbols_);
    }
    std::string text = section.format(magnitude, symbols_);
    // A positive format without placeholders is plain text, so no minus sign is put before it.
    return negative && negativeFormat_.empty() && positive_.hasDigits() ? "-" + text : text;
}

// Tries the zero texts, then the negative section, then the positive one after an optional minus
// sign. With "#,##0.00;(#,##0.00)", "(1,234.50)" reaches plainDigits as "1,234.50" and ends as
// -1234.5. Failure returns null and fills `error` when one is given.
Ref<Object> NumberFormatter::objectValueForString(const std::string& text, std::string* error) const {
    auto fail = [&](std::string_view why) -> Ref<Object> {
        if (error) *error = ns::format("\"%@\" is not a number: %@", text, why);
        return nullptr;
    };
    std::string_view rest = trimmed(text);
    // The zero texts are compared before the empty test, so a zero text made of blanks lets blank
    // input read as zero.
    if (!stringForZero_.empty() && rest == trimmed(stringForZero_)) return DecimalNumber::zero();
    if (!zeroFormat_.empty() && rest == trimmed(zero_.format(Decimal{}, symbols_))) return DecimalNumber::zero();
    if (rest.empty()) return fail("it is empty");
    bool negative = false, percent = false;
    std::string_view digits = rest;
    // A negative section without literal text would match any input and make plain numbers
    // negative.
    if (!negativeFormat_.empty() && negative_.hasLiteralText() && negative_.stripLiterals(rest, symbols_, digits)) {
        negative = true;
        percent = negative_.isPercent();
    } else {
        // The sign must lead: under "$0", "-$5" loses its sign here and the "$" below, while "$-5"
        // keeps "-" among the digits and fails.
        if (rest.starts_with('-')) {
            negative = true;
            rest = trimmed(rest.substr(1));
        }
        // Literals may be missing: "5" does not match "$0" and is read as it stands. Under "0%" a
        // bare "5" is likewise 5, not 0.05.
        if (positive_.stripLiterals(rest, symbols_, digits)) percent = positive_.isPercent();
        else digits = rest;
    }
    digits = trimmed(digits);
    // A percent sign counts even when the format has none, so "12%" reads as 0.12.
    if (digits.ends_with('%')) {
        percent = true;
        digits = trimmed(digits.substr(0, digits.size() - 1));
    }
    std::optional<std::string> plain = plainDigits(digits, symbols_.thousandSeparator, symbols_.decimalSeparator);
    if (!plain) return fail("it holds characters the format does not have");
    std::optional<Decimal> value = DecimalFromString(*plain);
    if (!value || value->isNaN) return fail("it is out of range");
    if (percent) DecimalMultiplyByPowerOf10(*value, *value, -2, RoundPlain);
    // Zero takes no sign, so "-0" reads as plain zero.
    if (negative && value->mantissa != 0) value->isNegative = true;
    return DecimalNumber::decimalNumberWithDecimal(*value);
}

// The parsed sections are not compared, since they follow from the format strings. hash() uses
// positiveFormat_ alone, which is compared here, so equal formatters hash alike.
bool NumberFormatter::isEqual(const Object* other) const {
    auto* formatter = dynamicCast<const NumberFormatter>(other);
    auto sameAttributes = [](const Dictionary* a, const Dictionary* b) { return a == b || (a && b && a->isEqual(b)); };
    return formatter && formatter->positiveFormat_ == positiveFormat_ && formatter->negativeFormat_ == negativeFormat_ &&
           formatter->zeroFormat_ == zeroFormat_ && formatter->stringForZero_ == stringForZero_ &&
           formatter->stringForNil_ == stringForNil_ && formatter->stringForNotANumber_ == stringForNotANumber_ &&
           formatter->symbols_.groupsThousands == symbols_.groupsThousands &&
           formatter->symbols_.thousandSeparator == symbols_.thousandSeparator &&
           formatter->symbols_.decimalSeparator == symbols_.decimalSeparator &&
           formatter->symbols_.currencySymbol == symbols_.currencySymbol &&
           formatter->localizesFormat_ == localizesFormat_ &&
           sameAttributes(formatter->positiveAttributes_.get(), positiveAttributes_.get()) &&
           sameAttributes(formatter->negativeAttributes_.get(), negativeAttributes_.get());
}

// Writes the format strings, not the sections, which initWithCoder parses again. Attributes are
// written only when set, so the reader has to test for their keys.
void NumberFormatter::encodeWithCoder(Coder* coder) const {
    requireKeyedCoder(coder, this);
    encodeString(coder, positiveFormat_, "NS.positiveformat");
    encodeString(coder, negativeFormat_, "NS.negativeformat");
    encodeString(coder, zeroFormat_, "NS.zeroformat");
    encodeString(coder, stringForZero_, "NS.zero");
    encodeString(coder, stringForNil_, "NS.nil");
    encodeString(coder, stringForNotANumber_, "NS.nan");
    encodeString(coder, symbols_.thousandSeparator, "NS.thousand");
    encodeString(coder, symbols_.decimalSeparator, "NS.decimal");
    encodeString(coder, symbols_.currencySymbol, "NS.currency");
    coder->encodeBool(symbols_.groupsThousands, "NS.hasthousands");
    coder->encodeBool(localizesFormat_, "NS.localized");
    if (positiveAttributes_) coder->encodeObject(positiveAttributes_.get(), "NS.positiveattrs");
    if (negativeAttributes_) coder->encodeObject(negativeAttributes_.get(), "NS.negativeattrs");
}

Ref<Object> NumberFormatter::initWithCoder(Coder* coder) {
    requireKeyedCoder(coder, this);
    setPositiveFormat(decodeString(coder, "NS.positiveformat", kDefaultPositiveFormat));
    setNegativeFormat(decodeString(coder, "NS.negativeformat"));
    setZeroFormat(decodeString(coder, "NS.zeroformat"));
    stringForZero_ = decodeString(coder, "NS.zero");
    stringForNil_ = decodeString(coder, "NS.nil");
    stringForNotANumber_ = decodeString(coder, "NS.nan", "NaN");
    symbols_.thousandSeparator = decodeString(coder, "NS.thousand", ",");
    symbols_.decimalSeparator = decodeString(coder, "NS.decimal", ".");
    symbols_.currencySymbol = decodeString(coder, "NS.currency", "$");
    // Must follow setPositiveFormat, which derives this flag from the format and would overwrite
    // the archived choice.
    symbols_.groupsThousands = coder->decodeBoolForKey("NS.hasthousands");
    localizesFormat_ = coder->decodeBoolForKey("NS.localized");
    for (auto [key, slot] : {std::pair{"NS.positiveattrs", &positiveAttributes_}, std::pair{"NS.negativeattrs", &negativeAttributes_}}) {
        Ref<Object> attributes = coder->containsValueForKey(key) ? coder->decodeObjectForKey(key) : nullptr;
        // Tested before the cast, which would turn an object of another type into null and hide
        // the mismatch. A missing key simply clears the slot.
        if (attributes && !ns::isa<Dictionary>(attributes.get()))
            raise(NSInvalidArgumentException, "NSNumberFormatter archive: %@ is not a dictionary", key);
        *slot = dynamicCast<Dictionary>(attributes);
    }
    return Ref<Object>(this);
}

} // namespace ns
