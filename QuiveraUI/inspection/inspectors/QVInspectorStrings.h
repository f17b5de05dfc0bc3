#pragma once
// Texts of the inspector framework, from the user-interface framework's
// string table "Inspectors"; `value` is shown when the table has no entry.
#include "foundation/runtime/Export.h"

#include <string>
#include <string_view>

NS_EXPORT std::string QVInspectorsString(std::string_view key, std::string_view value = {});
