/*
 * Holds what the formatters share: localized names, keyed archiving, exact decimals and
 * placeholder replacement. The two archiving functions work on key lists and reach the settings
 * through valueForKey and setValueForKey, so a formatter needs no coding code beyond its list.
 */
#include "QVKFoundation/formatters/KLTFormatterSupport.h"

#include "QVKFoundation/QVKFramework.h"
#include "foundation/archives/Coder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"

std::string KLTFormatterText(std::string_view key) {
    auto* framework = ns::metaclassCast<QVKFramework>(QVKFramework::classObject());
    return framework->localizedString(key, "", "Formatters");
}

void KLTEncodeFormatterProperties(ns::Coder* coder, const ns::Object* formatter, std::initializer_list<const char*> keys) {
    // Settings are found by name and may be absent, which needs a keyed archive.
    if (!coder->allowsKeyedCoding())
        ns::raise(ns::NSInvalidArgumentException, "%@ is archived in keyed archives only", formatter->className());
    auto* object = const_cast<ns::Object*>(formatter); // reading keys changes nothing
    for (const char* key : keys) {
        ns::Ref<ns::Object> value = object->valueForKey(key);
        // A nil setting is left out; when decoding, the formatter then keeps the value it already
        // has.
        if (value) coder->encodeObject(value.get(), key);
    }
}

void KLTDecodeFormatterProperties(ns::Coder* coder, ns::Object* formatter, std::initializer_list<const char*> keys) {
    if (!coder->allowsKeyedCoding())
        ns::raise(ns::NSInvalidArgumentException, "%@ is archived in keyed archives only", formatter->className());
    for (const char* key : keys) {
        // An absent key leaves the current value alone, so archives that lack a newer setting
        // still load.
        if (!coder->containsValueForKey(key)) continue;
        ns::Ref<ns::Object> value = coder->decodeObjectForKey(key);
        ns::Ref<ns::Object> current = formatter->valueForKey(key);
        // The current value shows which type is expected: text goes with text and numbers with
        // numbers, whatever their exact classes, and anything else must be of the current value's
        // class or a subclass. A string stored for "limitCount" therefore raises. Keys handled
        // before the failing one have already been set.
        bool sameKind = !value || !current || (value->textIfString() && current->textIfString()) ||
                        (ns::isa<ns::Number>(value.get()) && ns::isa<ns::Number>(current.get())) ||
                        value->isa()->isSubclassOfClass(current->isa());
        if (!sameKind)
            ns::raise(ns::NSInvalidArgumentException, "%@ archive: the value for %@ is a %@", formatter->className(), key,
                      value->className());
        formatter->setValueForKey(value.get(), key);
    }
}

std::optional<ns::Decimal> KLTDecimalOfValue(ns::Object* value) {
    auto* number = ns::dynamicCast<ns::Number>(value);
    if (!number) return std::nullopt;
    // Tested first because a decimal number is also a Number, and the conversions below could lose
    // digits.
    if (auto* decimal = ns::dynamicCast<ns::DecimalNumber>(number)) return decimal->decimalValue();
    if (number->isFloatingPoint()) return ns::DecimalFromDouble(number->doubleValue());
    // Kept apart from the signed case because values above the signed range, such as
    // 18446744073709551615, don't fit in a long long.
    if (number->kind() == ns::Number::Kind::Unsigned) return ns::DecimalFromUnsignedLongLong(number->unsignedLongLongValue());
    return ns::DecimalFromLongLong(number->longLongValue());
}

// Replaces each "%@" in one pass over the format. Inserted text is not scanned again, so a "%@"
// inside it stays as it is, and other percent signs, including one at the very end, are copied
// unchanged.
std::string KLTReplacePlaceholder(std::string_view format, std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.substr(i, 2) == "%@") {
            out += text;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}
