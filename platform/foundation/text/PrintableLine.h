#pragma once
// Names and reasons that come from outside (a package's name, an error that
// quotes one) written to a terminal or a log: as they are, a newline would
// forge a second line and an escape sequence would command the terminal.
#include "foundation/runtime/Export.h"

#include <string>
#include <string_view>

namespace ns {

// `text` as one line a terminal shows as it is: the backslash becomes "\\",
// newline and tab "\n" and "\t", other C0 controls and DEL "\xNN", and the C1
// controls (U+0080..U+009F, which some terminals obey) "\u00NN". All other
// bytes, including the rest of UTF-8, are kept.
NS_EXPORT std::string printableLine(std::string_view text);
// The same for a message that may span lines: line ends and tabs, and so
// backslashes, stay as they are.
NS_EXPORT std::string printableText(std::string_view text);

} // namespace ns
