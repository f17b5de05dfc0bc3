#pragma once
// Uniform resource locators as the system reads them from other programs'
// files: parsed into scheme, host and path, with percent escapes resolved in
// the path. Relative references and the rarer parts (user, port, query,
// fragment) are kept in the text but not interpreted beyond the path.
#include "foundation/runtime/Object.h"

#include <string>
#include <string_view>

namespace ns {

class NS_EXPORT URL : public Object {
    NS_OBJECT(URL, Object)

    // Nil for text that is not a URL: empty, with white space, control or
    // non-ASCII characters, or with a malformed percent escape.
    static Ref<URL> URLWithString(std::string_view text);
    // The "file" URL of an absolute path, escaped as needed.
    static Ref<URL> fileURLWithPath(std::string_view path);

    const std::string& absoluteString() const { return text_; }
    // Empty when the text has no scheme.
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    // The path with escapes resolved and without a trailing slash (except "/").
    const std::string& path() const { return path_; }
    bool isFileURL() const { return scheme_ == "file"; }

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override { return std::hash<std::string>{}(text_); }
    std::string description() const override { return text_; }
    Ref<Object> copy() const override { return const_cast<URL*>(this); }

protected:
    URL() = default;

private:
    std::string text_, scheme_, host_, path_;
};

} // namespace ns
