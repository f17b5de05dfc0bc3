#pragma once
// Texts of the user-interface framework's string tables: the English text is
// the key, and `value` (else the key itself) is shown when the table has no
// entry for it or the framework's bundle cannot be found.
#include "foundation/runtime/Export.h"

#include <string>
#include <string_view>

NS_EXPORT std::string QVLocalizedString(std::string_view key, std::string_view table,
                                        std::string_view value = {});
