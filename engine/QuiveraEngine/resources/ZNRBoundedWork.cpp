/*
 * Runs a helper program on a block of input bytes and hands back the bytes it leaves in shared
 * memory. `run` puts input and output into two unnamed memory files, starts the child with them at
 * fixed descriptors, and polls until it ends or the deadline passes. An exit with 0 in time leads
 * to `result`; a failure becomes false with a short reason. The calling thread is blocked
 * throughout, and `result` runs on it before `run` returns.
 */
#include "QuiveraEngine/resources/ZNRBoundedWork.h"

#include "QuiveraPDFRenderer/BoundedWorkChild.h"

#include "foundation/runtime/ChildProcess.h"
#include "foundation/runtime/Format.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ZNRBoundedWork {

namespace {

bool boundedWorkFailure(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// A descriptor that closes with this scope.
struct BoundedWorkDescriptor {
    int fd = -1;
    ~BoundedWorkDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// An unnamed file of `size` bytes holding `bytes` at its start, its
// descriptor above the ones the child is given, closed on exec (the child
// gets its own copy through the spawn's file actions).
int sharedMemoryFile(const char* name, std::span<const std::uint8_t> bytes, std::size_t size) {
    int made = ::memfd_create(name, MFD_CLOEXEC);
    if (made < 0) return -1;
    // A low number from memfd_create could be one that the child's open or dup2 calls replace,
    // which would lose this file before it is passed on; numbers from 10 up keep clear of them.
    int fd = ::fcntl(made, F_DUPFD_CLOEXEC, 10);
    ::close(made);
    if (fd < 0) return -1;
    // At least one byte, because mmap refuses a length of zero.
    bool filled = ::ftruncate(fd, static_cast<off_t>(std::max<std::size_t>(size, 1))) == 0;
    // pwrite may take fewer bytes than asked, so the loop goes on from what was written; a return
    // of 0 counts as failure, or the loop might never end.
    for (std::size_t written = 0; filled && written < bytes.size();) {
        ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) filled = false;
        else written += static_cast<std::size_t>(n);
    }
    if (!filled) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::string helperProgram(const std::string& name) {
    return ns::helperBesideLibraryOf(reinterpret_cast<const void*>(&helperProgram), name);
}

bool run(const std::string& program, const std::vector<std::string>& arguments, std::span<const std::uint8_t> input,
         std::size_t size, const std::function<void(std::span<const std::uint8_t>)>& result, const Limits& limits,
         std::string* error) {
    BoundedWorkDescriptor in{sharedMemoryFile("quivera-bounded-input", input, input.size())};
    BoundedWorkDescriptor out{sharedMemoryFile("quivera-bounded-output", {}, size)};
    if (in.fd < 0 || out.fd < 0) return boundedWorkFailure(error, "needed too much memory");

    // An empty block still makes a one-byte file, so the true sizes travel as words: with the
    // default limits, 500 bytes in and 1000 out, the child gets 10, 1073741824, 500 and 1000
    // before the caller's arguments.
    std::vector<std::string> words{program, std::to_string(limits.seconds), std::to_string(limits.memory),
                                   std::to_string(input.size()), std::to_string(size)};
    words.insert(words.end(), arguments.begin(), arguments.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, in.fd, ZNRBoundedWorkChild::inputDescriptor);
    posix_spawn_file_actions_adddup2(&actions, out.fd, ZNRBoundedWorkChild::outputDescriptor);
    // The child starts with no signal blocked and every signal at its default
    // (SIGXCPU ends it), whatever this thread holds.
    pid_t child = -1;
    int started = ns::spawnWithDefaultSignals(child, std::move(words), actions);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return boundedWorkFailure(error, ns::format("could not be started: %@", std::string(std::strerror(started))));

    // A child that waits rather than computes is stopped by the clock: four
    // times its processor time, for a loaded machine.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4 * limits.seconds + 1);
    int status = 0;
    bool late = false;
    // The pause doubles from 1 ms up to 32 and then stays at 50, so short work is noticed quickly
    // and long work costs few wakeups.
    for (auto pause = std::chrono::milliseconds(1);;) {
        pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) break;
        if (std::chrono::steady_clock::now() > deadline) {
            // The blocking wait after the kill reaps the child, and `late` refuses even one that
            // exited with 0 just before the kill.
            late = true;
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    if (!late && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        void* answer = ::mmap(nullptr, std::max<std::size_t>(size, 1), PROT_READ, MAP_SHARED, out.fd, 0);
        if (answer == MAP_FAILED) return boundedWorkFailure(error, "needed too much memory");
        // The span ends with the mapping, so `result` must copy what it wants to keep.
        result({static_cast<const std::uint8_t*>(answer), size});
        ::munmap(answer, std::max<std::size_t>(size, 1));
        return true;
    }
    if (late || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)))
        return boundedWorkFailure(error, ns::format("took more than %@ seconds", limits.seconds));
    if (WIFSIGNALED(status)) return boundedWorkFailure(error, "ran out of memory or failed");
    return boundedWorkFailure(error, "failed");
}

} // namespace ZNRBoundedWork
