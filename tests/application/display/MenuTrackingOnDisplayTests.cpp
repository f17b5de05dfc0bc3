// The menu bar's menus followed by the pointer in the real program on a
// private X server: a menu open under one title stays open while the pointer
// is inside it, even where the menu lies below another title, and the pointer
// on that other title (off the open menu) opens that title's menu.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace pv = published_views;

// The item the open menus light now ("" for none), and whether an item titled `item` shows in any of them.
std::string litMenuItem(const std::vector<pv::Window>& windows) {
    for (const pv::Window& w : windows)
        for (const pv::Control& c : w.controls)
            if (c.className == "MenuItemsView" && !c.value.empty()) return c.value;
    return "";
}
bool menuItemShows(const std::vector<pv::Window>& windows, const std::string& item) {
    for (const pv::Window& w : windows)
        for (const pv::Control& c : w.controls)
            if (c.className == "MenuItemsView" && c.part(item)) return true;
    return false;
}

} // namespace

TEST(MenuTrackingOnTheDisplay, TheOpenMenuKeepsThePointerBelowAnotherTitleAndThatTitleItselfOpensItsMenu) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    const std::filesystem::path home = freshHome("quivera-menu-tracking-");
    ASSERT_TRUE(writeOnePageDocument(home / "Menus.qvdoc"));
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({(home / "Menus.qvdoc").string()})));
    const published_views::Views& views = program.views();
    std::optional<Frame> file = views.waitForPart("", "MenuBarView", "File", 60);
    std::optional<Frame> edit = views.waitForPart("", "MenuBarView", "Edit");
    ASSERT_TRUE(file && edit) << "the menu bar shows no File or Edit title";
    published_views::clickIn(client, *file);
    ASSERT_TRUE(views.waitUntil([](const std::vector<pv::Window>& w) { return published_views::menuShows(w); }))
        << "a click on File opened no menu";

    // An item of the File menu under the middle of Edit's title, reached in one jump from File's title.
    const int underEdit = published_views::middle(*edit).first;
    std::optional<published_views::Part> below;
    for (const pv::Window& w : views.windows())
        for (const pv::Control& c : w.controls)
            if (c.className == "MenuItemsView" && !below)
                for (const published_views::Part& p : c.parts)
                    if (p.frame.x < underEdit && underEdit < p.frame.x + p.frame.width && p.frame.y > edit->y) {
                        below = p;
                        break;
                    }
    ASSERT_TRUE(below) << "the File menu reaches nowhere under Edit's title";
    client.moveTo(underEdit, published_views::middle(below->frame).second);
    client.sync();
    EXPECT_TRUE(views.waitUntil([&](const std::vector<pv::Window>& w) { return litMenuItem(w) == below->name; }, 10))
        << "the pointer on \"" << below->name << "\" did not light it; lit: \"" << litMenuItem(views.windows())
        << "\"";
    EXPECT_TRUE(menuItemShows(views.windows(), below->name)) << "the File menu closed";

    // Up onto Edit's own title, off the File menu: the Edit menu takes its place.
    client.moveTo(underEdit, published_views::middle(*edit).second);
    client.sync();
    EXPECT_TRUE(views.waitUntil([&](const std::vector<pv::Window>& w) { return !menuItemShows(w, below->name); }, 10))
        << "the pointer on Edit's title left the File menu open";
    EXPECT_TRUE(views.waitUntil([](const std::vector<pv::Window>& w) { return published_views::menuShows(w); }, 10))
        << "the pointer on Edit's title opened no menu";
    client.tap("Escape");
    program.endAndRemove(home);
}
