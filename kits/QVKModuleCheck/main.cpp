// Loads the modules it is given, one after another, and says on descriptor 3
// how far it got: "loading N" before module N, then "loaded N" or
// "unloadable N" (the loader refused it; the program reports that itself),
// or "threw N REASON" when the module's static set-up threw, which ends a
// process in any case. A module that ends the process another way (a
// signal, exit) leaves its "loading N" as the last line. The program that
// starts it (kits/QVKFoundation/QVKModuleCheck.cpp) learns from this which
// plug-in would end it at launch, without ending itself.
//
//   qvk-module-check --record MODULE   (the build, after linking a plug-in)
//
// loads MODULE and, when that did not end the process, writes MODULE.check
// beside it with the module's size and time of change: the program takes
// that verdict for the module as long as the file is unchanged, so the
// plug-ins built with it are not loaded twice at a first launch.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include <dlfcn.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int reportDescriptor = 3;
int current = -1;
bool recording = false;

void say(std::string line) {
    if (recording) return; // descriptor 3 is not the helper's then
    line += '\n';
    const char* at = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t written = ::write(reportDescriptor, at, left);
        if (written <= 0) return;
        at += written;
        left -= static_cast<std::size_t>(written);
    }
}

[[noreturn]] void onTerminate() {
    std::string reason = "an exception of an unknown kind";
    if (std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
        }
    }
    for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
    say("threw " + std::to_string(current) + " " + reason);
    // A module that throws writes no verdict; the build goes on without it.
    ::_exit(recording ? 0 : 3);
}

// Loads the module and writes its verdict beside it.
int record(const std::string& module) {
    recording = true;
    std::remove((module + ".check").c_str());
    struct stat before {};
    if (::stat(module.c_str(), &before) != 0) return 0;
    if (!::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL)) return 0;
    std::ofstream verdict(module + ".check", std::ios::trunc);
    verdict << before.st_size << '\t'
            << static_cast<long long>(before.st_mtim.tv_sec) * 1000000000LL + before.st_mtim.tv_nsec << "\tpassed\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::set_terminate(onTerminate);
    if (argc == 3 && std::string(argv[1]) == "--record") ::_exit(record(argv[2]));
    for (int i = 1; i < argc; ++i) {
        current = i - 1;
        say("loading " + std::to_string(current));
        void* module = ::dlopen(argv[i], RTLD_NOW | RTLD_LOCAL);
        say((module ? "loaded " : "unloadable ") + std::to_string(current));
    }
    // The modules' tear-down and the leak check at exit prove nothing here.
    ::_exit(0);
}
