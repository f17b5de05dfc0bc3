/*
 * Converts among code points, UTF-8 and UTF-16, and counts, locates and validates UTF-8 text. The
 * functions that read UTF-8 step through it with the shared decoder, so malformed bytes become
 * U+FFFD alike in conversions and counts. Going back, utf8FromUtf16 joins pairs and leaves the
 * encoding to utf8FromCodePoint.
 */
#include "foundation/text/Unicode.h"

#include "foundation/text/Utf8Decode.h"

namespace ns {
using utf8::decode;

std::string utf8FromCodePoint(std::uint32_t cp) {
    std::string out;
    // Surrogates and values past U+10FFFF have no UTF-8 form, so they are replaced before a length
    // is chosen.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::u16string utf16FromUtf8(std::string_view text) {
    std::u16string out;
    // Bytes bound the units from above: one to three give one unit, four at most two.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = decode(text, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step then keeps
            // the second half from being read again as unpaired.
            u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        out += utf8FromCodePoint(u);
    }
    return out;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            ++n;
            continue;
        }
        n += decode(text, i) >= 0x10000 ? 2 : 1;
    }
    return n;
}

std::size_t utf8OffsetOfUtf16Index(std::string_view text, std::size_t index) {
    std::size_t units = 0, i = 0;
    while (i < text.size() && units < index) units += decode(text, i) >= 0x10000 ? 2 : 1;
    // An index on a pair's second half answers the offset after the character, where
    // TextIndex::byteOffsetOfIndex answers its start: with a lone four-byte character, index 1
    // gives 4.
    return i;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t before = i;
        if (decode(text, i) == 0xFFFD) {
            // A literal U+FFFD is valid; anything else decoded to it is not.
            if (text.substr(before, 3) != "\xEF\xBF\xBD") return false;
        }
    }
    return true;
}

} // namespace ns
