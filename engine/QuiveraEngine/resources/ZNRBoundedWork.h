#pragma once
// Work on outside data whose cost the data decides (rendering a PDF page:
// forms that draw forms, streams that inflate without end) runs in a helper
// program of its own under a processor-time and memory bound, so a hostile
// file costs at most the bound and is refused instead of hanging the
// program. The helper is a fresh process (posix_spawn), not a fork: a fork
// of this threaded program could wait forever in the child on a lock that
// another thread held at the fork. The helper's side is
// engine/QuiveraPDFRenderer/BoundedWorkChild.h.
#include "foundation/runtime/Export.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ZNRBoundedWork {

struct NS_EXPORT Limits {
    // Processor seconds the work may use.
    unsigned seconds = 10;
    // Bytes of writable memory the work may add to what the helper holds at its start.
    std::size_t memory = std::size_t(1) << 30;
};

// Runs `program` with `arguments`, `input` readable to it and `size` bytes
// of memory shared with the caller, and hands those bytes to `result` when
// the program exited with 0 within the limits. Otherwise false, with the
// reason in `error` ("took more than 10 seconds", "ran out of memory or
// failed", "failed", "could not be started: ...").
NS_EXPORT bool run(const std::string& program, const std::vector<std::string>& arguments,
                   std::span<const std::uint8_t> input, std::size_t size,
                   const std::function<void(std::span<const std::uint8_t>)>& result, const Limits& limits,
                   std::string* error);

// The path of the engine's helper program `name` (in the folder "Helpers"
// beside the engine's library).
NS_EXPORT std::string helperProgram(const std::string& name);

} // namespace ZNRBoundedWork
