/*
 * Keeps callers' keys apart from the archive's own: "$top" becomes "$$top".
 */
#include "foundation/archives/KeyedArchiveFormat.h"

namespace ns::keyedarchive {

std::string escapedKey(std::string_view key) {
    if (key.starts_with('$')) return "$" + std::string(key);
    return std::string(key);
}

} // namespace ns::keyedarchive
