#include "QVKFoundation/KLTStringAdditions.h"

#include "foundation/text/Unicode.h"

#include <unicode/uchar.h>

#include <algorithm>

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
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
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
        bool space = u_isWhitespace(static_cast<UChar32>(c)) || c == 0xA0 || c == 0x2007 || c == 0x202F;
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
