#include "QVKFoundation/QVKModuleCheck.h"

#include "foundation/files/LoadableModule.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runtime/ChildProcess.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace QVKModuleCheck {

namespace {

// What identifies one version of a module file.
struct Stamp {
    long long size = 0;
    long long changed = 0; // nanoseconds
    bool operator==(const Stamp&) const = default;
};

// Of a module the loader could be given: one it would refuse anyway (no
// regular file, cut short, built for another machine) it refuses with the
// better reason, and without a helper.
std::optional<Stamp> stampOf(const std::string& path) {
    std::string notLoadable;
    std::optional<ns::RegularFile> file = ns::openLoadableModule(path, &notLoadable);
    struct stat status {};
    if (!file || ::fstat(file->descriptor(), &status) != 0) return std::nullopt;
    return Stamp{static_cast<long long>(status.st_size),
                 static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
}

struct Verdict {
    Stamp stamp;
    std::string refusal; // empty: it loads without ending the process
};

// One line a module: size, time of change, verdict ("passed" or the
// refusal), path; tab-separated. Lines that do not read so are ignored.
std::map<std::string, Verdict> readVerdicts() {
    std::map<std::string, Verdict> verdicts;
    std::ifstream in(verdictsPath());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string size, changed, verdict, path;
        if (!std::getline(fields, size, '\t') || !std::getline(fields, changed, '\t') ||
            !std::getline(fields, verdict, '\t') || !std::getline(fields, path) || path.empty())
            continue;
        try {
            Verdict v{{std::stoll(size), std::stoll(changed)}, verdict == "passed" ? std::string() : verdict};
            if (!v.refusal.empty() || verdict == "passed") verdicts[path] = v;
        } catch (const std::exception&) {
        }
    }
    return verdicts;
}

void writeVerdicts(const std::map<std::string, Verdict>& verdicts) {
    std::filesystem::path file = verdictsPath();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path written = file;
    written += ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        for (const auto& [path, v] : verdicts)
            out << v.stamp.size << '\t' << v.stamp.changed << '\t' << (v.refusal.empty() ? "passed" : v.refusal)
                << '\t' << path << '\n';
        if (!out) return;
    }
    std::filesystem::rename(written, file, error);
}

// The verdict the build wrote beside a module it built (qvk-module-check
// --record): the module loaded without ending the process, as long as the
// file is the one the build checked.
bool passedWhenBuilt(const std::string& module, const Stamp& stamp) {
    std::ifstream in(module + ".check");
    long long size = 0, changed = 0;
    std::string verdict;
    return in >> size >> changed >> verdict && verdict == "passed" && Stamp{size, changed} == stamp;
}

// A path or reason that would break a line of the verdicts' file is not remembered.
bool fitsOnALine(const std::string& text) { return text.find_first_of("\t\n\r") == std::string::npos; }

std::string signalName(int signal) {
    const char* name = ::sigabbrev_np(signal);
    return name ? std::string("SIG") + name : std::to_string(signal);
}

// How long the helper may take over one module before it is taken to hang,
// which would hang the program's launch as well.
constexpr auto moduleDeadline = std::chrono::seconds(60);

// What one run of the helper over `modules` learnt: the modules it got
// through, and the one that ended it with the reason, if one did.
struct Run {
    std::size_t passed = 0;
    std::optional<std::string> refusal; // of modules[passed]
    std::string failure;                // the helper could not be run
};

Run runHelper(const std::vector<std::string>& modules) {
    Run run;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        run.failure = std::strerror(errno);
        return run;
    }
    std::string program = helperProgram();
    std::vector<std::string> words{program};
    words.insert(words.end(), modules.begin(), modules.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What the modules print is none of the program's output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, report[1], 3);
    pid_t child = -1;
    int started = ns::spawnWithDefaultSignals(child, std::move(words), actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    if (started != 0) {
        ::close(report[0]);
        run.failure = ns::format("%@ could not be started: %@", program, std::string(std::strerror(started)));
        return run;
    }

    std::optional<std::size_t> loading;
    std::string threw, pending;
    bool late = false;
    auto deadline = std::chrono::steady_clock::now() + moduleDeadline;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        pollfd waiting{report[0], POLLIN, 0};
        int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[4096];
        ssize_t got = ::read(report[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            std::istringstream line(pending.substr(0, end));
            std::string word;
            std::size_t index = 0;
            line >> word >> index;
            if (word == "loading") {
                loading = index;
                deadline = std::chrono::steady_clock::now() + moduleDeadline;
            } else if (word == "loaded" || word == "unloadable") {
                run.passed = index + 1;
                loading.reset();
            } else if (word == "threw") {
                std::getline(line >> std::ws, threw);
            }
        }
    }
    ::close(report[0]);
    if (late) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!loading) {
        // Ended between modules or before the first: nothing to blame.
        if (run.passed < modules.size()) run.failure = "the helper ended before it checked every module";
        return run;
    }
    run.passed = *loading;
    if (late)
        run.refusal = ns::format("its library did not finish setting itself up within %@ seconds",
                                 static_cast<long long>(moduleDeadline.count()));
    else if (!threw.empty())
        run.refusal = ns::format("its library threw while it was set up: %@", threw);
    else if (WIFSIGNALED(status))
        run.refusal = ns::format("its library ended the process with %@ while it was set up",
                                 signalName(WTERMSIG(status)));
    else
        run.refusal = ns::format("its library ended the process (status %@) while it was set up",
                                 WIFEXITED(status) ? WEXITSTATUS(status) : status);
    return run;
}

} // namespace

std::string verdictsPath() { return ns::userApplicationSupportDirectory() + "/Plug-in checks.txt"; }

std::string helperProgram() {
    return ns::helperBesideLibraryOf(reinterpret_cast<const void*>(&helperProgram), "qvk-module-check");
}

std::map<std::string, std::string> modulesThatEndTheirLoader(const std::vector<std::string>& modules) {
    std::map<std::string, std::string> refused;
    std::map<std::string, Verdict> verdicts = readVerdicts();
    std::vector<std::string> unknown;
    std::vector<Stamp> stamps;
    for (const std::string& module : modules) {
        std::optional<Stamp> stamp = stampOf(module);
        if (!stamp) continue;
        if (passedWhenBuilt(module, *stamp)) continue;
        auto known = verdicts.find(module);
        if (known != verdicts.end() && known->second.stamp == *stamp) {
            if (!known->second.refusal.empty()) refused[module] = known->second.refusal;
            continue;
        }
        unknown.push_back(module);
        stamps.push_back(*stamp);
    }
    if (unknown.empty()) return refused;

    bool learnt = false;
    for (std::size_t from = 0; from < unknown.size();) {
        Run run = runHelper({unknown.begin() + static_cast<std::ptrdiff_t>(from), unknown.end()});
        for (std::size_t i = from; i < from + run.passed; ++i)
            if (fitsOnALine(unknown[i])) verdicts[unknown[i]] = Verdict{stamps[i], {}}, learnt = true;
        from += run.passed;
        if (!run.refusal) {
            // Unjudged modules load as they would without the check.
            if (!run.failure.empty()) ns::Log("cannot check plug-in modules before loading them: %@", run.failure);
            break;
        }
        refused[unknown[from]] = *run.refusal;
        if (fitsOnALine(unknown[from]) && fitsOnALine(*run.refusal))
            verdicts[unknown[from]] = Verdict{stamps[from], *run.refusal}, learnt = true;
        ++from;
    }
    if (learnt) writeVerdicts(verdicts);
    return refused;
}

} // namespace QVKModuleCheck
