#pragma once
// Starting a helper program of the application's own: found in the Helpers
// folder beside the library that holds a given symbol, and started with no
// signal blocked and every signal at its default, whatever the calling thread
// holds, so that the limits a helper runs under (SIGXCPU) and a crash end it
// as they would end any program.
#include "foundation/runtime/Export.h"

#include <spawn.h>

#include <string>
#include <vector>

namespace ns {

// The helper `name` in the Helpers folder beside the library holding
// `symbol`; `name` alone where that library cannot be told.
NS_EXPORT std::string helperBesideLibraryOf(const void* symbol, const std::string& name);

// Starts `words[0]` with `words` as its arguments and its descriptors as
// `actions` arranges them. Answers 0 with `child` set, or the error number.
NS_EXPORT int spawnWithDefaultSignals(pid_t& child, std::vector<std::string> words, const posix_spawn_file_actions_t& actions);

} // namespace ns
