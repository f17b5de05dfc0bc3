/*
 * Holds UTF-8 in text_ but answers lengths, indexes and ranges in UTF-16 units. length() and
 * textIndex() compute on first use and keep the result; methods that take a range check it against
 * length(), then turn it into bytes through byteRangeOfRange(). The MutableString edits change
 * text_ first and call textChanged() after it, since the kept results describe the old text. Path
 * methods hand text_ to the functions in ns::path, which work on the spelling alone, apart from
 * the home directory that the tilde functions ask for.
 */
#include "foundation/text/String.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace ns {

NS_DEFINE_CLASS_NAMED(String, "NSString")
NS_DEFINE_CLASS_NAMED(MutableString, "NSMutableString")

std::size_t String::length() const {
    // npos marks a length not yet counted. An index that already exists supplies it; otherwise the
    // units are counted without building one.
    if (utf16Length_ == npos) utf16Length_ = index_ ? index_->length() : utf16Length(text_);
    return utf16Length_;
}

const TextIndex& String::textIndex() const {
    if (!index_) index_ = std::make_unique<TextIndex>(text_);
    return *index_;
}

char16_t String::characterAtIndex(std::size_t index) const { return textIndex().characterAtIndex(index); }

std::string String::substringWithRange(Range range) const {
    // Two tests instead of a sum, because location + length can wrap in 32 bits: {2, 4294967295}
    // would add up to 1. The first test also keeps the subtraction from wrapping. With length 5,
    // {3, 2} passes and {3, 3} raises.
    if (range.location > length() || range.length > length() - range.location)
        raise(NSRangeException, "-[NSString substringWithRange:]: Range {%u, %u} out of bounds; string length %lu",
              range.location, range.length, length());
    ByteRange bytes = byteRangeOfRange(range);
    return text_.substr(bytes.location, bytes.length);
}

// Checked before narrowing to a Range, where an index beyond 32 bits would wrap into range.
std::string String::substringFromIndex(std::size_t index) const {
    if (index > length())
        raise(NSRangeException, "-[NSString substringFromIndex:]: Index %lu out of bounds; string length %lu", index, length());
    return substringWithRange(Range{static_cast<unsigned>(index), static_cast<unsigned>(length() - index)});
}

std::string String::substringToIndex(std::size_t index) const {
    if (index > length())
        raise(NSRangeException, "-[NSString substringToIndex:]: Index %lu out of bounds; string length %lu", index, length());
    return substringWithRange(Range{0, static_cast<unsigned>(index)});
}

Range String::rangeOfString(std::string_view search) const {
    // An empty search counts as not found, where find would answer offset 0.
    auto at = search.empty() ? std::string::npos : text_.find(search);
    if (at == std::string::npos) return Range{NotFound, 0};
    // find answers a byte offset, so it is converted: in "éa" the "a" sits at byte 2 but gives {1,
    // 1}.
    return Range{static_cast<unsigned>(textIndex().indexOfByteOffset(at)), static_cast<unsigned>(utf16Length(search))};
}

bool String::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* s = ns::dynamicCast<const String>(other);
    // Compares bytes without normalizing, so é as one code point differs from e plus a combining
    // accent.
    return s && s->text_ == text_;
}

// Drawn from the same bytes as isEqual, so equal strings hash alike; an edit to a mutable string
// can change its hash.
std::size_t String::hash() const { return std::hash<std::string_view>{}(text_); }

// The object serves as its own copy, with one more retain held by the Ref. MutableString makes a
// real copy instead.
Ref<Object> String::copy() const { return const_cast<String*>(this); }
Ref<Object> String::mutableCopy() const { return make<MutableString>(text_); }

ComparisonResult String::compare(std::string_view other) const {
    // Byte order, which for UTF-8 is code point order: "Z" comes before "a".
    int c = std::string_view(text_).compare(other);
    return c < 0 ? ComparisonResult::Ascending : c > 0 ? ComparisonResult::Descending : ComparisonResult::Same;
}

ComparisonResult String::caseInsensitiveCompare(std::string_view other) const {
    auto ascii = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    int c;
    if (ascii(text_) && ascii(other)) {
        c = 0;
        std::size_t n = std::min(text_.size(), other.size());
        for (std::size_t i = 0; i < n && c == 0; ++i) {
            int a = std::tolower(static_cast<unsigned char>(text_[i]));
            int b = std::tolower(static_cast<unsigned char>(other[i]));
            c = a - b;
        }
        // Equal up to the shorter length, so the shorter one comes first: "Abc" against "abcd" is
        // Ascending.
        if (c == 0) c = text_.size() < other.size() ? -1 : text_.size() > other.size() ? 1 : 0;
    } else {
        icu::UnicodeString a = icu::UnicodeString::fromUTF8(text_);
        icu::UnicodeString b = icu::UnicodeString::fromUTF8(icu::StringPiece(other.data(), static_cast<int32_t>(other.size())));
        // Full case folding can change the length: "ß" equals "SS" here.
        c = a.caseCompare(b, U_FOLD_CASE_DEFAULT);
    }
    return c < 0 ? ComparisonResult::Ascending : c > 0 ? ComparisonResult::Descending : ComparisonResult::Same;
}

std::vector<std::string> String::componentsSeparatedByString(std::string_view separator) const {
    std::vector<std::string> parts;
    // An empty separator would match at the same place forever, so the whole text is the one part.
    if (separator.empty()) return {text_};
    std::size_t start = 0;
    for (std::size_t at; (at = text_.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text_.substr(start, at - start));
    // The rest after the last separator is added even when empty: "a,,b," gives "a", "", "b", "".
    parts.push_back(text_.substr(start));
    return parts;
}

std::string String::lowercaseString() const {
    std::string out;
    // Without an argument toLower() follows ICU's default locale, so the result can depend on the
    // system's settings.
    icu::UnicodeString::fromUTF8(text_).toLower().toUTF8String(out);
    return out;
}

std::string String::uppercaseString() const {
    std::string out;
    icu::UnicodeString::fromUTF8(text_).toUpper().toUTF8String(out);
    return out;
}

int String::intValue() const {
    long long v = longLongValue();
    // Clamps instead of wrapping: "3000000000" gives 2147483647.
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

long long String::longLongValue() const {
    const char* s = text_.c_str();
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    // A negative number may be one larger in magnitude, since INT64_MIN has no positive
    // counterpart.
    const unsigned long long limit = static_cast<unsigned long long>(INT64_MAX) + (negative ? 1 : 0);
    unsigned long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        unsigned digit = static_cast<unsigned>(*s - '0');
        // Tells whether v * 10 + digit would pass the limit without computing it. At v =
        // 922337203685477580 with the positive limit, digit 7 still fits and digit 8 clamps.
        if (v > (limit - digit) / 10) {
            v = limit;
            break;
        }
        v = v * 10 + digit;
    }
    // Negated while unsigned, so that 9223372036854775808 becomes INT64_MIN without signed
    // overflow.
    return negative ? static_cast<long long>(0 - v) : static_cast<long long>(v);
}

double String::doubleValue() const {
    // Decimal text only, as the platform read it: strtod alone would also take "0x10", "inf" and "nan".
    const char* s = text_.c_str();
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    // The copy ends at the first character outside the set: "0x10" is cut to "0", "12.5kg" to
    // "12.5" and "inf" to nothing, which gives 0.
    return std::strtod(std::string(s, std::strspn(s, "+-0123456789.eE")).c_str(), nullptr);
}

bool String::boolValue() const {
    std::string_view s = text_;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (!s.empty() && std::strchr("YyTt", s.front())) return true;
    while (!s.empty() && (s.front() == '+' || s.front() == '-' || s.front() == '0')) s.remove_prefix(1);
    // With signs and zeros skipped, a digit 1 to 9 must come next: "-007" is true, "000" and "0.5"
    // are false.
    return !s.empty() && s.front() >= '1' && s.front() <= '9';
}

std::string String::lastPathComponent() const { return path::lastPathComponent(text_); }
std::string String::pathExtension() const { return path::pathExtension(text_); }
std::string String::stringByAppendingPathComponent(std::string_view c) const { return path::appendingComponent(text_, c); }
std::string String::stringByDeletingLastPathComponent() const { return path::deletingLastComponent(text_); }
std::string String::stringByDeletingPathExtension() const { return path::deletingExtension(text_); }
std::string String::stringByAbbreviatingWithTildeInPath() const { return path::abbreviatingWithTilde(text_); }
std::string String::stringByExpandingTildeInPath() const { return path::expandingTilde(text_); }
std::string String::stringByStandardizingPath() const { return path::standardizing(text_); }
std::vector<std::string> String::pathComponents() const { return path::components(text_); }

std::string String::stringByAppendingPathExtension(std::string_view extension) const {
    std::string base = text_;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "." + std::string(extension);
}

void MutableString::appendString(std::string_view text) {
    text_ += text;
    textChanged();
}

void MutableString::setString(std::string_view text) {
    text_ = text;
    textChanged();
}

void MutableString::replaceCharactersInRange(Range range, std::string_view text) {
    if (range.location > length() || range.length > length() - range.location)
        raise(NSRangeException, "-[NSMutableString replaceCharactersInRange:withString:]: Range {%u, %u} out of bounds",
              range.location, range.length);
    ByteRange bytes = byteRangeOfRange(range);
    text_.replace(bytes.location, bytes.length, text);
    textChanged();
}

Ref<Object> MutableString::copy() const { return make<String>(text_); }

namespace path {

namespace {
// Keeps a lone "/", so that the root does not turn into an empty relative path.
std::string_view trimTrailingSlashes(std::string_view p) {
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    return p;
}
} // namespace

std::string lastPathComponent(std::string_view p) {
    p = trimTrailingSlashes(p);
    if (p == "/") return "/";
    auto slash = p.rfind('/');
    return std::string(slash == std::string_view::npos ? p : p.substr(slash + 1));
}

std::string pathExtension(std::string_view p) {
    std::string last = lastPathComponent(p);
    auto dot = last.rfind('.');
    // A dot in front marks a hidden name, not an extension: ".profile" gives "", "a.tar.gz" gives
    // "gz".
    if (dot == std::string::npos || dot == 0) return {};
    return last.substr(dot + 1);
}

std::string appendingComponent(std::string_view p, std::string_view component) {
    std::string out(trimTrailingSlashes(p));
    while (!component.empty() && component.front() == '/') component.remove_prefix(1);
    component = trimTrailingSlashes(component);
    if (component.empty() || component == "/") return out.empty() ? std::string() : out;
    if (out.empty()) return std::string(component);
    if (out.back() != '/') out += '/';
    return out + std::string(component);
}

std::string deletingLastComponent(std::string_view p) {
    p = trimTrailingSlashes(p);
    if (p == "/") return "/";
    auto slash = p.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    // Trimmed again for doubled slashes: "a//b" would otherwise leave "a/".
    return std::string(trimTrailingSlashes(p.substr(0, slash)));
}

std::string deletingExtension(std::string_view p) {
    p = trimTrailingSlashes(p);
    auto slash = p.rfind('/');
    auto dot = p.rfind('.');
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    // A dot before the name belongs to a folder, and one at its start to a hidden name: "a.b/c"
    // and "a/.c" stay whole.
    if (dot == std::string_view::npos || dot <= nameStart) return std::string(p);
    return std::string(p.substr(0, dot));
}

std::string abbreviatingWithTilde(std::string_view p) {
    // A home given as "/home/ann/" is the same folder as "/home/ann".
    std::string home(trimTrailingSlashes(homeDirectory()));
    if (home.empty() || home == "/") return std::string(p);
    if (p == home) return "~";
    // The slash test keeps siblings apart: with the home "/home/u", "/home/u/x" gives "~/x" but
    // "/home/u2" stays.
    if (p.starts_with(home) && p.size() > home.size() && p[home.size()] == '/')
        return "~" + std::string(p.substr(home.size()));
    return std::string(p);
}

std::string expandingTilde(std::string_view p) {
    if (p == "~") return homeDirectory();
    if (p.starts_with("~/")) return appendingComponent(homeDirectory(), p.substr(2));
    return std::string(p);
}

std::vector<std::string> components(std::string_view p) {
    std::vector<std::string> parts;
    if (p.empty()) return parts;
    if (p.front() == '/') parts.push_back("/");
    std::size_t start = 0;
    while (start < p.size()) {
        auto slash = p.find('/', start);
        if (slash == std::string_view::npos) slash = p.size();
        if (slash > start) parts.emplace_back(p.substr(start, slash - start));
        start = slash + 1;
    }
    // A trailing slash becomes a part of its own: "/a/" gives "/", "a", "/". The size test keeps
    // "/" from being listed twice.
    if (p.size() > 1 && p.back() == '/') parts.push_back("/");
    return parts;
}

std::string standardizing(std::string_view input) {
    std::string p = expandingTilde(input);
    bool absolute = !p.empty() && p.front() == '/';
    std::vector<std::string> kept;
    for (const std::string& c : components(p)) {
        if (c == "/" || c == ".") continue;
        if (c == ".." && absolute) {
            // Nothing lies above the root, so "/../a" gives "/a". A relative ".." is kept below,
            // as its parent is unknown.
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(c);
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) out += (i ? "/" : "") + kept[i];
    // A relative path that reduces to nothing, such as ".", is answered as it was given.
    return out.empty() && !absolute ? std::string(input) : out;
}

} // namespace path

std::string homeDirectory() {
    // The first source that answers wins; a variable that is set but empty is passed over.
    if (const char* home = std::getenv("QUIVERA_HOME"); home && *home) return home;
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

} // namespace ns
