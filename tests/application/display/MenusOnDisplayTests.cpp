// The menu bar of the real program on a private X server, used as a person
// does: F10 and the arrows walk to the Arrange menu, whose items show their
// keys at the right; Right opens the Align submenu (its first item the
// keyboard can choose) beside its item and Escape
// closes one level; resting the pointer on Size opens its submenu, a click
// on Rotate and Flip opens that one at once; Escape closes the rest.
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int menusScreenWidth = 1280, menusScreenHeight = 800, menusBarHeight = 22;
// The rows of a menu window from its top: items 20 pixels, separators 8, after a margin of 4.
constexpr int menusRowHeight = 20, menusSeparatorHeight = 8, menusTopMargin = 4;

// The windows open below the menu bar's strip that are narrower than a document window: the menus.
std::vector<Frame> openMenus(xvfb::Client& client, const std::vector<Frame>& before) {
    std::vector<Frame> menus;
    for (const Frame& f : client.viewableWindows()) {
        bool old = std::any_of(before.begin(), before.end(), [&](const Frame& b) {
            return b.x == f.x && b.y == f.y && b.width == f.width && b.height == f.height;
        });
        if (!old && f.y >= menusBarHeight && f.height > 40) menus.push_back(f);
    }
    std::sort(menus.begin(), menus.end(), [](const Frame& a, const Frame& b) { return a.x < b.x; });
    return menus;
}

// The top of a row of the Arrange menu (index among its items, separators after items 3 and 8).
int arrangeRowTop(const Frame& menu, int index) {
    int separators = (index > 3) + (index > 8);
    return menu.y + menusTopMargin + (index - separators) * menusRowHeight + separators * menusSeparatorHeight;
}

// Text on the menu's white, dimmed (a disabled item's grey) or not.
bool menusInkPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0xB0 && ((p >> 8) & 0xFF) < 0xB0 && (p & 0xFF) < 0xB0;
}

// The leftmost and rightmost dark pixels in a row band of a window.
std::pair<int, int> inkSpan(xvfb::Client& client, const Frame& menu, int top) {
    xvfb::Client::Picture row = client.picture(menu.x, top + 3, menu.width, menusRowHeight - 6);
    int left = menu.width, right = -1;
    for (int y = row.y; y < row.y + row.height; ++y)
        for (int x = row.x + 2; x < row.x + row.width - 2; ++x)
            if (menusInkPixel(row.at(x, y))) {
                left = std::min(left, x - menu.x);
                right = std::max(right, x - menu.x);
            }
    return {left, right};
}

void pressKey(xvfb::Client& client, const char* key, int times = 1) {
    for (int i = 0; i < times; ++i)
        client.tap(key);
}

TEST(MenusOnTheDisplay, TheKeyboardAndThePointerOpenSubmenusAndItemsShowTheirKeys) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(menusScreenWidth, menusScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-menus-");
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({})));
    std::vector<Frame> before;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            before = client.viewableWindows();
            bool bar = std::any_of(before.begin(), before.end(), [](const Frame& f) {
                return f.y == 0 && f.height == menusBarHeight && f.width == menusScreenWidth;
            });
            bool document = std::any_of(before.begin(), before.end(), [](const Frame& f) { return f.height > 300; });
            return bar && document;
        },
        60))
        << "no menu bar and document window appeared";
    xvfb::waitFor([] { return false; }, 2);
    before = client.viewableWindows();
    std::string shots = std::getenv("QUIVERA_SCREENSHOT_DIR") ? std::getenv("QUIVERA_SCREENSHOT_DIR") : home.string();

    // F10 opens the first menu; five steps right reach Arrange, the sixth title.
    // The pointer stays off the menus, which would otherwise light the item under it.
    client.moveTo(menusScreenWidth - 5, menusScreenHeight - 5);
    pressKey(client, "F10");
    std::vector<Frame> menus;
    ASSERT_TRUE(xvfb::waitFor([&] { return (menus = openMenus(client, before)).size() == 1; }, 10))
        << "F10 opened no menu";
    const int firstMenuX = menus[0].x;
    pressKey(client, "Right", 5);
    // Arrange's menu once the menu has stopped moving along the bar.
    int lastX = -1, still = 0;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            menus = openMenus(client, before);
            if (menus.size() != 1) return false;
            still = menus[0].x == lastX ? still + 1 : 0;
            lastX = menus[0].x;
            xvfb::waitFor([] { return false; }, 0.3);
            return still >= 3 && menus[0].x > firstMenuX + 200 && menus[0].height > 250;
        },
        20))
        << "Right did not move along the menu bar to Arrange";
    Frame arrange = menus[0];
    xvfb::waitFor([] { return false; }, 0.5);
    EXPECT_TRUE(client.saveScreenshot(shots + "/menus-arrange.png", arrange.x - 20, 0, arrange.width + 400,
                                      arrange.height + 60, &error))
        << error;
    // Bring to Front (item 5, Ctrl+Shift+]) and Send Backward: titles at the left and keys right-aligned.
    for (int item : {5, 7}) {
        auto [left, right] = inkSpan(client, arrange, arrangeRowTop(arrange, item));
        EXPECT_LT(left, 30) << "item " << item << " shows no title at the left";
        EXPECT_GT(right, arrange.width - 30) << "item " << item << " shows no key at the right";
    }

    // Opened from the keyboard, the first item the keyboard can choose is lit: with nothing
    // selected, Group to Send to Back are dimmed and Align is it. Right opens it beside its row.
    pressKey(client, "Right");
    ASSERT_TRUE(xvfb::waitFor([&] { return (menus = openMenus(client, before)).size() == 2; }, 10))
        << "Right opened no submenu";
    EXPECT_GE(menus[1].x, arrange.x + arrange.width - 8);
    EXPECT_NEAR(menus[1].y + menusTopMargin, arrangeRowTop(arrange, 10), 6) << "the submenu is not beside Align";
    EXPECT_TRUE(client.saveScreenshot(shots + "/menus-align.png", arrange.x - 20, 0,
                                      arrange.width + menus[1].width + 60, arrange.height + 200, &error))
        << error;
    // Escape closes one level: Arrange stays.
    pressKey(client, "Escape");
    ASSERT_TRUE(xvfb::waitFor([&] { return (menus = openMenus(client, before)).size() == 1; }, 10))
        << "Escape did not close the submenu alone";
    EXPECT_EQ(menus[0].x, arrange.x);

    // The pointer resting on Size opens its submenu.
    client.moveTo(arrange.x + 40, arrangeRowTop(arrange, 11) + menusRowHeight / 2);
    ASSERT_TRUE(xvfb::waitFor([&] { return (menus = openMenus(client, before)).size() == 2; }, 10))
        << "resting on Size opened no submenu";
    EXPECT_NEAR(menus[1].y + menusTopMargin, arrangeRowTop(arrange, 11), 6);
    // A click on Rotate and Flip opens its submenu in place of Size's.
    client.moveTo(arrange.x + 40, arrangeRowTop(arrange, 12) + menusRowHeight / 2);
    client.click();
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            menus = openMenus(client, before);
            return menus.size() == 2 && std::abs(menus[1].y + menusTopMargin - arrangeRowTop(arrange, 12)) <= 6;
        },
        10))
        << "a click on Rotate and Flip did not open its submenu";

    pressKey(client, "Escape", 2);
    EXPECT_TRUE(xvfb::waitFor([&] { return openMenus(client, before).empty(); }, 10))
        << "Escape twice left a menu open";
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    std::filesystem::remove_all(home);
}

} // namespace
