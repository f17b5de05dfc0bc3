#pragma once
// The program run on a private X server by the display tests.
#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Frame = xvfb::Client::Frame;
using Picture = xvfb::Client::Picture;

// The screen the program's tests start their server with.
constexpr int screenWidth = 1280, screenHeight = 800;

// The arguments of a launch that is not a first one and opens neither the
// inspector panel nor the tool box at start, followed by `more` (defaults
// for the run, then the documents to open).
// A pause between a journey's steps, where no published state tells that the
// program has taken the last one.
inline void pauseFor(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

inline std::vector<std::string> quietStart(std::vector<std::string> more) {
    std::vector<std::string> arguments{"-LastUsedVersion", "1.0", "-startupOpenInspectorPanel", "NO",
                                       "-startupOpenToolBox", "NO"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// An empty home folder for the program, named after `prefix` and the test
// process. Tests of one process that share a prefix get the same name, so
// what an earlier test's program left there (its preferences, the panels'
// places) is cleared first: a first launch must not find a second's home.
inline std::filesystem::path freshHome(const std::string& prefix) {
    std::filesystem::path home = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::create_directories(home);
    return home;
}

// The front-most viewable window whose title `wanted` accepts: windows are
// found by what they are, not by a size another pane or panel may share.
inline std::optional<xvfb::Client::Frame> windowTitled(xvfb::Client& client,
                                                       const std::function<bool(const std::string&)>& wanted) {
    std::optional<xvfb::Client::Frame> found;
    for (const xvfb::Client::Frame& f : client.viewableWindows())
        if (wanted(client.titleOfWindowAt(f.x, f.y).value_or(""))) found = f;
    return found;
}

// The program's document window (400 points or more each way; the last one
// listed) once one shows within `seconds`, else nothing.
inline std::optional<xvfb::Client::Frame> waitForDocumentWindow(xvfb::Client& client, double seconds = 60) {
    std::optional<xvfb::Client::Frame> window;
    xvfb::waitFor(
        [&] {
            for (const xvfb::Client::Frame& f : client.viewableWindows())
                if (f.width >= 400 && f.height >= 400) window = f;
            return window.has_value();
        },
        seconds);
    return window;
}

// The document window (500 points or more each way) and a panel beside it
// (200 to 500 wide, 200 or more high) as the display shows them now.
struct WindowAndPanel {
    std::optional<xvfb::Client::Frame> window, panel;
    // Looks again; whether a document window shows.
    bool look(xvfb::Client& client) {
        window.reset();
        panel.reset();
        for (const xvfb::Client::Frame& f : client.viewableWindows()) {
            if (f.width >= 500 && f.height >= 500)
                window = f;
            else if (f.width >= 200 && f.width < 500 && f.height >= 200)
                panel = f;
        }
        return window.has_value();
    }
};

// The program, started with the display and a home of its own, and ended
// forcibly only if the test could not end it.
class Program {
public:
    // `program` is the built program unless a test runs a copy of its folder.
    bool start(const std::string& displayName, const std::filesystem::path& home,
               std::vector<std::string> documents = {}, std::string program = QUIVERA_PROGRAM) {
        std::vector<std::string> variables;
        for (char** v = environ; *v; ++v) {
            std::string variable = *v;
            for (const char* dropped :
                 {"QUIVERA_HEADLESS=", "DISPLAY=", "WAYLAND_DISPLAY=", "QUIVERA_HOME=", "QUIVERA_PUBLISH_VIEWS="})
                if (variable.starts_with(dropped)) variable.clear();
            if (!variable.empty()) variables.push_back(variable);
        }
        variables.push_back("DISPLAY=" + displayName);
        variables.push_back("QUIVERA_HOME=" + home.string());
        // The program describes its windows' views there, for views() to find controls by name.
        views_.emplace(home / "published-views.txt");
        std::error_code stale;
        std::filesystem::remove(views_->file(), stale);
        variables.push_back("QUIVERA_PUBLISH_VIEWS=" + views_->file().string());
        std::vector<char*> envp;
        for (std::string& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<char*> argv{program.data()};
        for (std::string& document : documents)
            argv.push_back(document.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (!errorLog_.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errorLog_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool started = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started) pid_ = -1;
        return started;
    }
    // What the program writes on standard error goes to `file` from the next start on, for a test that reads its log.
    void logErrorsTo(std::filesystem::path file) { errorLog_ = std::move(file); }
    // The exit status once it has ended, or nothing when it is still running after `seconds`.
    std::optional<int> waitForExit(double seconds) {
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
    // Quits as a person does, with Control-Q, letting edited documents go
    // with Control-D ("Don't Save") whenever the program asks about one; the
    // exit status, or nothing when it is still running after `seconds`.
    std::optional<int> quitWithoutSaving(xvfb::Client& client, double seconds = 30) {
        auto control = [&](const char* key) {
            client.tapWith("Control_L", key);
        };
        control("q");
        for (double waited = 0; waited < seconds; waited += 2) {
            if (std::optional<int> status = waitForExit(2)) return status;
            control("d");
        }
        return std::nullopt;
    }
    // Where the running program's controls are, by name (tools/published_views.h).
    const published_views::Views& views() const { return *views_; }
    // The running program's process, for a test that holds it still a moment (SIGSTOP) as a busy machine does.
    pid_t pid() const { return pid_; }
    // Ends the program, forcibly if it still runs, and only then removes
    // `folder`: a program still running may write into its home while the
    // folder is being removed, which makes the removal fail.
    void endAndRemove(const std::filesystem::path& folder) {
        end();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ~Program() { end(); }

private:
    void end() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    pid_t pid_ = -1;
    std::filesystem::path errorLog_;
    std::optional<published_views::Views> views_;
};

// The program on an X server of its own with one document, written into a
// fresh home and opened at start; the document window and panels as last looked at.
struct DocumentOnDisplay : WindowAndPanel {
    xvfb::Server server;
    std::string error;
    std::optional<xvfb::Client> client;
    std::filesystem::path home, document;
    Program program;

    // Once the server runs: connects, writes the document `name` with
    // `write` in a home named after `prefix`, and starts the program on it.
    bool launch(const std::string& prefix, const std::string& name,
                const std::function<bool(const std::filesystem::path&)>& write) {
        client.emplace(server.name());
        if (!client->connected()) return false;
        home = freshHome(prefix);
        document = home / name;
        return write(document) && program.start(server.name(), home, quietStart({document.string()}));
    }
    bool look() { return WindowAndPanel::look(*client); }
    // Looks until the document window shows a box of each of `colours`
    // (`boxes[i]` those of `colours[i]`), for up to `seconds`.
    bool waitForBoxes(std::initializer_list<std::uint32_t> colours, std::vector<xvfb::ColourBox>* boxes,
                      double seconds = 60) {
        return xvfb::waitFor(
            [&] {
                if (!look()) return false;
                std::vector<xvfb::ColourBox>* each = boxes;
                for (std::uint32_t colour : colours)
                    if ((*each++ = xvfb::colourBoxes(*client, *window, colour)).empty()) return false;
                return true;
            },
            seconds);
    }
    void clickAt(int x, int y) {
        client->moveTo(x, y);
        client->click();
    }
    // Time for the program to take a step in and draw it.
    static void settle(double seconds = 0.6) { xvfb::waitFor([] { return false; }, seconds); }
};

} // namespace
