// The information panel and the trace window of the real program, opened
// from its menus on a private X server as a person opens them: a click on
// the menu's title in the bar, Down and Return for its first item.
#include "ProgramOnDisplay.h"
#include "ScreenReading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t windowColour = 0xE8E8E8;

using xvfb::near;
using xvfb::waitFor;

// Opens the menu under the bar's title `title` with a click and chooses its
// item `item`, `downs` presses of Down away (separators and items that are
// off are passed over), from the keyboard.
void chooseItem(xvfb::Client& client, const published_views::Views& views, const std::string& title, int downs,
                const std::string& item) {
    std::optional<Frame> titled = views.waitForPart("", "MenuBarView", title);
    ASSERT_TRUE(titled) << "no " << title << " menu in the menu bar";
    published_views::clickIn(client, *titled);
    ASSERT_TRUE(published_views::waitForMenuItem(views, item)) << "the " << title << " menu did not open";
    for (int i = 0; i < downs; ++i)
        client.tap("Down");
    client.sync();
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            for (const published_views::Control& c : w.controls)
                if (c.className == "MenuItemsView" && c.value == item) return true;
        return false;
    })) << downs << " presses of Down did not light " << item;
    client.tap("Return");
}

// The window holding a control named `name`, once one shows.
std::optional<published_views::Window> peripheryWindowHolding(const published_views::Views& views, const std::string& name) {
    std::optional<published_views::Window> found;
    views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            for (const published_views::Control& c : w.controls)
                if (c.isNamed(name)) return (found = w).has_value();
        return false;
    });
    return found;
}

bool overlaps(const Frame& a, const Frame& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(PeripheryOnTheDisplay, AboutComesInFrontOfTheInspectorAndShowTraceDrawsTheWholeWindow) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-periphery-");

    Program program;
    // Not a first launch (no welcome document); the inspector opens as usual
    // and the Debug menu stays.
    ASSERT_TRUE(program.start(server.name(), home, {"-LastUsedVersion", "1.0", "-QuiveraDebugMenu", "YES"}));
    const published_views::Views& views = program.views();
    std::optional<published_views::Window> inspectorWindow = peripheryWindowHolding(views, "chooseInspector:");
    ASSERT_TRUE(inspectorWindow && views.waitForPart("", "MenuBarView", "Help", 60))
        << "no inspector panel and menu bar appeared";
    const Frame inspector = inspectorWindow->frame;
    ASSERT_TRUE(waitFor([&] { return near(client.pixel(inspector.x + 4, inspector.y + inspector.height - 4), windowColour); }, 20))
        << "the inspector panel is not drawn";
    // The splash panel, shown while launching, has gone.
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        return std::none_of(windows.begin(), windows.end(), [](const published_views::Window& w) {
            return std::any_of(w.controls.begin(), w.controls.end(),
                               [](const published_views::Control& c) { return c.value.starts_with("Version:"); });
        });
    }, 60)) << "the splash panel stayed";

    // Quivera > About Quivera: the information panel, centred, in front of
    // every window it overlaps, the inspector panel among them.
    ASSERT_NO_FATAL_FAILURE(chooseItem(client, views, "Quivera", 1, "About Quivera"));
    std::optional<Frame> version, info;
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            for (const published_views::Control& c : w.controls)
                if (c.value.starts_with("Version:")) {
                    version = c.frame;
                    return (info = w.frame).has_value();
                }
        return false;
    }, 20)) << "About showed no information panel";
    EXPECT_NEAR(info->x + info->width / 2, screenWidth / 2, 2);
    std::vector<Frame> stack = client.viewableWindows();
    bool behindAnother = false, seen = false;
    for (const Frame& f : stack) {
        if (seen && overlaps(f, *info)) behindAnother = true;
        if (f.x == info->x && f.y == info->y && f.width == info->width && f.height == info->height) seen = true;
    }
    EXPECT_FALSE(behindAnother) << "a window covers the information panel";
    // Its version line is drawn.
    auto versionInk = [&] {
        int inked = 0;
        for (int y = version->y; y < version->y + version->height; ++y)
            for (int x = version->x; x < version->x + version->width; ++x)
                inked += inkIsDark(client.pixel(x, y));
        return inked;
    };
    EXPECT_TRUE(waitFor([&] { return versionInk() > 30; }, 10)) << "no version text on the panel";
    std::string shot = std::getenv("QUIVERA_INFO_PANEL_SHOT") ? std::getenv("QUIVERA_INFO_PANEL_SHOT")
                                                              : (home / "info-panel.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, info->x - 20, info->y - 20, info->width + 40, info->height + 40, &error))
        << error;

    // Help > Release Notes: the trace window, drawn in full on its first
    // show, the top rows of its text area (the notes' title) as well as the
    // bottom ones, where the information panel (which floats while it is
    // open, as the palettes do) leaves it uncovered.
    // The arrows pass over Help, which has no help book to open here, and the separator.
    ASSERT_NO_FATAL_FAILURE(chooseItem(client, views, "Help", 4, "Release Notes"));
    std::optional<published_views::Window> traceWindow = views.waitForWindow("Release Notes");
    ASSERT_TRUE(traceWindow) << "Show Trace showed no trace window";
    const std::optional<Frame> trace = traceWindow->frame;
    EXPECT_EQ(std::make_pair(trace->width, trace->height), std::make_pair(560, 360)) << "the trace window's size";
    const int right = std::min(trace->x + 500, info->x);
    ASSERT_GT(right - trace->x, 200) << "the information panel covers the trace window";
    auto count = [&](int y, const std::function<bool(std::uint32_t)>& wanted) {
        int found = 0;
        for (int x = trace->x + 2; x < right; ++x)
            found += wanted(client.pixel(x, y));
        return found;
    };
    auto white = [](std::uint32_t p) { return near(p, 0xFFFFFF); };
    // The title's ink in the first rows; white paper below the notes.
    auto drawn = [&] {
        int ink = 0;
        for (int y = trace->y + 2; y < trace->y + 16; ++y)
            ink += count(y, inkIsDark);
        return ink > 40 && count(trace->y + 1, white) > (right - trace->x) / 2 &&
               count(trace->y + trace->height - 10, white) > (right - trace->x) * 9 / 10;
    };
    EXPECT_TRUE(waitFor(drawn, 10)) << "the trace window is not drawn in full";
    if (const char* traceShot = std::getenv("QUIVERA_TRACE_WINDOW_SHOT")) {
        EXPECT_TRUE(client.saveScreenshot(traceShot, trace->x, trace->y, trace->width, trace->height, &error))
            << error;
    }

    client.moveTo(published_views::middle(*trace).first, published_views::middle(*trace).second);
    client.tapWith("Control_L", "q");
    EXPECT_TRUE(program.waitForExit(30).has_value()) << "the program did not quit";
    program.endAndRemove(home);
}

} // namespace
