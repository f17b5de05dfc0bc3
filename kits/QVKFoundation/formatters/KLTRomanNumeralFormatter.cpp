/*
 * Writes whole numbers as roman numerals and reads them back, both by walking one table from the
 * largest value down. numeral holds the range check, 1 to 3999, for both directions. Reading first
 * adds up symbols greedily and then accepts the value only if numeral writes the same letters
 * again. The uppercase setting affects writing alone.
 */
#include "QVKFoundation/formatters/KLTRomanNumeralFormatter.h"

#include "QVKFoundation/formatters/KLTFormatterSupport.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Number.h"

NS_DEFINE_CLASS(KLTRomanNumeralFormatter)

namespace {

struct Symbol {
    int value;
    const char* upper;
    const char* lower;
};

// Must stay in descending order, with the subtractive pairs in their places: were "D" tried before
// "CM", 900 would come out as "DCCCC".
constexpr Symbol kSymbols[] = {
    {1000, "M", "m"}, {900, "CM", "cm"}, {500, "D", "d"}, {400, "CD", "cd"}, {100, "C", "c"}, {90, "XC", "xc"},
    {50, "L", "l"},   {40, "XL", "xl"},  {10, "X", "x"},  {9, "IX", "ix"},   {5, "V", "v"},   {4, "IV", "iv"},
    {1, "I", "i"},
};

} // namespace

void KLTRomanNumeralFormatter::describeClass(ns::ClassBuilder<KLTRomanNumeralFormatter>& b) {
    b.property("uppercase", &KLTRomanNumeralFormatter::isUppercase, &KLTRomanNumeralFormatter::setUppercase);
    NS_METHODS(b, isUppercase);
}

std::optional<std::string> KLTRomanNumeralFormatter::numeral(long long value, bool uppercase) {
    if (value < 1 || value > KLTRomanNumeralMaximum) return std::nullopt;
    std::string text;
    // 1994 loses 1000, 900, 90 and 4 in turn and becomes "MCMXCIV".
    for (const Symbol& symbol : kSymbols)
        for (; value >= symbol.value; value -= symbol.value) text += uppercase ? symbol.upper : symbol.lower;
    return text;
}

std::optional<std::string> KLTRomanNumeralFormatter::stringForObjectValue(ns::Object* value) const {
    std::optional<ns::Decimal> decimal = KLTDecimalOfValue(value);
    if (!decimal || decimal->isNaN || decimal->isNegative) return std::nullopt;
    ns::Decimal whole;
    // Rounding serves only to detect a fraction: 4.5 becomes 4, differs from the original and is
    // refused.
    ns::DecimalRound(whole, *decimal, 0, ns::RoundDown);
    if (ns::DecimalCompare(whole, *decimal) != ns::ComparisonResult::Same) return std::nullopt;
    // Large values are turned away while still decimals, before the conversion to long long. Zero
    // passes this test and is refused by numeral.
    if (ns::DecimalCompare(whole, ns::DecimalFromLongLong(KLTRomanNumeralMaximum)) == ns::ComparisonResult::Descending)
        return std::nullopt;
    return numeral(ns::DecimalToLongLong(whole), uppercase_);
}

ns::Ref<ns::Object> KLTRomanNumeralFormatter::objectValueForString(const std::string& text, std::string* error) const {
    // Reads greedily by the same table that writes, then insists that writing
    // the value gives the text back, which refuses every non-standard form.
    long long value = 0;
    std::size_t at = 0;
    std::string upper;
    // Only ASCII letters are raised, so mixed case such as "xIv" is read too.
    for (char c : text) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    for (const Symbol& symbol : kSymbols) {
        std::string_view letters = symbol.upper;
        // The limit ends a long run of "M" early; whatever stops there is above 3999 and fails the
        // check below.
        while (upper.compare(at, letters.size(), letters) == 0 && value < 10000) {
            value += symbol.value;
            at += letters.size();
        }
    }
    // "IIII" adds up to 4, but 4 is written "IV", so it is refused. "IM" stops after the "I" with
    // a letter left over. Empty text gives 0, for which numeral has no result.
    if (at == upper.size() && numeral(value, true) == upper) return ns::Number::withInt(value);
    if (error) *error = ns::format("\"%@\" is not a roman numeral from I to MMMCMXCIX", text);
    return nullptr;
}

void KLTRomanNumeralFormatter::encodeWithCoder(ns::Coder* coder) const {
    KLTEncodeFormatterProperties(coder, this, {"uppercase"});
}

ns::Ref<ns::Object> KLTRomanNumeralFormatter::initWithCoder(ns::Coder* coder) {
    KLTDecodeFormatterProperties(coder, this, {"uppercase"});
    return ns::Ref<ns::Object>(this);
}
