/*
 * Converts number formatters to and from a dictionary of strings, and compares them so that an
 * equal one can be found in a list. Red negatives are the delicate part, because a formatter can
 * hold them in two places: a foreground colour among its negative text attributes, or a marker at
 * the start of its negative format. Reading accepts either place, switching on uses the attribute,
 * and switching off clears both. The dictionary form keeps the plain format and the red flag under
 * separate keys, and the selectors at the end forward to the same functions.
 */
#include "NumberFormatter+ZNREditor.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Geometry.h"
#include "foundation/values/Number.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

using namespace ns;

namespace {

// Must stay in lower case: only the format's characters are lowered before the comparison. Its
// length is also the number of characters cut from a marked format.
constexpr std::string_view numberEditorRedMarker = "[red]";

// "[RED]0.00" matches in spite of its case, but " [Red]0.00" does not, as the marker has to come
// first. The size test keeps the loop inside a shorter format.
bool startsWithRedMarker(std::string_view format) {
    if (format.size() < numberEditorRedMarker.size()) return false;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can have.
    for (std::size_t i = 0; i < numberEditorRedMarker.size(); ++i)
        if (char(std::tolower(static_cast<unsigned char>(format[i]))) != numberEditorRedMarker[i]) return false;
    return true;
}

// A value of another type gives an empty string; a Number is not turned into text.
std::string dictionaryString(const Dictionary* dictionary, const char* key) {
    auto* value = dynamicCast<String>(dictionary->objectForKey(key));
    return value ? value->string() : std::string();
}

// Numbers and strings alike; true unless their integer value is 0.
bool dictionaryFlag(const Dictionary* dictionary, const char* key) {
    Object* value = dictionary->objectForKey(key);
    if (auto* number = dynamicCast<Number>(value)) return number->intValue() != 0;
    // atoi reads leading digits only, so "1" is true, while "0", an empty string and a word such
    // as "YES" are false.
    if (auto* text = dynamicCast<String>(value)) return std::atoi(text->string().c_str()) != 0;
    return false;
}

// Only a colour equal to redColor counts, not another shade; without attributes or without a
// foreground the answer is no.
bool hasRedForeground(const NumberFormatter* formatter) {
    Dictionary* attributes = formatter->textAttributesForNegativeValues();
    Object* colour = attributes ? attributes->objectForKey(NSForegroundColorAttributeName) : nullptr;
    return colour && colour->isEqual(Color::redColor().get());
}

Ref<NumberFormatter> withDictionaryAnswer(Class*, Dictionary* dictionary) {
    // The null test belongs here, since the function called reads the dictionary without one.
    return dictionary ? QVNumberFormatterWithDictionary(dictionary) : nullptr;
}
Ref<Dictionary> dictionaryAnswer(const NumberFormatter* formatter) {
    return QVNumberFormatterDictionaryRepresentation(formatter);
}
std::string plainNegativeAnswer(const NumberFormatter* formatter) { return QVNumberFormatterPlainNegativeFormat(formatter); }
bool negativeInRedAnswer(const NumberFormatter* formatter) { return QVNumberFormatterNegativeInRed(formatter); }
void setNegativeInRedAnswer(NumberFormatter* formatter, bool red) { QVNumberFormatterSetNegativeInRed(formatter, red); }
bool numberEqualityAnswer(const NumberFormatter* formatter, NumberFormatter* other) {
    return QVNumberFormatterIsEqualToNumberFormatter(formatter, other);
}
std::size_t equivalentIndexAnswer(const Array* formatters, NumberFormatter* formatter) {
    // The test comes before the decrement, so the unsigned index never wraps inside the body: a
    // count of 3 visits 2, 1 and 0, and an empty array visits nothing. A member that is no
    // NumberFormatter becomes null in the cast and so equals nothing.
    for (std::size_t i = formatters->count(); i-- > 0;)
        if (QVNumberFormatterIsEqualToNumberFormatter(dynamicCast<NumberFormatter>(formatters->objectAtIndex(i)), formatter))
            return i;
    return std::size_t(NotFound);
}

} // namespace

// The dictionary must not be null. The key "stringForNil" is not read, so that string stays as the
// new formatter has it.
Ref<NumberFormatter> QVNumberFormatterWithDictionary(const Dictionary* dictionary) {
    Ref<NumberFormatter> formatter = make<NumberFormatter>();
    formatter->setPositiveFormat(dictionaryString(dictionary, "positiveFormat"));
    formatter->setTextAttributesForPositiveValues(make<Dictionary>().get());
    formatter->setNegativeFormat(dictionaryString(dictionary, "negativeFormat"));
    // Has to follow setNegativeFormat. With the flag off it strips a red marker from the format
    // just set, so "[Red]-0.00" is left as "-0.00"; run earlier, it would find no marker to strip.
    QVNumberFormatterSetNegativeInRed(formatter.get(), dictionaryFlag(dictionary, "negativeInRed"));
    formatter->setStringForZero(dictionaryString(dictionary, "stringForZero"));
    formatter->setHasThousandSeparators(dictionaryFlag(dictionary, "hasThousandSeparators"));
    formatter->setLocalizesFormat(dictionaryFlag(dictionary, "localizesFormat"));
    return formatter;
}

Ref<Dictionary> QVNumberFormatterDictionaryRepresentation(const NumberFormatter* formatter) {
    Ref<MutableDictionary> dictionary = make<MutableDictionary>();
    // Strings rather than numbers, in a form dictionaryFlag reads back through atoi.
    auto flag = [](bool on) { return String::with(on ? "1" : "0"); };
    dictionary->setObjectForKey(String::with(formatter->positiveFormat()).get(), "positiveFormat");
    // The marker is dropped here because the next entry carries the red. A formatter rebuilt from
    // the result therefore shows red through its attributes, not its format.
    dictionary->setObjectForKey(String::with(QVNumberFormatterPlainNegativeFormat(formatter)).get(), "negativeFormat");
    dictionary->setObjectForKey(flag(QVNumberFormatterNegativeInRed(formatter)).get(), "negativeInRed");
    dictionary->setObjectForKey(String::with(formatter->stringForZero()).get(), "stringForZero");
    dictionary->setObjectForKey(String::with(formatter->stringForNil()).get(), "stringForNil");
    dictionary->setObjectForKey(flag(formatter->hasThousandSeparators()).get(), "hasThousandSeparators");
    dictionary->setObjectForKey(flag(formatter->localizesFormat()).get(), "localizesFormat");
    return dictionary;
}

// "[Red]-#,##0" gives "-#,##0", and a format without the marker comes back unchanged. One marker
// is removed, so a second one behind it would stay.
std::string QVNumberFormatterPlainNegativeFormat(const NumberFormatter* formatter) {
    const std::string& format = formatter->negativeFormat();
    return startsWithRedMarker(format) ? format.substr(numberEditorRedMarker.size()) : format;
}

bool QVNumberFormatterNegativeInRed(const NumberFormatter* formatter) {
    return hasRedForeground(formatter) || formatter->negativeFormatIsRed();
}

// Works on a mutable copy of the old attributes, so fonts and other entries survive and the
// formatter's own dictionary is not altered midway. Switching on leaves the format as it is, even
// if it has a marker.
void QVNumberFormatterSetNegativeInRed(NumberFormatter* formatter, bool red) {
    Ref<MutableDictionary> attributes = make<MutableDictionary>();
    if (Dictionary* old = formatter->textAttributesForNegativeValues()) attributes->addEntriesFromDictionary(old);
    if (red) {
        attributes->setObjectForKey(Color::redColor().get(), NSForegroundColorAttributeName);
    } else {
        // Takes away whatever foreground colour is there, red or not.
        attributes->removeObjectForKey(NSForegroundColorAttributeName);
        // A red marker would keep asking for red; the format is valid without it.
        if (formatter->negativeFormatIsRed()) formatter->setNegativeFormat(QVNumberFormatterPlainNegativeFormat(formatter));
    }
    formatter->setTextAttributesForNegativeValues(dynamicCast<Dictionary>(attributes->copy()).get());
}

// Negative formats are compared with their markers, so "[Red]0" and a plain "0" with a red
// attribute differ although both show red. Text attributes count only through that red flag, and
// null equals nothing.
bool QVNumberFormatterIsEqualToNumberFormatter(const NumberFormatter* formatter, const NumberFormatter* other) {
    return formatter && other && formatter->positiveFormat() == other->positiveFormat() &&
           formatter->negativeFormat() == other->negativeFormat() && formatter->stringForZero() == other->stringForZero() &&
           formatter->stringForNil() == other->stringForNil() &&
           QVNumberFormatterNegativeInRed(formatter) == QVNumberFormatterNegativeInRed(other) &&
           formatter->hasThousandSeparators() == other->hasThousandSeparators() &&
           formatter->localizesFormat() == other->localizesFormat();
}

std::size_t QVIndexOfEquivalentNumberFormatter(const std::vector<Ref<NumberFormatter>>& formatters,
                                               const NumberFormatter* formatter) {
    // Runs from the end, so with equal formatters at 1 and 4 the answer is 4. A null formatter to
    // look for gives NotFound.
    for (std::size_t i = formatters.size(); i-- > 0;)
        if (QVNumberFormatterIsEqualToNumberFormatter(formatters[i].get(), formatter)) return i;
    return std::size_t(NotFound);
}

NS_DEFINE_CATEGORY(QVRegisterNumberFormatterEditorAdditions) {
    Category<NumberFormatter>()
        .classMethod("numberFormatterWithDictionary:", &withDictionaryAnswer)
        .method("dictionaryRepresentation", &dictionaryAnswer)
        .method("plainNegativeFormat", &plainNegativeAnswer)
        .method("negativeInRed", &negativeInRedAnswer)
        .method("setNegativeInRed:", &setNegativeInRedAnswer)
        .method("isEqualToNumberFormatter:", &numberEqualityAnswer);
    Category<Array>().method("indexOfEquivalentNumberFormatter:", &equivalentIndexAnswer);
}
