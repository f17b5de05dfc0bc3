#pragma once
// The base of formatters: turns object values into text for display and
// editing, and text back into object values. Cells hold one to show and parse
// their values; concrete formatters (numbers, dates, ...) derive from it.
#include "foundation/runtime/Object.h"

#include <optional>
#include <string>
#include <string_view>

namespace ns {

template <class T>
class ClassBuilder;
class Coder;

class NS_EXPORT Formatter : public Object {
    NS_OBJECT(Formatter, Object)
    static void describeClass(ClassBuilder<Formatter>& b);

    // The text shown for `value`; nothing when the value is not one this
    // formatter handles. The base raises NSInvalidArgumentException: a
    // subclass must say how it formats.
    virtual std::optional<std::string> stringForObjectValue(Object* value) const;
    // The text offered for editing; the displayed text unless a subclass differs.
    virtual std::optional<std::string> editingStringForObjectValue(Object* value) const {
        return stringForObjectValue(value);
    }
    // The value of `text`, or nil with the reason in `error` when it does not parse.
    // The base raises NSInvalidArgumentException, as above.
    virtual Ref<Object> objectValueForString(const std::string& text, std::string* error) const;

protected:
    Formatter() = default;

    // Concrete formatters are archived in keyed archives only; these raise
    // NSInvalidArgumentException for a sequential coder and for a value of
    // the wrong class, so a damaged archive fails to decode instead of
    // leaving a half-made formatter.
    static void requireKeyedCoder(const Coder* coder, const Object* formatter);
    static void encodeString(Coder* coder, const std::string& value, std::string_view key);
    static std::string decodeString(Coder* coder, std::string_view key, std::string fallback = {});
    static std::optional<std::string> decodeOptionalString(Coder* coder, std::string_view key);
};

} // namespace ns
