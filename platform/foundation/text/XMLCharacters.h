#pragma once
// The characters an XML 1.0 document can hold: tab, line feed, carriage
// return, U+0020..U+D7FF, U+E000..U+FFFD and U+10000..U+10FFFF, as well-formed
// UTF-8. Anything else (other control characters, U+FFFE, U+FFFF, invalid
// UTF-8) cannot be written in any form, escaped or not.
#include "foundation/runtime/Export.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

struct NS_EXPORT XMLCharacterProblem {
    std::size_t offset;    // byte offset in the text
    std::string character; // "U+0001", or "invalid UTF-8 byte 0xff"
};

// The first thing in `text` an XML document cannot hold, if any.
NS_EXPORT std::optional<XMLCharacterProblem> firstCharacterXMLCannotHold(std::string_view text);

// `text` with each character XML cannot hold, and each invalid UTF-8 byte,
// replaced by U+FFFD, so the loss stays visible.
NS_EXPORT std::string replacingCharactersXMLCannotHold(std::string_view text);

} // namespace ns
