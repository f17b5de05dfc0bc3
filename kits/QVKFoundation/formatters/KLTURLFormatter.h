#pragma once
// Shows a URL, or a part of it, through a format of directives:
//   %a the whole URL   %s scheme   %u user   %h host   %p port
//   %P path (escapes resolved)   %l last path component   %q query
//   %f fragment   %% a percent sign
// Any other character after % stands for itself with the %. A missing part
// gives nothing. Text reads back as a URL.
#include "foundation/values/Array.h"
#include "foundation/values/Formatter.h"

namespace ns {
template <class T>
class ClassBuilder;
class URL;
}

class NS_EXPORT KLTURLFormatter : public ns::Formatter {
    NS_OBJECT(KLTURLFormatter, ns::Formatter)
    static void describeClass(ns::ClassBuilder<KLTURLFormatter>& b);

    // The directives in the order an editor offers them.
    static ns::Ref<ns::Array> directives();

    // "%a" by default.
    const std::string& urlFormatString() const { return urlFormatString_; }
    void setUrlFormatString(const std::string& format) { urlFormatString_ = format; }
    const std::string& stringForNil() const { return stringForNil_; }
    void setStringForNil(const std::string& text) { stringForNil_ = text; }

    // URLs, and strings that are URLs; nil gives the string for nil; other values nothing.
    std::optional<std::string> stringForObjectValue(ns::Object* value) const override;
    std::string stringForURL(const ns::URL* url) const;
    ns::Ref<ns::Object> objectValueForString(const std::string& text, std::string* error) const override;

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTURLFormatter>(*this); }
    NS_CODING_SUPPORTED

protected:
    KLTURLFormatter() = default;
    KLTURLFormatter(const KLTURLFormatter& other)
        : ns::Formatter(), urlFormatString_(other.urlFormatString_), stringForNil_(other.stringForNil_) {}

private:
    std::string urlFormatString_ = "%a", stringForNil_;
};
