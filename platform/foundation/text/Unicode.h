#pragma once
// UTF-8 inside, UTF-16 units where the platform counted them (string lengths,
// ranges, archived offsets).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ns {

std::string utf8FromCodePoint(std::uint32_t codePoint);
std::u16string utf16FromUtf8(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);
std::size_t utf16Length(std::string_view text);
// The byte offset in `text` of UTF-16 index `index` (clamped to the end).
std::size_t utf8OffsetOfUtf16Index(std::string_view text, std::size_t index);
// Whether `text` is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

} // namespace ns
