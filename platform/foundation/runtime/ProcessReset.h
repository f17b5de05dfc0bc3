#pragma once
// Process-wide state (the main run loop's timers, the default notification
// center's observers, the standard user defaults) says here how it returns to
// a fresh start. Tests that share one process reset it between tests, so that
// what one test leaves behind cannot fire or answer in the next; the program
// itself never resets.
#include "foundation/runtime/Export.h"

#include <functional>

namespace ns {

// Adds a reset, run after those added before it.
NS_EXPORT void addProcessReset(std::function<void()> reset);
NS_EXPORT void resetProcessState();

} // namespace ns
