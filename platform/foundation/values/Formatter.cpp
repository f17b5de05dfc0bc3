/*
 * Supplies the base behaviour of formatters and the archiving helpers their subclasses share. The
 * two conversions raise until a subclass overrides them, and editing text fails the same way
 * because its default forwards to the display text. The helpers read and write strings by key, so
 * a subclass calls the keyed-coder check before using them.
 */
#include "foundation/values/Formatter.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Formatter, "NSFormatter")

void Formatter::describeClass(ClassBuilder<Formatter>& b) {
    b NS_MEMBERS(stringForObjectValue, editingStringForObjectValue);
}

std::optional<std::string> Formatter::stringForObjectValue(Object*) const {
    raise(NSInvalidArgumentException, "%@ stringForObjectValue: not implemented by this formatter", className());
}

Ref<Object> Formatter::objectValueForString(const std::string&, std::string*) const {
    raise(NSInvalidArgumentException, "%@ getObjectValue:forString: not implemented by this formatter", className());
}

void Formatter::requireKeyedCoder(const Coder* coder, const Object* formatter) {
    if (!coder->allowsKeyedCoding())
        raise(NSInvalidArgumentException, "%@ is archived in keyed archives only", formatter->className());
}

void Formatter::encodeString(Coder* coder, const std::string& value, std::string_view key) {
    coder->encodeObject(String::with(value).get(), key);
}

// A missing key and a stored nil both give nullopt, while an object that is not a string raises.
std::optional<std::string> Formatter::decodeOptionalString(Coder* coder, std::string_view key) {
    if (!coder->containsValueForKey(key)) return std::nullopt;
    Ref<Object> value = coder->decodeObjectForKey(key);
    if (!value) return std::nullopt;
    const std::string* text = value->textIfString();
    if (!text) raise(NSInvalidArgumentException, "formatter archive: the value for %@ is not a string", key);
    return *text;
}

std::string Formatter::decodeString(Coder* coder, std::string_view key, std::string fallback) {
    std::optional<std::string> text = decodeOptionalString(coder, key);
    // The fallback covers only a missing or nil value; a stored empty string is returned as it is.
    return text ? *text : std::move(fallback);
}

} // namespace ns
