/*
 * Finds and replaces what an XML document cannot hold. Both public functions walk the text with a
 * strict local decoder that answers length 0 for bad bytes, which keeps these apart from a real
 * U+FFFD, a character XML accepts. The replacing function first runs the finding one and rewrites
 * the text just when that reports a problem.
 */
#include "foundation/text/XMLCharacters.h"

#include <cstdint>
#include <cstdio>

namespace ns {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

bool isXMLCharacter(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Decodes the well-formed UTF-8 sequence at `i` (no overlong forms, no
// surrogates); answers its length, or 0 when the bytes there are not one.
std::size_t decode(std::string_view text, std::size_t i, std::uint32_t& c) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    std::size_t length;
    std::uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, c = lead & 0x1F, minimum = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, c = lead & 0x0F, minimum = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, c = lead & 0x07, minimum = 0x10000;
    else return 0;
    // Here i is inside the text, so the subtraction cannot wrap.
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Catches what the lead byte lets through: E0 80 80 decodes to 0, below the 0x800 that three
    // bytes need.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

std::string name(std::uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

} // namespace

std::optional<XMLCharacterProblem> firstCharacterXMLCannotHold(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // ASCII from the space up is accepted undecoded; controls go on to the full test, since
        // tab and line breaks pass it.
        if (lead >= 0x20 && lead < 0x80) {
            ++i;
            continue;
        }
        std::uint32_t c = 0;
        std::size_t length = decode(text, i, c);
        if (length == 0) {
            char byte[32];
            std::snprintf(byte, sizeof byte, "invalid UTF-8 byte 0x%02x", lead);
            return XMLCharacterProblem{i, byte};
        }
        if (!isXMLCharacter(c)) return XMLCharacterProblem{i, name(c)};
        i += length;
    }
    return std::nullopt;
}

std::string replacingCharactersXMLCannotHold(std::string_view text) {
    if (!firstCharacterXMLCannotHold(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t c = 0;
        std::size_t length = decode(text, i, c);
        if (length == 0) {
            out += replacementCharacter;
            // Moves on by one byte, so a broken sequence leaves a mark for each byte: E2 82 before
            // a letter gives two U+FFFD, where the shared decoder gives one.
            ++i;
        } else {
            if (isXMLCharacter(c)) out.append(text.substr(i, length));
            else out += replacementCharacter;
            i += length;
        }
    }
    return out;
}

} // namespace ns
