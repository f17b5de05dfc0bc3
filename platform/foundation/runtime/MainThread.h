#pragma once
// The runtime's process-wide state (run loop, notification centre, defaults,
// the class table) is not locked: it belongs to the main thread, the one that
// runs `main`. Code that another thread may enter (a host calling a plug-in)
// takes its own lock and keeps away from that state. Debug builds check it at
// the entry points of that state, so a stray thread is caught where it enters
// rather than as a corrupted table later.
#include "foundation/runtime/Export.h"

namespace ns {

NS_EXPORT bool isMainThread() noexcept;

// Stops a debug build with a message naming `entry` when called off the main
// thread; nothing in a release build.
#ifdef NDEBUG
inline void assertMainThread(const char*) noexcept {}
#else
NS_EXPORT void assertMainThread(const char* entry) noexcept;
#endif

} // namespace ns
