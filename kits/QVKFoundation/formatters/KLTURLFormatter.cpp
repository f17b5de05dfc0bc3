/*
 * Turns a URL into text by walking a format string and replacing its directives with parts of the
 * URL; text is read back as a whole URL, whatever the format says. stringForObjectValue sorts out
 * nil, URLs and strings, then hands a URL to stringForURL, which takes scheme, host and path from
 * the URL object and user, port, query and fragment from partsOf. The format and the string for
 * nil are the only state, and both are archived by name.
 */
#include "QVKFoundation/formatters/KLTURLFormatter.h"

#include "QVKFoundation/formatters/KLTFormatterSupport.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Null.h"
#include "foundation/values/URL.h"

#include <string_view>

NS_DEFINE_CLASS(KLTURLFormatter)

namespace {

// The parts the platform's URL does not split out, read from its text.
struct URLParts {
    // Views into the text given to partsOf, so that text must outlive them; a part the URL lacks
    // stays empty.
    std::string_view user, port, query, fragment;
};

URLParts partsOf(std::string_view text) {
    URLParts parts;
    if (std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        parts.fragment = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (std::size_t question = text.find('?'); question != std::string_view::npos) {
        parts.query = text.substr(question + 1);
        text = text.substr(0, question);
    }
    std::size_t authority = text.find("//");
    if (authority == std::string_view::npos) return parts;
    text.remove_prefix(authority + 2);
    text = text.substr(0, text.find('/'));
    if (std::size_t at = text.rfind('@'); at != std::string_view::npos) {
        parts.user = text.substr(0, at);
        parts.user = parts.user.substr(0, parts.user.find(':')); // never the password
        text.remove_prefix(at + 1);
    }
    // A colon with a ']' after it lies inside a bracketed IPv6 host: "[::1]" has no port,
    // "[::1]:80" has port "80".
    if (std::size_t colon = text.rfind(':'); colon != std::string_view::npos && text.find(']', colon) == std::string_view::npos)
        parts.port = text.substr(colon + 1);
    return parts;
}

} // namespace

void KLTURLFormatter::describeClass(ns::ClassBuilder<KLTURLFormatter>& b) {
    b NS_PROPERTIES((urlFormatString, setUrlFormatString), (stringForNil, setStringForNil));
    NS_METHODS(b, directives);
}

ns::Ref<ns::Array> KLTURLFormatter::directives() {
    auto list = ns::make<ns::MutableArray>();
    // Each entry has its case in stringForURL; a new directive needs both.
    for (const char* directive : {"%a", "%s", "%u", "%h", "%p", "%P", "%l", "%q", "%f", "%%"})
        list->addObject(ns::String::with(directive).get());
    return list;
}

std::string KLTURLFormatter::stringForURL(const ns::URL* url) const {
    const std::string& whole = url->absoluteString();
    URLParts parts = partsOf(whole);
    std::string text;
    for (std::size_t i = 0; i < urlFormatString_.size(); ++i) {
        char c = urlFormatString_[i];
        // A '%' at the very end has no directive after it and is copied as it is.
        if (c != '%' || i + 1 == urlFormatString_.size()) {
            text += c;
            continue;
        }
        char directive = urlFormatString_[++i];
        switch (directive) {
        case 'a': text += whole; break;
        case 's': text += url->scheme(); break;
        case 'u': text += parts.user; break;
        case 'h': text += url->host(); break;
        case 'p': text += parts.port; break;
        case 'P': text += url->path(); break;
        // "/music/a.mp3" gives "a.mp3"; the root path "/" is kept, since nothing follows its
        // slash.
        case 'l': {
            const std::string& path = url->path();
            std::size_t slash = path.rfind('/');
            text += (path == "/" || slash == std::string::npos) ? path : path.substr(slash + 1);
            break;
        }
        case 'q': text += parts.query; break;
        case 'f': text += parts.fragment; break;
        case '%': text += '%'; break;
        default:
            text += '%';
            text += directive;
        }
    }
    return text;
}

std::optional<std::string> KLTURLFormatter::stringForObjectValue(ns::Object* value) const {
    value = ns::nilIfNull(value);
    if (!value) return stringForNil_;
    if (auto* url = ns::dynamicCast<ns::URL>(value)) return stringForURL(url);
    if (const std::string* text = value->textIfString())
        if (ns::Ref<ns::URL> url = ns::URL::URLWithString(*text)) return stringForURL(url.get());
    return std::nullopt;
}

ns::Ref<ns::Object> KLTURLFormatter::objectValueForString(const std::string& text, std::string* error) const {
    if (ns::Ref<ns::URL> url = ns::URL::URLWithString(text)) return url;
    if (error) *error = ns::format("\"%@\" is not a URL", text);
    return nullptr;
}

void KLTURLFormatter::encodeWithCoder(ns::Coder* coder) const {
    KLTEncodeFormatterProperties(coder, this, {"urlFormatString", "stringForNil"});
}

ns::Ref<ns::Object> KLTURLFormatter::initWithCoder(ns::Coder* coder) {
    // The names must match those in encodeWithCoder, or a property would not come back from an
    // archive.
    KLTDecodeFormatterProperties(coder, this, {"urlFormatString", "stringForNil"});
    return ns::Ref<ns::Object>(this);
}
