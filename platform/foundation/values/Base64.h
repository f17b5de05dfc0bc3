#pragma once
// Base64 as property lists and archives carry data.
#include "foundation/runtime/Export.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

// Breaks the text into lines of `lineLength` characters when it is non-zero,
// each line starting with `linePrefix` and ending with a newline.
void base64Encode(std::span<const std::uint8_t> bytes, std::string& out, std::size_t lineLength = 0,
                  std::string_view linePrefix = {});
// White space is skipped and the text may end without padding; nullopt for
// any other character or for characters after the padding.
NS_EXPORT std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace ns
