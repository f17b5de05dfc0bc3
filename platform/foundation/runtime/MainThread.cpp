#include "foundation/runtime/MainThread.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace ns {

// On Linux the main thread's id is the process id. Asked once a thread: the
// debug build asks at every entry to the runtime's state, two system calls
// a time, which made up a fortieth of building a long toolbar there.
bool isMainThread() noexcept {
    thread_local const bool main = gettid() == getpid();
    return main;
}

#ifndef NDEBUG
void assertMainThread(const char* entry) noexcept {
    if (isMainThread()) return;
    std::fprintf(stderr, "%s used off the main thread (thread %d); the runtime's process-wide state is not locked\n",
                 entry, static_cast<int>(gettid()));
    std::abort();
}
#endif

} // namespace ns
