#pragma once
// The program's own texts, from the main bundle's string table; a text the
// table lacks is `value` (or the key itself).
#include "foundation/files/Bundle.h"

#include <string>
#include <string_view>

inline std::string localized(std::string_view key, std::string_view value = {}) {
    return ns::Bundle::mainBundle()->localizedStringForKey(key, value);
}
