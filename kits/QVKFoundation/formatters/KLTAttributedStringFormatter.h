#pragma once
// Formats text values (attributed or plain) for a merge token. The text is
// the value's own; the four flags tell whoever sets the text in place which of
// the value's attributes to carry over: its font, its font size limited to
// the token's size, its font size scaled to the token's, and its colour.
#include "foundation/values/Formatter.h"

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTAttributedStringFormatter : public ns::Formatter {
    NS_OBJECT(KLTAttributedStringFormatter, ns::Formatter)
    static void describeClass(ns::ClassBuilder<KLTAttributedStringFormatter>& b);

    // Keys "setFont", "limitFontSize", "scaleFontSize", "setColour".
    bool setFont() const { return setFont_; }
    void setSetFont(bool on) { setFont_ = on; }
    bool limitFontSize() const { return limitFontSize_; }
    void setLimitFontSize(bool on) { limitFontSize_ = on; }
    bool scaleFontSize() const { return scaleFontSize_; }
    void setScaleFontSize(bool on) { scaleFontSize_ = on; }
    bool setColour() const { return setColour_; }
    void setSetColour(bool on) { setColour_ = on; }
    const std::string& stringForNil() const { return stringForNil_; }
    void setStringForNil(const std::string& text) { stringForNil_ = text; }

    // Strings as they are, attributed strings (anything answering "string")
    // as their text, nil as the string for nil; nothing for other values.
    std::optional<std::string> stringForObjectValue(ns::Object* value) const override;
    // The text as a string.
    ns::Ref<ns::Object> objectValueForString(const std::string& text, std::string* error) const override;

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTAttributedStringFormatter>(*this); }
    NS_CODING_SUPPORTED

protected:
    KLTAttributedStringFormatter() = default;
    KLTAttributedStringFormatter(const KLTAttributedStringFormatter& other)
        : ns::Formatter(), setFont_(other.setFont_), limitFontSize_(other.limitFontSize_),
          scaleFontSize_(other.scaleFontSize_), setColour_(other.setColour_), stringForNil_(other.stringForNil_) {}

private:
    bool setFont_ = false, limitFontSize_ = false, scaleFontSize_ = false, setColour_ = false;
    std::string stringForNil_;
};
