#pragma once
// The dynamic loader maps a module's segments as its program headers describe
// them and trusts them: a segment that lies past the file's end is mapped all
// the same, and touching it kills the process with SIGBUS inside dlopen. A
// module is therefore read and checked here, through the descriptor opened
// for it, before it is given to the loader.
#include "foundation/files/RegularFile.h"
#include "foundation/runtime/Export.h"

#include <optional>
#include <string>
#include <string_view>

namespace ns {

// Why the open file cannot be a shared library for this process (not ELF,
// another word size, byte order or machine, not a shared object, headers or
// segments past the file's end), or an empty string when it can be loaded.
NS_EXPORT std::string loadableModuleProblem(const RegularFile& file);

// Opens `path` as a regular file of any size and checks it as above: the open
// file, or nothing with the reason in `error`.
NS_EXPORT std::optional<RegularFile> openLoadableModule(std::string_view path, std::string* error);

} // namespace ns
