#pragma once
// The structure shared by the keyed archiver and unarchiver: the top-level
// keys, the reserved key prefix and the limits that keep a hostile archive
// from exhausting the stack.
#include "foundation/runtime/Export.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ns::keyedarchive {

inline constexpr std::string_view ArchiverKey = "$archiver";
inline constexpr std::string_view VersionKey = "$version";
inline constexpr std::string_view TopKey = "$top";
inline constexpr std::string_view ObjectsKey = "$objects";
inline constexpr std::string_view ClassKey = "$class";
inline constexpr std::string_view ClassNameKey = "$classname";
inline constexpr std::string_view ClassesKey = "$classes";
inline constexpr std::string_view NullObject = "$null";
inline constexpr std::string_view ArchiverName = "NSKeyedArchiver";
inline constexpr std::int64_t ArchiveVersion = 100000;
inline constexpr std::string_view RootKey = "root";

// Objects nest through recursive encodeWithCoder/initWithCoder calls; deeper
// graphs than this are refused rather than allowed to overflow the stack.
inline constexpr std::size_t MaximumNestingDepth = 512;

// The kind of geometry a value archive holds (its "NS.special").
enum ValueSpecial { SpecialPoint = 1, SpecialSize = 2, SpecialRect = 3, SpecialRange = 4 };

// Keys that begin with "$" would collide with the archive's own keys, so the
// archiver writes them with one more "$" in front and the unarchiver strips it.
NS_EXPORT std::string escapedKey(std::string_view key);

} // namespace ns::keyedarchive
