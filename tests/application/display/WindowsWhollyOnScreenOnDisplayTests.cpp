// Where the program's panels open, in the real program on an 800-pixel-high
// private X server with and without a window manager (openbox): the
// inspector, the Merge Tokens palette and the tool box, each opened from the
// Window menu while the others stand, open wholly on the screen as the
// program places them, and none reaches up under the menu bar. The palette used to open beside the inspector partly
// below the screen's bottom edge, and the tool box at y = 17, under the bar.
#include "ManagedScreen.h"
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"
#include "ScreenReading.h"
#include "ToolBoxOnDisplay.h"

#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int onScreenWidth = 1280, onScreenHeight = 800;

// Whether no window on the display, a window manager's frame and title bar
// included, reaches up under the menu bar (the bar itself aside), and every
// window the program shows lies wholly on the screen below the bar; the
// windows that do not, when some do not.
::testing::AssertionResult allWhollyOnScreen(const std::vector<xvfb::Client::Frame>& onDisplay,
                                             const std::vector<published_views::Window>& shown) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    bool off = false;
    for (const xvfb::Client::Frame& f : onDisplay) {
        const bool menuBar = f.x == 0 && f.y == 0 && f.width == onScreenWidth && f.height == menuBarHeight;
        const bool unseen = f.width <= 1 && f.height <= 1;
        if (!menuBar && !unseen && f.y < menuBarHeight) {
            failure << " a window under the menu bar at " << f.x << "," << f.y << " " << f.width << "x" << f.height
                    << ";";
            off = true;
        }
    }
    for (const published_views::Window& w : shown) {
        const published_views::Frame& f = w.frame;
        if (w.title.empty()) continue; // the menu bar and open menus
        if (f.x < 0 || f.y < menuBarHeight || f.x + f.width > onScreenWidth || f.y + f.height > onScreenHeight) {
            failure << " \"" << w.title << "\" at " << f.x << "," << f.y << " " << f.width << "x" << f.height << ";";
            off = true;
        }
    }
    if (!off) return ::testing::AssertionSuccess();
    return failure;
}

class WindowsWhollyOnScreenOnTheDisplay : public ::testing::TestWithParam<bool> {};

TEST_P(WindowsWhollyOnScreenOnTheDisplay, TheInspectorThePaletteAndTheToolBoxOpenOnTheScreenBelowTheMenuBar) {
    const bool withWindowManager = GetParam();
    ManagedScreen screen;
    ASSERT_NO_FATAL_FAILURE(screen.start(onScreenWidth, onScreenHeight, "quivera-wholly-on-screen-", withWindowManager));
    if (IsSkipped()) return;
    xvfb::Client& client = *screen.client;
    const fs::path& home = screen.home;
    ASSERT_TRUE(writeOnePageDocument(home / "Page.qvdoc"));
    const char* shots = std::getenv("QUIVERA_WHOLLY_ON_SCREEN_SHOTS");
    const fs::path shotFolder = shots ? fs::path(shots) : home;
    std::string error;

    Program program;
    ASSERT_TRUE(program.start(screen.server.name(), home, quietStart({(home / "Page.qvdoc").string()})));
    const published_views::Views& views = program.views();
    ASSERT_TRUE(views.waitForKeyWindow("Page.qvdoc", 60)) << "the document did not take the keyboard";

    // Each panel from the Window menu, the ones opened before still standing.
    // Titled windows only: the open menu is a window too, and one still
    // published as the panel comes up is no new panel.
    auto titled = [](const std::vector<published_views::Window>& windows) {
        return std::count_if(windows.begin(), windows.end(), [](const auto& w) { return !w.title.empty(); });
    };
    auto open = [&](const std::string& item) {
        const auto before = titled(views.windows());
        if (!published_views::chooseMenuItem(client, views, {"Window", item}))
            return ::testing::AssertionFailure() << "no Window > " << item;
        if (!views.waitUntil([&](const auto& windows) { return titled(windows) > before; }))
            return ::testing::AssertionFailure() << "Window > " << item << " showed nothing";
        pauseFor(500);
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(open("Inspector"));
    ASSERT_TRUE(open("Merge Tokens"));
    ASSERT_TRUE(views.waitForWindow("Merge Tokens")) << "no Merge Tokens palette";
    ASSERT_TRUE(open("Tool Box"));
    ASSERT_TRUE(views.waitForWindow("Tools")) << "no tool box";
    pauseFor(500);
    EXPECT_TRUE(client.saveScreenshot(
        (shotFolder / (withWindowManager ? "wholly-on-screen-wm.png" : "wholly-on-screen.png")).string(), &error))
        << error;
    // Under a window manager the program's frames are not all its own to
    // keep: openbox puts a new window's title bar where the program put
    // the top of the window, moving it down by that much, so only the menu
    // bar's band is held there.
    EXPECT_TRUE(allWhollyOnScreen(client.viewableWindows(),
                                  withWindowManager ? std::vector<published_views::Window>{} : views.windows()));
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    if (!shots) program.endAndRemove(home);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, WindowsWhollyOnScreenOnTheDisplay, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "Bare"; });

} // namespace
