/*
 * Splits a number's magnitude into digit texts, turns these into a list of words and sets the
 * joined words into the positive or negative format. The style picks the split and the extra words
 * in stringForObjectValue, while WordList looks each word up and gives it the letter case of its
 * kind. The sign is put aside at the start and only chooses the format at the end. Capitalizing
 * the first letter comes last, so it acts on the finished text, format included. Settings are
 * plain properties that are archived by name.
 */
#include "QVKFoundation/formatters/KLTNumberToWordsFormatter.h"

#include "QVKFoundation/formatters/KLTFormatterSupport.h"
#include "QVKFoundation/formatters/KLTStringCaseFormatter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <vector>

NS_DEFINE_CLASS(KLTNumberToWordsFormatter)

namespace {

// These names must match the properties registered in describeClass, because archiving reaches
// them by name. A new setting belongs here, in describeClass and in the copy constructor.
constexpr std::initializer_list<const char*> kNumberToWordsKeys = {
    "wordFormatStyle", "positiveFormat",     "negativeFormat",  "digitFormat",
    "digitLetterCase", "currencyLetterCase", "otherLetterCase", "initialLetterCapitalization"};

// Indexed by value, 0 to 19; the single digits of a fraction use the same table.
constexpr const char* kUnitWords[] = {"zero",    "one",     "two",       "three",    "four",
                                      "five",    "six",     "seven",     "eight",    "nine",
                                      "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                      "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// Indexed by the tens digit. The first two entries stay empty because belowHundred takes values
// under 20 from kUnitWords.
constexpr const char* kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
// Short-scale names of 1000^1 ... 1000^12.
constexpr const char* kScales[] = {"",           "thousand",    "million",    "billion",   "trillion",
                                   "quadrillion", "quintillion", "sextillion", "septillion", "octillion",
                                   "nonillion",   "decillion",   "undecillion"};

// The two enumerations number their cases differently: lower case is 0 here but 2 in the string
// case formatter, where 0 leaves text as it is. Passing the number straight through would pick the
// wrong case. Values outside the list become lower case.
int caseTypeOf(int letterCase) {
    switch (letterCase) {
    case KLTNumberToWordsFormatter::KLTUpperLetterCase: return KLTStringCaseFormatter::KLTUppercase;
    case KLTNumberToWordsFormatter::KLTCapitalizedLetterCase: return KLTStringCaseFormatter::KLTCapitalizedCase;
    default: return KLTStringCaseFormatter::KLTLowercase;
    }
}

// Collects the words in reading order, each already in its letter case. It keeps a reference to
// the formatter, so it must not outlive it.
class WordList {
public:
    WordList(const KLTNumberToWordsFormatter& formatter) : formatter_(formatter) {}
    void digitWord(const char* key) { add(KLTFormatterText(key), formatter_.digitLetterCase()); }
    void currencyWord(const char* key) { add(KLTFormatterText(key), formatter_.currencyLetterCase()); }
    void otherWord(const char* key) { add(KLTFormatterText(key), formatter_.otherLetterCase()); }
    // Skips both the string table and the letter case; meant for text such as "67/100".
    void literal(const std::string& text) { words_.push_back(text); }
    // 1-99 as one word ("forty-five").
    void belowHundred(int value) {
        // Zero would come out as "zero" here, so callers pass only values above it.
        if (value < 20) return digitWord(kUnitWords[value]);
        std::string word = KLTFormatterText(kTens[value / 10]);
        if (value % 10) word += "-" + KLTFormatterText(kUnitWords[value % 10]);
        // The hyphenated pair is a single entry, so the separator never falls inside it.
        add(word, formatter_.digitLetterCase());
    }
    // The words of a whole number given by its decimal digits; false beyond the scales.
    bool wholeNumber(const std::string& digits) {
        // Rounds up to whole groups of three: "12346" has 5 digits and gives 2 groups. The 13
        // entries of kScales therefore allow 39 digits.
        std::size_t groups = (digits.size() + 2) / 3;
        if (groups > std::size(kScales)) return false;
        bool any = false;
        // Runs from the highest group down; group is also the index into kScales.
        for (std::size_t group = groups; group-- > 0;) {
            // Groups are counted from the right, so only the first may be short. For "12346",
            // group 1 ends at 2 and is "12", group 0 covers 2 to 5 and is "346".
            std::size_t end = digits.size() - group * 3;
            std::size_t start = end >= 3 ? end - 3 : 0;
            int value = std::stoi(digits.substr(start, end - start));
            // An empty group drops its scale name as well: "1000000" is "one million", with no
            // "thousand".
            if (value == 0) continue;
            any = true;
            if (value >= 100) {
                digitWord(kUnitWords[value / 100]);
                digitWord("hundred");
            }
            if (value % 100) belowHundred(value % 100);
            if (group > 0) digitWord(kScales[group]);
        }
        // Reached without a word only when every group was zero.
        if (!any) digitWord("zero");
        return true;
    }
    std::string joined(const std::string& separator) const {
        std::string text;
        for (std::size_t i = 0; i < words_.size(); ++i) text += (i ? separator : "") + words_[i];
        return text;
    }

private:
    const KLTNumberToWordsFormatter& formatter_;
    std::vector<std::string> words_;

    void add(const std::string& word, int letterCase) {
        words_.push_back(KLTStringCaseFormatter::textInCase(word, caseTypeOf(letterCase)));
    }
};

// Raises the first letter, passing over digits, spaces and punctuation before it. Because the
// format is already applied, "minus five" becomes "Minus five".
std::string withInitialCapital(const std::string& text) {
    icu::UnicodeString string = icu::UnicodeString::fromUTF8(text);
    // Steps by code point, so a letter stored as a surrogate pair is read and replaced whole.
    for (int32_t i = 0; i < string.length(); i = string.moveIndex32(i, 1)) {
        UChar32 c = string.char32At(i);
        if (!u_isalpha(c)) continue;
        icu::UnicodeString first(u_totitle(c));
        string.replace(i, U16_LENGTH(c), first);
        break;
    }
    std::string out;
    string.toUTF8String(out);
    return out;
}

// The digits before and after the decimal point, rounded to the given places; a negative count
// keeps every digit. The value must not be negative, as a sign would end up among the digits.
std::pair<std::string, std::string> wholeAndFraction(const ns::Decimal& value, int places) {
    ns::Decimal rounded = value;
    // Rounding comes before the split so that it can carry: 45.999 with two places gives "46" and
    // "00".
    if (places >= 0) ns::DecimalRound(rounded, value, places, ns::RoundPlain);
    std::string digits = ns::DecimalString(rounded);
    std::size_t point = digits.find('.');
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    // Pads to the full width: 12.5 gives "50", which would otherwise be read as 5 cents.
    if (places > 0) fraction.resize(static_cast<std::size_t>(places), '0');
    return {digits.substr(0, point), fraction};
}

} // namespace

void KLTNumberToWordsFormatter::describeClass(ns::ClassBuilder<KLTNumberToWordsFormatter>& b) {
    b NS_PROPERTIES((wordFormatStyle, setWordFormatStyle), (positiveFormat, setPositiveFormat),
                    (negativeFormat, setNegativeFormat), (digitFormat, setDigitFormat),
                    (digitLetterCase, setDigitLetterCase), (currencyLetterCase, setCurrencyLetterCase),
                    (otherLetterCase, setOtherLetterCase),
                    (initialLetterCapitalization, setInitialLetterCapitalization));
}

// copy() goes through this constructor, so a setting left out here would fall back to its default
// in copies.
KLTNumberToWordsFormatter::KLTNumberToWordsFormatter(const KLTNumberToWordsFormatter& other)
    : ns::Formatter(), wordFormatStyle_(other.wordFormatStyle_), positiveFormat_(other.positiveFormat_),
      negativeFormat_(other.negativeFormat_), digitFormat_(other.digitFormat_),
      digitLetterCase_(other.digitLetterCase_), currencyLetterCase_(other.currencyLetterCase_),
      otherLetterCase_(other.otherLetterCase_), initialLetterCapitalization_(other.initialLetterCapitalization_) {}

std::optional<std::string> KLTNumberToWordsFormatter::stringForObjectValue(ns::Object* value) const {
    std::optional<ns::Decimal> decimal = KLTDecimalOfValue(value);
    if (!decimal || decimal->isNaN) return std::nullopt;
    ns::Decimal magnitude = *decimal;
    // Dropped because the digits index kUnitWords below, where a minus sign would fall outside the
    // table.
    magnitude.isNegative = false;
    WordList words(*this);
    std::string separator = " ";
    switch (wordFormatStyle_) {
    case KLTWordsWithDecimalsStyle: {
        // -1 asks for no rounding, so all decimals are read out.
        auto [whole, fraction] = wholeAndFraction(magnitude, -1);
        // The number has more digits than the scales can name, so there is no text at all instead
        // of a partial one.
        if (!words.wholeNumber(whole)) return std::nullopt;
        if (!fraction.empty()) words.otherWord("point");
        for (char digit : fraction) words.digitWord(kUnitWords[digit - '0']);
        break;
    }
    case KLTWordsWithFractionStyle:
    case KLTChequeStyle: {
        auto [whole, cents] = wholeAndFraction(magnitude, 2);
        if (!words.wholeNumber(whole)) return std::nullopt;
        words.otherWord("and");
        words.literal(cents + "/100");
        if (wordFormatStyle_ == KLTChequeStyle) words.currencyWord("dollars");
        break;
    }
    case KLTCurrencyStyle: {
        auto [whole, cents] = wholeAndFraction(magnitude, 2);
        if (!words.wholeNumber(whole)) return std::nullopt;
        // Looks at the rounded whole: 1.004 gives "one dollar", 1.995 gives "two dollars", and
        // 0.50 "zero dollars and fifty cents".
        words.currencyWord(whole == "1" ? "dollar" : "dollars");
        // Whole amounts end at the currency word; this also keeps 0 away from belowHundred.
        if (cents != "00") {
            words.otherWord("and");
            // "07" is read as decimal 7 and gives "seven".
            words.belowHundred(std::stoi(cents));
            words.currencyWord(cents == "01" ? "cent" : "cents");
        }
        break;
    }
    case KLTDigitsStyle:
        // Goes digit by digit without wholeNumber, so the limit of the scales does not apply.
        for (char c : ns::DecimalString(magnitude)) {
            if (c == '.') words.digitWord("point");
            else words.digitWord(kUnitWords[c - '0']);
        }
        // Stands between all the words of this style, also around "point".
        separator = digitFormat_;
        break;
    // Style 0 and unknown styles: rounded to a whole number.
    default: {
        auto [whole, fraction] = wholeAndFraction(magnitude, 0);
        if (!words.wholeNumber(whole)) return std::nullopt;
        break;
    }
    }
    // Asks the original decimal, since magnitude has lost its sign. A negative zero uses the
    // positive format.
    bool negative = decimal->isNegative && decimal->mantissa != 0;
    std::string text = KLTReplacePlaceholder(negative ? negativeFormat_ : positiveFormat_, words.joined(separator));
    return initialLetterCapitalization_ ? withInitialCapital(text) : text;
}

ns::Ref<ns::Object> KLTNumberToWordsFormatter::objectValueForString(const std::string& text, std::string* error) const {
    if (error) *error = ns::format("\"%@\" cannot be read: numbers in words are not read back", text);
    return nullptr;
}

void KLTNumberToWordsFormatter::encodeWithCoder(ns::Coder* coder) const {
    KLTEncodeFormatterProperties(coder, this, kNumberToWordsKeys);
}

// Keys absent from the archive keep the defaults set in the class.
ns::Ref<ns::Object> KLTNumberToWordsFormatter::initWithCoder(ns::Coder* coder) {
    KLTDecodeFormatterProperties(coder, this, kNumberToWordsKeys);
    return ns::Ref<ns::Object>(this);
}
