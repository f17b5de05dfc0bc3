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
#include <initializer_list>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr int menusScreenWidth = 1280, menusScreenHeight = 800;

// The open menus as the program publishes them (a menu's item rows are its
// parts, by title), front to back.
std::vector<published_views::Control> openMenus(const published_views::Views& views) {
    std::vector<published_views::Control> menus;
    for (const published_views::Window& window : views.windows())
        for (const published_views::Control& control : window.controls)
            if (control.className == "MenuItemsView") menus.push_back(control);
    return menus;
}

// Whether exactly `count` menus are open, one of them holding each of `items`.
bool menusOpen(const std::vector<published_views::Control>& menus, std::size_t count,
               std::initializer_list<const char*> items) {
    return menus.size() == count && std::all_of(items.begin(), items.end(), [&](const char* item) {
               return std::any_of(menus.begin(), menus.end(),
                                  [&](const published_views::Control& menu) { return menu.part(item).has_value(); });
           });
}

// The open menu holding `item`, and that item's row.
std::pair<published_views::Control, Frame> menuWith(const std::vector<published_views::Control>& menus,
                                                    const char* item) {
    for (const published_views::Control& menu : menus)
        if (std::optional<Frame> row = menu.part(item)) return {menu, *row};
    return {};
}

// Text on the menu's white, dimmed (a disabled item's grey) or not.
bool menusInkPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0xB0 && ((p >> 8) & 0xFF) < 0xB0 && (p & 0xFF) < 0xB0;
}

// The leftmost and rightmost dark pixels of an item's row, from the menu's left edge.
std::pair<int, int> inkSpan(xvfb::Client& client, const Frame& menu, const Frame& row) {
    xvfb::Client::Picture band = client.picture(menu.x, row.y + 3, menu.width, row.height - 6);
    int left = menu.width, right = -1;
    for (int y = band.y; y < band.y + band.height; ++y)
        for (int x = band.x + 2; x < band.x + band.width - 2; ++x)
            if (menusInkPixel(band.at(x, y))) {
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
    const published_views::Views& views = program.views();
    ASSERT_TRUE(views.waitForPart("", "MenuBarView", "Arrange", 60)) << "no menu bar appeared";
    ASSERT_TRUE(views.waitForControl("", "ZNRPageEditorView", 60)) << "no document window appeared";
    std::string shots = std::getenv("QUIVERA_SCREENSHOT_DIR") ? std::getenv("QUIVERA_SCREENSHOT_DIR") : home.string();
    std::vector<published_views::Control> menus;
    auto waitForMenus = [&](std::size_t count, std::initializer_list<const char*> items) {
        return xvfb::waitFor([&] { return menusOpen(menus = openMenus(views), count, items); }, 10);
    };

    // F10 opens the first menu; five steps right reach Arrange, the sixth title.
    // The pointer stays off the menus, which would otherwise light the item under it.
    client.moveTo(menusScreenWidth - 5, menusScreenHeight - 5);
    pressKey(client, "F10");
    ASSERT_TRUE(waitForMenus(1, {})) << "F10 opened no menu";
    pressKey(client, "Right", 5);
    ASSERT_TRUE(waitForMenus(1, {"Bring to Front"})) << "Right did not move along the menu bar to Arrange";
    const Frame arrange = menuWith(menus, "Bring to Front").first.frame;
    EXPECT_TRUE(client.saveScreenshot(shots + "/menus-arrange.png", arrange.x - 20, 0, arrange.width + 400,
                                      arrange.height + 60, &error))
        << error;
    // Bring to Front (Ctrl+Shift+]) and Send Backward: titles at the left and keys right-aligned.
    for (const char* item : {"Bring to Front", "Send Backward"}) {
        auto [left, right] = inkSpan(client, arrange, menuWith(menus, item).second);
        EXPECT_LT(left, 30) << item << " shows no title at the left";
        EXPECT_GT(right, arrange.width - 30) << item << " shows no key at the right";
    }

    // Opened from the keyboard, the first item the keyboard can choose is lit: with nothing
    // selected, Group to Send to Back are dimmed and Align is it. Right opens it beside its row.
    pressKey(client, "Right");
    ASSERT_TRUE(waitForMenus(2, {"Bring to Front", "Tops in Row"})) << "Right opened no Align submenu";
    const auto [align, alignFirst] = menuWith(menus, "Tops in Row");
    EXPECT_GE(align.frame.x, arrange.x + arrange.width - 8);
    EXPECT_NEAR(alignFirst.y, menuWith(menus, "Align").second.y, 6) << "the submenu is not beside Align";
    EXPECT_TRUE(client.saveScreenshot(shots + "/menus-align.png", arrange.x - 20, 0,
                                      arrange.width + align.frame.width + 60, arrange.height + 200, &error))
        << error;
    // Escape closes one level: Arrange stays where it was.
    pressKey(client, "Escape");
    ASSERT_TRUE(waitForMenus(1, {"Bring to Front"})) << "Escape did not close the submenu alone";
    EXPECT_EQ(menuWith(menus, "Bring to Front").first.frame.x, arrange.x);

    // The pointer resting on Size opens its submenu beside it.
    const Frame size = menuWith(menus, "Size").second;
    client.moveTo(arrange.x + 40, published_views::middle(size).second);
    ASSERT_TRUE(waitForMenus(2, {"Bring to Front", "Equal Width"})) << "resting on Size opened no submenu";
    EXPECT_NEAR(menuWith(menus, "Equal Width").second.y, size.y, 6);
    // A click on Rotate and Flip opens its submenu in place of Size's.
    const Frame rotate = menuWith(menus, "Rotate and Flip").second;
    client.moveTo(arrange.x + 40, published_views::middle(rotate).second);
    client.click();
    ASSERT_TRUE(waitForMenus(2, {"Bring to Front", "Rotate 90° Left"}))
        << "a click on Rotate and Flip did not open its submenu";
    EXPECT_NEAR(menuWith(menus, "Rotate 90° Left").second.y, rotate.y, 6);

    pressKey(client, "Escape", 2);
    EXPECT_TRUE(waitForMenus(0, {})) << "Escape twice left a menu open";
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    program.endAndRemove(home);
}

} // namespace
