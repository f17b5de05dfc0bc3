// The program itself on a private X server, as a person runs it on a desktop:
// it launches into its event loop with real windows, draws them, and quits
// when the Quit menu's key equivalent is typed.
#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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

constexpr int screenWidth = 1280, screenHeight = 800;

using xvfb::near;
using xvfb::waitFor;
using Frame = xvfb::Client::Frame;

// The program, started with the display and a home of its own, and ended
// forcibly only if the test could not end it.
class Program {
public:
    bool start(const std::string& displayName, const std::filesystem::path& home) {
        std::vector<std::string> variables;
        for (char** v = environ; *v; ++v) {
            std::string variable = *v;
            for (const char* dropped : {"QUIVERA_HEADLESS=", "DISPLAY=", "WAYLAND_DISPLAY=", "QUIVERA_HOME="})
                if (variable.starts_with(dropped)) variable.clear();
            if (!variable.empty()) variables.push_back(variable);
        }
        variables.push_back("DISPLAY=" + displayName);
        variables.push_back("QUIVERA_HOME=" + home.string());
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string program = QUIVERA_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        bool started = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started) pid_ = -1;
        return started;
    }
    // The exit status once it has ended, or nothing when it is still running after `seconds`.
    std::optional<int> waitForExit(double seconds) {
        std::optional<int> status;
        waitFor(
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
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

TEST(QuiveraOnTheDisplay, ItShowsTheMenuBarAndItsPanelsAndQuitsFromTheKeyboard) {
    xvfb::Server server;
    std::string error;
    if (!server.start(screenWidth, screenHeight, &error)) GTEST_SKIP() << "no X server for the display tests: " << error;
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = std::filesystem::temp_directory_path() / ("quivera-on-display-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);

    Program program;
    ASSERT_TRUE(program.start(server.name(), home));
    // The menu bar strip runs across the top of the screen, and a launch
    // shows the inspector panel; both are drawn in the window colour.
    constexpr std::uint32_t windowColour = 0xE8E8E8;
    std::optional<Frame> panel;
    // Found afresh at each look: a window shown only while launching (the
    // splash panel) may be the topmost large one at first and then go away.
    auto shown = [&] {
        bool strip = false;
        panel.reset();
        for (const Frame& f : client.viewableWindows()) {
            if (f.x == 0 && f.y == 0 && f.width == screenWidth && f.height == 22) strip = true;
            else if (f.width > 100 && f.height > 100) panel = f;
        }
        return strip && panel;
    };
    ASSERT_TRUE(waitFor(shown, 60)) << "no menu bar strip and panel appeared";
    EXPECT_TRUE(waitFor([&] { return near(client.pixel(screenWidth - 10, 8), windowColour); }, 10))
        << "the menu bar strip: " << std::hex << client.pixel(screenWidth - 10, 8);
    auto panelCorner = [&] { return client.pixel(panel->x + 4, panel->y + panel->height - 4); };
    EXPECT_TRUE(waitFor([&] { return shown() && near(panelCorner(), windowColour); }, 10))
        << "the panel: " << std::hex << (shown() ? panelCorner() : 0u);
    ASSERT_TRUE(shown());
    ASSERT_FALSE(program.waitForExit(0)) << "the program ended instead of running its event loop";

    // Control is the shortcut key: Control-Q is Quit, typed over the panel.
    client.moveTo(panel->x + panel->width / 2, panel->y + panel->height / 2);
    client.keyDown("Control_L");
    client.tap("q");
    client.keyUp("Control_L");
    std::optional<int> status = program.waitForExit(30);
    ASSERT_TRUE(status) << "the program did not quit";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    // Quitting went through the application's termination, which remembers the open documents.
    std::ifstream defaults(home / ".config/Quivera/org.quivera.Quivera.plist");
    std::string saved((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("Welcome.qvdoc"), std::string::npos) << saved;
    std::filesystem::remove_all(home);
}

} // namespace
