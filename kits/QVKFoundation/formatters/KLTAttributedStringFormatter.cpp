/*
 * Gives the plain text of a string or of an object that answers "string", and turns typed text
 * back into a plain string. The font, size and colour flags don't affect either direction; they
 * are only held, copied and archived here for the code that sets the text in place.
 */
#include "QVKFoundation/formatters/KLTAttributedStringFormatter.h"

#include "QVKFoundation/formatters/KLTFormatterSupport.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Null.h"

NS_DEFINE_CLASS(KLTAttributedStringFormatter)

void KLTAttributedStringFormatter::describeClass(ns::ClassBuilder<KLTAttributedStringFormatter>& b) {
    b NS_PROPERTIES((setFont, setSetFont), (limitFontSize, setLimitFontSize),
                    (scaleFontSize, setScaleFontSize), (setColour, setSetColour),
                    (stringForNil, setStringForNil));
}

std::optional<std::string> KLTAttributedStringFormatter::stringForObjectValue(ns::Object* value) const {
    value = ns::nilIfNull(value);
    if (!value) return stringForNil_;
    if (const std::string* text = value->textIfString()) return *text;
    // Asking by selector avoids a dependency on the library that defines attributed strings. The
    // result is checked as well, since an unrelated class could answer "string" with something
    // other than text.
    static const ns::SEL string("string");
    if (value->respondsToSelector(string)) {
        ns::Ref<ns::Object> text = value->performSelector(string);
        if (text && text->textIfString()) return *text->textIfString();
    }
    return std::nullopt;
}

ns::Ref<ns::Object> KLTAttributedStringFormatter::objectValueForString(const std::string& text, std::string*) const {
    return ns::String::with(text);
}

void KLTAttributedStringFormatter::encodeWithCoder(ns::Coder* coder) const {
    KLTEncodeFormatterProperties(coder, this, {"setFont", "limitFontSize", "scaleFontSize", "setColour", "stringForNil"});
}

ns::Ref<ns::Object> KLTAttributedStringFormatter::initWithCoder(ns::Coder* coder) {
    // Must list the same keys as encodeWithCoder; a key missing here would be written but never
    // restored.
    KLTDecodeFormatterProperties(coder, this, {"setFont", "limitFontSize", "scaleFontSize", "setColour", "stringForNil"});
    return ns::Ref<ns::Object>(this);
}
