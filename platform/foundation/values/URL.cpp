#include "foundation/values/URL.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/HexDigit.h"
#include "foundation/text/Unicode.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(URL, "NSURL")

namespace {

// Resolves percent escapes; false for a malformed escape.
bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        int high = i + 1 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

bool isSchemeCharacter(char c, bool first) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

} // namespace

Ref<URL> URL::URLWithString(std::string_view text) {
    if (text.empty()) return nullptr;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
            c == '`' || c == '{' || c == '|' || c == '}')
            return nullptr;
    }
    auto url = make<URL>();
    url->text_ = std::string(text);
    std::string_view rest = text;
    std::size_t colon = rest.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        bool scheme = true;
        for (std::size_t i = 0; i < colon; ++i) scheme = scheme && isSchemeCharacter(rest[i], i == 0);
        if (scheme) {
            url->scheme_ = std::string(rest.substr(0, colon));
            rest.remove_prefix(colon + 1);
        }
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        std::size_t end = rest.find_first_of("/?#");
        std::string_view authority = rest.substr(0, end);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        if (auto port = authority.rfind(':'); port != std::string_view::npos) authority = authority.substr(0, port);
        url->host_ = std::string(authority);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path;
    if (!unescape(rest, path) || !isValidUtf8(path)) return nullptr;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    url->path_ = std::move(path);
    return url;
}

Ref<URL> URL::fileURLWithPath(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "file://";
    for (char c : path) {
        auto byte = static_cast<unsigned char>(c);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("/-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
        if (plain) {
            text.push_back(c);
        } else {
            text.push_back('%');
            text.push_back(digits[byte >> 4]);
            text.push_back(digits[byte & 15]);
        }
    }
    return URLWithString(text);
}

bool URL::isEqual(const Object* other) const {
    auto* url = ns::dynamicCast<const URL>(other);
    return url && url->text_ == text_;
}

} // namespace ns
