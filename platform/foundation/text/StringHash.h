#pragma once
// Hashing for maps keyed by std::string that are probed with string_views.
#include "foundation/runtime/Export.h"
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ns {

struct NS_EXPORT StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

} // namespace ns
