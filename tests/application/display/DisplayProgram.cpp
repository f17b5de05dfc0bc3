/*
 * Starts a program as a child process on a given X display with a given home folder, and writes
 * documents of empty pages. The process id ties the methods together: start sets it, waitForExit
 * resets it to -1 once the child is reaped, and the destructor kills and reaps a child still held.
 * One object follows one child at a time, since a second start overwrites the id.
 */
#include "DisplayProgram.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool DisplayProgram::start(const std::string& displayName, const std::filesystem::path& home,
                           std::vector<std::string> arguments) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        std::string variable = *v;
        // Inherited values are dropped so that the display and home appended below appear only
        // once in the child's environment.
        for (const char* dropped : {"QUIVERA_HEADLESS=", "DISPLAY=", "WAYLAND_DISPLAY=", "QUIVERA_HOME="})
            if (variable.starts_with(dropped)) variable.clear();
        if (!variable.empty()) variables.push_back(variable);
    }
    variables.push_back("DISPLAY=" + displayName);
    variables.push_back("QUIVERA_HOME=" + home.string());
    std::vector<char*> envp;
    // These pointers reach into the strings, so `variables` must not grow after this.
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = QUIVERA_PROGRAM;
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    bool started = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) pid_ = -1;
    return started;
}

std::optional<int> DisplayProgram::waitForExit(double seconds) {
    std::optional<int> status;
    xvfb::waitFor(
        [&] {
            int s = 0;
            if (waitpid(pid_, &s, WNOHANG) != pid_) return false;
            pid_ = -1;
            status = s;
            return true;
        },
        seconds);
    return status;
}

DisplayProgram::~DisplayProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool writeEmptyDocument(const std::filesystem::path& path, int pages) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    // Counts from 1 because a new document already has its first page.
    for (int p = 1; p < pages; ++p)
        document->addPage();
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}
