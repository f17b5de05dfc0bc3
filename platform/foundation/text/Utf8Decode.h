#pragma once
// The one UTF-8 decoder of the text code, shared so that every count, index
// and conversion agrees on how malformed bytes are read. Internal to the
// foundation library.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ns::utf8 {

// Decodes one code point at `i`, advancing it; malformed bytes give U+FFFD
// (a lone or overlong sequence, a surrogate or a truncated tail counts as one).
inline std::uint32_t decode(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = c >= 0xF5 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    i += extra + 1;
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

// UTF-16 units of a code point.
inline std::size_t units(std::uint32_t cp) { return cp >= 0x10000 ? 2 : 1; }

} // namespace ns::utf8
