/*
 * Builds attributed text from a formatter's plain text, layering the caller's default attributes
 * and a number formatter's own, chosen by the value's sign. The category at the end makes the
 * function a method of Formatter.
 */
#include "appkit/Formatter+AttributedString.h"

#include "appkit/AttributedString.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/NumberFormatter.h"

namespace ns {

namespace {

// A decimal needs a nonzero mantissa besides its sign flag, so a negative zero takes the positive
// attributes. A value that is no number counts as not negative.
bool isNegative(Object* value) {
    if (auto* decimal = dynamicCast<DecimalNumber>(value))
        return decimal->decimalValue().isNegative && decimal->decimalValue().mantissa != 0;
    auto* number = dynamicCast<Number>(value);
    return number && number->compare(Number::withInt(0).get()) == ComparisonResult::Ascending;
}

} // namespace

Ref<AttributedString> FormatterAttributedStringForObjectValue(const Formatter* formatter, Object* value,
                                                              const Dictionary* defaultAttributes) {
    std::optional<std::string> text = formatter->stringForObjectValue(value);
    if (!text) return nullptr;
    auto attributes = make<MutableDictionary>();
    if (defaultAttributes) attributes->addEntriesFromDictionary(defaultAttributes);
    if (auto* numbers = dynamicCast<const NumberFormatter>(formatter)) {
        Dictionary* own = isNegative(value) ? numbers->textAttributesForNegativeValues()
                                            : numbers->textAttributesForPositiveValues();
        // Added after the defaults, so the formatter's own attribute wins where both have the same
        // key.
        if (own) attributes->addEntriesFromDictionary(own);
    }
    return AttributedString::with(*text, attributes.get());
}

NS_DEFINE_CATEGORY(RegisterFormatterAttributedStrings) {
    Category<Formatter>().method("attributedStringForObjectValue:withDefaultAttributes:",
                                 &FormatterAttributedStringForObjectValue);
}

} // namespace ns
