#pragma once
// The base of formatters: turns object values into text for display and
// editing, and text back into object values. Cells hold one to show and parse
// their values; concrete formatters (numbers, dates, ...) derive from it.
#include "foundation/runtime/Object.h"

#include <optional>
#include <string>

namespace ns {

template <class T>
class ClassBuilder;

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
};

} // namespace ns
