#include "QVKFoundation/KLTStringAdditions.h"

#include "foundation/runtime/Category.h"
#include "foundation/text/Unicode.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <filesystem>

namespace {

// Decodes one code point at `i` and advances; malformed bytes read as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t value = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return value;
}

char32_t fold(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // Latin-1 letters, the bulk of non-ASCII names, without a call into ICU.
    if (c < 0x100) return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? c + 0x20 : c == 0xB5 ? 0x3BC : c;
    // A malformed four-byte lead can decode beyond Unicode: nothing to fold.
    if (c > 0x10FFFF) return c;
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

bool isSpace(char32_t c) { return u_isWhitespace(static_cast<UChar32>(c)) || c == 0xA0 || c == 0x2007 || c == 0x202F; }

// Any value below 2^21, surrogates included: only the layout matters here.
void appendCodePointBits(std::string& out, char32_t c) {
    auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

} // namespace

std::vector<std::string> KLTComponentsSeparatedByWhitespace(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0, start = 0;
    bool inWord = false;
    while (i < text.size()) {
        std::size_t here = i;
        char32_t c = nextCodePoint(text, i);
        bool space = isSpace(c);
        if (space && inWord) {
            words.emplace_back(text.substr(start, here - start));
            inWord = false;
        } else if (!space && !inWord) {
            start = here;
            inWord = true;
        }
    }
    if (inWord) words.emplace_back(text.substr(start));
    return words;
}

bool KLTLengthLess(std::string_view a, std::string_view b) { return ns::utf16Length(a) < ns::utf16Length(b); }

KLTCaseInsensitiveNeedle::KLTCaseInsensitiveNeedle(std::string_view needle) {
    for (std::size_t i = 0; i < needle.size();) folded_.push_back(fold(nextCodePoint(needle, i)));
    ascii_ = std::all_of(folded_.begin(), folded_.end(), [](char32_t c) { return c < 0x80; });
}

bool KLTCaseInsensitiveNeedle::isFoundIn(std::string_view haystack) const {
    if (folded_.empty()) return true;
    // An ASCII needle can only match ASCII letters, and among other letters
    // only U+017F and U+212A fold to ASCII: without them the bytes are compared
    // as they are, with no decoding and no copy, which is most of a library.
    if (ascii_ && haystack.find("\xC5\xBF") == std::string_view::npos &&
        haystack.find("\xE2\x84\xAA") == std::string_view::npos) {
        if (haystack.size() < folded_.size()) return false;
        auto first = static_cast<char>(folded_[0]);
        std::size_t last = haystack.size() - folded_.size();
        for (std::size_t i = 0; i <= last; ++i) {
            if (asciiLower(haystack[i]) != first) continue;
            std::size_t k = 1;
            while (k < folded_.size() && asciiLower(haystack[i + k]) == static_cast<char>(folded_[k])) ++k;
            if (k == folded_.size()) return true;
        }
        return false;
    }
    // A letter outside ASCII in the needle needs one in the text.
    if (!ascii_ && std::all_of(haystack.begin(), haystack.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;
    thread_local std::u32string folded;
    folded.clear();
    for (std::size_t i = 0; i < haystack.size();) folded.push_back(fold(nextCodePoint(haystack, i)));
    return std::u32string_view(folded).find(folded_) != std::u32string_view::npos;
}

bool KLTContainsCaseInsensitive(std::string_view haystack, std::string_view needle) {
    return KLTCaseInsensitiveNeedle(needle).isFoundIn(haystack);
}

std::vector<std::string> KLTComponentsSeparatedByCharacters(std::string_view text, std::string_view separators) {
    std::u32string set;
    for (std::size_t i = 0; i < separators.size();) set.push_back(nextCodePoint(separators, i));
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t here = i;
        if (set.find(nextCodePoint(text, i)) == std::u32string::npos) continue;
        pieces.emplace_back(text.substr(start, here - start));
        start = i;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string KLTStringByTrimmingWhitespace(std::string_view text) {
    std::size_t first = text.size(), last = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t here = i;
        if (isSpace(nextCodePoint(text, i))) continue;
        first = std::min(first, here);
        last = i;
    }
    return first < last ? std::string(text.substr(first, last - first)) : std::string();
}

ns::ComparisonResult KLTCompareNumeric(std::string_view a, std::string_view b) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = i, endB = j;
            while (endA < a.size() && isDigit(a[endA])) ++endA;
            while (endB < b.size() && isDigit(b[endB])) ++endB;
            std::string_view runA = a.substr(i, endA - i), runB = b.substr(j, endB - j);
            std::string_view valueA = runA.substr(std::min(runA.find_first_not_of('0'), runA.size()));
            std::string_view valueB = runB.substr(std::min(runB.find_first_not_of('0'), runB.size()));
            if (valueA.size() != valueB.size())
                return valueA.size() < valueB.size() ? ns::ComparisonResult::Ascending : ns::ComparisonResult::Descending;
            if (int c = valueA.compare(valueB); c != 0)
                return c < 0 ? ns::ComparisonResult::Ascending : ns::ComparisonResult::Descending;
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? ns::ComparisonResult::Ascending : ns::ComparisonResult::Descending;
            i = endA;
            j = endB;
            continue;
        }
        char32_t ca = nextCodePoint(a, i), cb = nextCodePoint(b, j);
        if (ca != cb) return ca < cb ? ns::ComparisonResult::Ascending : ns::ComparisonResult::Descending;
    }
    if (i < a.size()) return ns::ComparisonResult::Descending;
    if (j < b.size()) return ns::ComparisonResult::Ascending;
    return ns::ComparisonResult::Same;
}

std::string KLTStringByResolvingFilePath(std::string_view path) {
    std::string expanded = ns::path::expandingTilde(path);
    std::filesystem::path absolute = std::filesystem::absolute(expanded.empty() ? "." : expanded);
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    std::string result = (error ? absolute.lexically_normal() : resolved).string();
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

namespace {

ns::ComparisonResult compareNumericBySelector(const ns::String* receiver, const std::string& other) {
    return KLTCompareNumeric(receiver->string(), other);
}

std::string resolvingBySelector(const ns::String* receiver) { return KLTStringByResolvingFilePath(receiver->string()); }

} // namespace

// Enters the string operations reached by selector.
NS_DEFINE_CATEGORY(KLTRegisterStringAdditions) {
    ns::Category<ns::String>()
        .method("compareNumeric:", &compareNumericBySelector)
        .method("stringByResolvingFilePath", &resolvingBySelector);
}

void KLTAppendCaseFolded(std::string& folded, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            folded.push_back(static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + 32 : lead));
            ++i;
        } else {
            appendCodePointBits(folded, fold(nextCodePoint(text, i)));
        }
    }
}
