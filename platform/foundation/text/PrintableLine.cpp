/*
 * Escapes control characters in one pass over the bytes; both public functions share the loop, and
 * the oneLine flag decides whether backslash, newline and tab are escaped too.
 */
#include "foundation/text/PrintableLine.h"

namespace ns {

namespace {

std::string printable(std::string_view text, bool oneLine) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        // Reads as 0 past the end, so a final lone 0xc2 is kept as it is.
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (!oneLine && (byte == '\n' || byte == '\t')) {
            out += static_cast<char>(byte);
        } else if (oneLine && byte == '\\') {
            out += "\\\\";
        } else if (oneLine && byte == '\n') {
            out += "\\n";
        } else if (oneLine && byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
            // In UTF-8 U+0085 is c2 85: the second byte equals the code point, so it alone is
            // written, and then skipped.
            out += {'\\', 'u', '0', '0', hex[next >> 4], hex[next & 15]};
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

} // namespace

std::string printableLine(std::string_view text) {
    return printable(text, true);
}

std::string printableText(std::string_view text) {
    return printable(text, false);
}

} // namespace ns
