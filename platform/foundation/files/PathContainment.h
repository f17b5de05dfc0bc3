#pragma once
// Joining names that come from files or users onto a folder they must stay in.
#include "foundation/runtime/Export.h"
#include <optional>
#include <string>
#include <string_view>

namespace ns {

// `relative` joined onto `base` with "." and ".." resolved; nothing when the
// result would lie outside `base` (an absolute `relative`, ".." climbing above
// `base`, or a NUL byte). The check is on the text: links inside `base` are
// the folder owner's business.
NS_EXPORT std::optional<std::string> pathInside(std::string_view base, std::string_view relative);

} // namespace ns
