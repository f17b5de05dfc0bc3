#pragma once
// Work on outside data whose cost the data decides (rendering a PDF page:
// forms that draw forms, streams that inflate without end) runs in a child
// process under a processor-time and memory bound, so a hostile file costs
// at most the bound and is refused instead of hanging the program.
#include "foundation/runtime/Export.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace ZNRBoundedWork {

struct NS_EXPORT Limits {
    // Processor seconds the work may use.
    unsigned seconds = 10;
    // Bytes of writable memory the work may add to what the process holds.
    std::size_t memory = std::size_t(1) << 30;
};

// Runs `work` in a child process over `size` bytes of memory shared with the
// caller, and hands those bytes to `result` when the work returned true within the
// limits. Otherwise false, with the reason in `error` ("took more than 10
// seconds", "ran out of memory or failed", "failed").
NS_EXPORT bool run(std::size_t size, const std::function<bool(std::span<std::uint8_t>)>& work,
                   const std::function<void(std::span<const std::uint8_t>)>& result, const Limits& limits,
                   std::string* error);

} // namespace ZNRBoundedWork
