#pragma once
// Reading a property-list file whose top level must be a dictionary, the way
// the platform's dictionary-from-file call did: nil for anything it cannot
// use, never an exception for bad input.
#include "foundation/values/Dictionary.h"

#include <cstddef>
#include <string>

namespace ns {

// Property lists this layer reads are a few kilobytes; the cap keeps a stray
// huge file from being loaded whole into the metadata server.
inline constexpr std::size_t MaxPropertyListFileSize = 32u << 20;

// nil when the path is not a readable regular file, is larger than
// MaxPropertyListFileSize, is not a property list, or holds no dictionary.
NS_EXPORT Ref<Dictionary> dictionaryWithContentsOfFile(const std::string& path);

} // namespace ns
