#pragma once
// The keys of a user merge item, a dictionary the document keeps (see
// ZNRDocument's user merge items): its name, unique in the document, the name
// of its value class, and its default value.
#include "foundation/runtime/Export.h"

inline constexpr const char* ZNRUserMergeItemNameKey = "name";
inline constexpr const char* ZNRUserMergeItemValueClassNameKey = "valueClassName";
inline constexpr const char* ZNRUserMergeItemDefaultValueKey = "defaultValue";
