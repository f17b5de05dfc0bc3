#include "foundation/runtime/MainThread.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace ns {

// On Linux the main thread's id is the process id.
bool isMainThread() noexcept { return gettid() == getpid(); }

#ifndef NDEBUG
void assertMainThread(const char* entry) noexcept {
    if (isMainThread()) return;
    std::fprintf(stderr, "%s used off the main thread (thread %d); the runtime's process-wide state is not locked\n",
                 entry, static_cast<int>(gettid()));
    std::abort();
}
#endif

} // namespace ns
