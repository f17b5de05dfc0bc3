/*
 * Turns UTF-8 text into case-folded bytes for searching. Each step of the loop reads one code
 * point, folds it and appends it in UTF-8 layout; ASCII bytes skip the decoder.
 */
#include "QVKiTunes/KLTiTunesSearchFolding.h"

#include <unicode/uchar.h>

namespace {

// Reads the code point at i and moves i past it: C3 89 gives (3 << 6) | 9 = 0xC9. A bad lead, a
// cut-off sequence or a wrong continuation byte yields U+FFFD and moves on one byte only, so the
// next byte is tried as a lead and the caller's loop still ends.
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
    // Latin-1 without a library call: 0xC9 becomes 0xE9. The multiplication sign 0xD7 sits among
    // the capitals but has no case, and the micro sign folds to Greek mu.
    if (c < 0x100) return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? c + 0x20 : c == 0xB5 ? 0x3BC : c;
    // A four-byte sequence can decode to a value beyond Unicode, which is kept as it is.
    if (c > 0x10FFFF) return c;
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

// Any value below 2^21, surrogates included: only the layout matters here.
void append(std::string& out, char32_t c) {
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

} // namespace

void KLTiTunesAppendFolded(std::string& folded, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            folded.push_back(static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + 32 : lead));
            ++i;
        } else {
            append(folded, fold(nextCodePoint(text, i)));
        }
    }
}
