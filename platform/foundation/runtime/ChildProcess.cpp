/*
 * Finds a helper program from the file of the library that holds a symbol, and starts a program
 * through posix_spawn with its signal state set by attributes, so the caller's own mask and
 * handlers stay untouched.
 */
#include "foundation/runtime/ChildProcess.h"

#include <csignal>
#include <filesystem>

#include <dlfcn.h>

extern char** environ;

namespace ns {

std::string helperBesideLibraryOf(const void* symbol, const std::string& name) {
    Dl_info info{};
    if (!::dladdr(symbol, &info) || !info.dli_fname) return name;
    std::error_code ignored;
    std::filesystem::path library = std::filesystem::canonical(info.dli_fname, ignored);
    // A failed canonical leaves the path empty, and the loader's own spelling of it serves
    // instead.
    if (library.empty()) library = info.dli_fname;
    return (library.parent_path() / "Helpers" / name).string();
}

int spawnWithDefaultSignals(pid_t& child, std::vector<std::string> words, const posix_spawn_file_actions_t& actions) {
    if (words.empty()) return EINVAL;
    std::vector<char*> argv;
    // These pointers lead into this function's own copy of the words, which lives until the spawn
    // has returned.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    int started = ::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return started;
}

} // namespace ns
