#pragma once
// UTF-8 inside, UTF-16 units where the platform counted them (string lengths,
// ranges, archived offsets).
#include "foundation/runtime/Export.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ns {

NS_EXPORT std::string utf8FromCodePoint(std::uint32_t codePoint);
NS_EXPORT std::u16string utf16FromUtf8(std::string_view text);
// Unpaired surrogates become U+FFFD.
NS_EXPORT std::string utf8FromUtf16(std::u16string_view text);
NS_EXPORT std::size_t utf16Length(std::string_view text);
// The byte offset in `text` of UTF-16 index `index` (clamped to the end).
NS_EXPORT std::size_t utf8OffsetOfUtf16Index(std::string_view text, std::size_t index);
// Whether `text` is well-formed UTF-8.
NS_EXPORT bool isValidUtf8(std::string_view text);

} // namespace ns
