#pragma once
// Texts of the merge-token palette and its sources, from the user-interface
// framework's string table "MergeTokenSelection"; `value` is shown when the
// table has no entry.
#include "foundation/runtime/Export.h"

#include <string>
#include <string_view>

NS_EXPORT std::string QVMergeTokenSelectionString(std::string_view key, std::string_view value = {});
