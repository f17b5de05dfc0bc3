/*
 * Turns the raw bytes of card files and property values into UTF-8 text or binary data.
 * fileTextAsUTF8 takes a whole file before it is cut into lines, while the other functions serve
 * single values. Both levels share convertToUTF8, which wraps iconv. No state is kept between
 * calls.
 */
#include "addressbook/VCardDecoding.h"

#include "foundation/values/Base64.h"
#include "foundation/text/HexDigit.h"

#include <cerrno>
#include <iconv.h>
#include <strings.h>

namespace ns::vcard {

std::string decodeQuotedPrintable(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
            hexDigitValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

std::optional<std::string> convertToUTF8(std::string_view bytes, std::string_view charset) {
    // iconv_open needs a null-terminated name, which a string_view does not promise, hence the
    // copy.
    std::string from(charset);
    iconv_t converter = iconv_open("UTF-8", from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        // iconv advances in and lowers inLeft as it reads, so each round goes on where the last
        // one stopped. E2BIG means merely that the buffer is full: its content is appended and the
        // loop runs again.
        std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte the charset does not have: one replacement character, then go on.
            out += "\xEF\xBF\xBD";
            // Stepping over the byte guarantees progress; without it iconv would fail at the same
            // place forever.
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return out;
}

bool isValidUTF8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        // The lead byte's top bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. A
        // continuation byte in the lead place, such as 0x82, gives 0 and is refused.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

std::string_view fileTextAsUTF8(std::string_view bytes, std::string& converted) {
    auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) return bytes.substr(3);
    if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        // The answer is a view into converted, so the caller must keep that string alive and
        // unchanged while using the text.
        converted = convertToUTF8(bytes.substr(2), starts("\xFF\xFE") ? "UTF-16LE" : "UTF-16BE").value_or("");
        return converted;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> decodeDataURI(std::string_view value) {
    std::string uri;
    uri.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        uri += value[i];
    }
    std::size_t comma = uri.find(',');
    if (comma == std::string::npos) return std::nullopt;
    std::string_view head = std::string_view(uri).substr(0, comma),
                     payload = std::string_view(uri).substr(comma + 1);
    constexpr std::string_view base64Marker = ";base64";
    if (head.size() >= base64Marker.size() && strncasecmp(head.data() + head.size() - base64Marker.size(),
                                                          base64Marker.data(), base64Marker.size()) == 0)
        return base64Decode(payload);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(payload.size());
    for (std::size_t i = 0; i < payload.size(); ++i) {
        if (payload[i] != '%') {
            bytes.push_back(static_cast<std::uint8_t>(payload[i]));
            continue;
        }
        // Unlike in quoted-printable, a "%" without two hex digits fails the whole value. "%2F"
        // gives 2 * 16 + 15 = 47, which is "/".
        if (i + 2 >= payload.size() || hexDigitValue(payload[i + 1]) < 0 || hexDigitValue(payload[i + 2]) < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(hexDigitValue(payload[i + 1]) * 16 + hexDigitValue(payload[i + 2])));
        i += 2;
    }
    return bytes;
}

} // namespace ns::vcard
