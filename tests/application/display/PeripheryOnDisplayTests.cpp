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
#include <vector>

namespace {

constexpr std::uint32_t windowColour = 0xE8E8E8;

using xvfb::near;
using xvfb::waitFor;

// Opens the menu under the bar's title `title` (an index from the left, or
// from the right when negative) and chooses its item `downs` presses of Down
// away (separators are skipped) from the keyboard.
void chooseItem(xvfb::Client& client, int title, int downs) {
    std::vector<std::pair<int, int>> titles = menuBarTitles(client, screenWidth);
    ASSERT_GT(titles.size(), std::size_t(title < 0 ? -title : title));
    auto [from, to] = titles[title < 0 ? titles.size() + title : std::size_t(title)];
    client.moveTo((from + to) / 2, menuBarHeight / 2);
    client.click();
    // The menu's window opens below the bar.
    ASSERT_TRUE(waitFor(
        [&, from = from] {
            for (const Frame& f : client.viewableWindows())
                if (f.y == menuBarHeight && f.x <= from && f.x + f.width > from) return true;
            return false;
        },
        10))
        << "no menu opened below the title at " << from;
    for (int i = 0; i < downs; ++i)
        client.tap("Down");
    client.tap("Return");
}

std::optional<Frame> windowOfSize(xvfb::Client& client, int minWidth, int maxWidth, int minHeight, int maxHeight) {
    std::optional<Frame> found;
    for (const Frame& f : client.viewableWindows())
        if (f.width >= minWidth && f.width <= maxWidth && f.height >= minHeight && f.height <= maxHeight) found = f;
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
    std::optional<Frame> inspector;
    ASSERT_TRUE(waitFor(
        [&] {
            inspector = windowOfSize(client, 150, 600, 150, 800);
            return inspector && menuBarTitles(client, screenWidth).size() >= 8 &&
                   near(client.pixel(inspector->x + 4, inspector->y + inspector->height - 4), windowColour);
        },
        60))
        << "no inspector panel and menu bar appeared";

    // Quivera > About Quivera: the information panel, centred, in front of
    // every window it overlaps, the inspector panel among them.
    chooseItem(client, 0, 1);
    std::optional<Frame> info;
    auto infoPanel = [&] {
        info.reset();
        for (const Frame& f : client.viewableWindows())
            if (f.width == 420 && f.height >= 250 && f.height < 300) info = f;
        return info.has_value();
    };
    ASSERT_TRUE(waitFor(infoPanel, 20)) << "About showed no information panel";
    EXPECT_NEAR(info->x + info->width / 2, screenWidth / 2, 2);
    std::vector<Frame> stack = client.viewableWindows();
    bool behindAnother = false, seen = false;
    for (const Frame& f : stack) {
        if (seen && overlaps(f, *info)) behindAnother = true;
        if (f.x == info->x && f.y == info->y && f.width == info->width && f.height == info->height) seen = true;
    }
    EXPECT_FALSE(behindAnother) << "a window covers the information panel";
    // Its version line is drawn: dark text in the band below the images.
    int inked = 0;
    for (int y = info->y + info->height - 90; y < info->y + info->height - 60; ++y)
        for (int x = info->x + 20; x < info->x + 400; ++x)
            inked += inkIsDark(client.pixel(x, y));
    EXPECT_GT(inked, 30) << "no version text on the panel";
    std::string shot = std::getenv("QUIVERA_INFO_PANEL_SHOT") ? std::getenv("QUIVERA_INFO_PANEL_SHOT")
                                                              : (home / "info-panel.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, info->x - 20, info->y - 20, info->width + 40, info->height + 40, &error))
        << error;

    // Help > Release Notes: the trace window, drawn in full on its first
    // show, the top rows of its text area (the notes' title) as well as the
    // bottom ones, where the information panel (which floats while it is
    // open, as the palettes do) leaves it uncovered.
    // The arrows pass over Help, which has no help book to open here, and the separator.
    chooseItem(client, -1, 4);
    std::optional<Frame> trace;
    ASSERT_TRUE(waitFor(
        [&] {
            trace = windowOfSize(client, 560, 560, 360, 400);
            return trace.has_value();
        },
        20))
        << "Show Trace showed no trace window";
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

    client.moveTo(trace->x + 200, trace->y + 200);
    client.tapWith("Control_L", "q");
    EXPECT_TRUE(program.waitForExit(30).has_value()) << "the program did not quit";
    std::filesystem::remove_all(home);
}

} // namespace
