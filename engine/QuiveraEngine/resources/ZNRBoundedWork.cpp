#include "QuiveraEngine/resources/ZNRBoundedWork.h"

#include "foundation/runtime/Format.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ZNRBoundedWork {

namespace {

bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// The writable private memory the process holds now (under AddressSanitizer
// its shadow too, mapped once at start): the child's bound is counted on top,
// so it bounds what the work adds. The address space would not do under the
// sanitizer, which reserves its allocator's whole range up front: growing
// within it adds nothing to the address space, but does to this.
std::size_t writableMemoryInUse() {
    std::size_t kilobytes = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmData: %zu kB", &kilobytes) == 1) break;
        std::fclose(status);
    }
    return kilobytes * 1024;
}

[[noreturn]] void runChild(std::span<std::uint8_t> shared,
                           const std::function<bool(std::span<std::uint8_t>)>& work, const Limits& limits) {
    rlimit cpu{limits.seconds, limits.seconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    const rlim_t memoryBound = writableMemoryInUse() + limits.memory;
    rlimit memory{memoryBound, memoryBound};
    ::setrlimit(RLIMIT_DATA, &memory);
    bool done = false;
    try {
        done = work(shared);
    } catch (...) {
        done = false;
    }
    // Nothing of the parent's (buffers, handlers, leak checks) runs on the way out.
    ::_exit(done ? 0 : 1);
}

} // namespace

bool run(std::size_t size, const std::function<bool(std::span<std::uint8_t>)>& work,
         const std::function<void(std::span<const std::uint8_t>)>& result, const Limits& limits,
         std::string* error) {
    void* mapping = ::mmap(nullptr, std::max<std::size_t>(size, 1), PROT_READ | PROT_WRITE,
                           MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return fail(error, "needed too much memory");
    std::span<std::uint8_t> shared(static_cast<std::uint8_t*>(mapping), size);
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) runChild(shared, work, limits);
    if (child < 0) {
        ::munmap(mapping, std::max<std::size_t>(size, 1));
        return fail(error, "could not start");
    }
    // A child that waits rather than computes is stopped by the clock: four
    // times its processor time, for a loaded machine.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4 * limits.seconds + 1);
    int status = 0;
    bool late = false;
    for (auto pause = std::chrono::milliseconds(1);;) {
        pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) break;
        if (std::chrono::steady_clock::now() > deadline) {
            late = true;
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    bool done = !late && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done) result(shared);
    ::munmap(mapping, std::max<std::size_t>(size, 1));
    if (done) return true;
    if (late || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)))
        return fail(error, ns::format("took more than %@ seconds", limits.seconds));
    if (WIFSIGNALED(status)) return fail(error, "ran out of memory or failed");
    return fail(error, "failed");
}

} // namespace ZNRBoundedWork
