#pragma once
// Whole numbers from 1 to 3999 as roman numerals, and numerals back into
// numbers; only the standard subtractive forms are read ("IV", not "IIII").
#include "foundation/values/Formatter.h"

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTRomanNumeralFormatter : public ns::Formatter {
    NS_OBJECT(KLTRomanNumeralFormatter, ns::Formatter)
    static void describeClass(ns::ClassBuilder<KLTRomanNumeralFormatter>& b);

    static constexpr long long KLTRomanNumeralMaximum = 3999;

    // Key "uppercase" (also answered as "isUppercase"); YES by default.
    bool isUppercase() const { return uppercase_; }
    void setUppercase(bool uppercase) { uppercase_ = uppercase; }

    // Numbers holding a whole value in range; nothing for any other value.
    std::optional<std::string> stringForObjectValue(ns::Object* value) const override;
    static std::optional<std::string> numeral(long long value, bool uppercase);
    // Either case.
    ns::Ref<ns::Object> objectValueForString(const std::string& text, std::string* error) const override;

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTRomanNumeralFormatter>(*this); }
    NS_CODING_SUPPORTED

protected:
    KLTRomanNumeralFormatter() = default;
    KLTRomanNumeralFormatter(const KLTRomanNumeralFormatter& other) : ns::Formatter(), uppercase_(other.uppercase_) {}

private:
    bool uppercase_ = true;
};
