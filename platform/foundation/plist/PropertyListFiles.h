#pragma once
// Property lists kept in files: the writeToFile:atomically: and
// ...WithContentsOfFile: of dictionaries and arrays.
#include "foundation/runtime/Object.h"
#include "foundation/plist/PropertyListSerialization.h"

#include <string>
#include <string_view>

namespace ns {

// Writes `plist` in `format` (atomically: see writeToFile). An object without
// a property-list form raises NSInvalidArgumentException; file errors answer
// false with the reason in `error`.
NS_EXPORT bool writePropertyListToFile(Object* plist, std::string_view path, bool atomically,
                             PropertyListFormat format = PropertyListFormat::XML, std::string* error = nullptr);
// The property list in a file, or nil when the file cannot be read; a
// malformed list raises NSParseErrorException naming the file.
NS_EXPORT Ref<Object> propertyListWithContentsOfFile(std::string_view path);

} // namespace ns
