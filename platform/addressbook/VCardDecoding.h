#pragma once
// The encodings vCard values come in: quoted-printable, named charsets, and
// files in UTF-16.
#include "foundation/runtime/Export.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns::vcard {

// "=E2=82=AC" to its bytes; a "=" not followed by two hex digits stays as written.
NS_EXPORT std::string decodeQuotedPrintable(std::string_view text);
// Bytes in `charset` as UTF-8; nothing when the charset is unknown.
NS_EXPORT std::optional<std::string> convertToUTF8(std::string_view bytes, std::string_view charset);
NS_EXPORT bool isValidUTF8(std::string_view bytes);
// A file's bytes as UTF-8 text: a UTF-16 file (by its byte-order mark) is
// converted into `converted`, a UTF-8 byte-order mark dropped; other text is
// answered as it is, without a copy.
NS_EXPORT std::string_view fileTextAsUTF8(std::string_view bytes, std::string& converted);
// The bytes of a "data:" URI as vCard values write it: escapes ("\,") are
// undone first, then the payload after the first comma is decoded, base64
// when the head ends in ";base64", else percent-encoded. Nothing when the URI
// has no comma or its payload does not decode.
NS_EXPORT std::optional<std::vector<std::uint8_t>> decodeDataURI(std::string_view value);

} // namespace ns::vcard
