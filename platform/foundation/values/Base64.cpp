/*
 * Turns bytes into Base64 text and back. The encoder sends every character through one local
 * function that also counts columns, so prefixes and line ends fall in the right place whatever
 * group is being written. The decoder classifies each character through a table built at compile
 * time and gathers six bits at a time until a byte is complete.
 */
#include "foundation/values/Base64.h"

#include <array>

namespace ns {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::int8_t invalid = -1;
constexpr std::int8_t space = -2;
constexpr std::int8_t padding = -3;

constexpr std::array<std::int8_t, 256> decodingTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = invalid;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    for (unsigned char c : {' ', '\t', '\n', '\r', '\f', '\v'}) table[c] = space;
    table['='] = padding;
    return table;
}

constexpr auto decoding = decodingTable();

} // namespace

void base64Encode(std::span<const std::uint8_t> bytes, std::string& out, std::size_t lineLength,
                  std::string_view linePrefix) {
    std::size_t column = 0;
    auto put = [&](char c) {
        // The prefix waits for a line's first character, so no line holds a prefix alone and empty
        // input writes nothing.
        if (lineLength && column == 0) out += linePrefix;
        out += c;
        if (lineLength && ++column == lineLength) {
            out += '\n';
            column = 0;
        }
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        put(alphabet[v >> 18]);
        put(alphabet[(v >> 12) & 63]);
        put(alphabet[(v >> 6) & 63]);
        put(alphabet[v & 63]);
    }
    // One byte left gives two characters and two pads, two bytes give three and one: "M" becomes
    // "TQ==", "Ma" becomes "TWE=".
    if (std::size_t rest = bytes.size() - i) {
        std::uint32_t v = bytes[i] << 16;
        if (rest == 2) v |= bytes[i + 1] << 8;
        put(alphabet[v >> 18]);
        put(alphabet[(v >> 12) & 63]);
        put(rest == 2 ? alphabet[(v >> 6) & 63] : '=');
        put('=');
    }
    if (lineLength && column != 0) out += '\n';
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    bool padded = false;
    for (unsigned char c : text) {
        std::int8_t v = decoding[c];
        if (v == space) continue;
        if (v == padding) {
            padded = true;
            continue;
        }
        if (v == invalid || padded) return std::nullopt;
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        // For "TQ" the values 19 and 16 make 1232 in 12 bits; shifting by the 4 unread bits gives
        // 77, "M". Older bits fall away in the narrowing cast.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> bits));
        }
    }
    // A lone sixth of a byte cannot come from any encoding.
    if (bits >= 6) return std::nullopt;
    return bytes;
}

} // namespace ns
