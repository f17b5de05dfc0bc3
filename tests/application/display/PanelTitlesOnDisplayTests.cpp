// Every panel, sheet and palette the menus open, in the real program on a
// private X server, chosen by name as a person does: each shows under its
// own title, and no window on the screen is ever titled "Window", the name a
// window nobody titled used to get.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The titles of the windows shown now, as the display and as the program tell them.
std::vector<std::string> panelTitlesShown(xvfb::Client& client, const published_views::Views& views) {
    std::vector<std::string> titles;
    for (const xvfb::Client::Titled& w : client.titledWindows()) titles.push_back(w.title);
    for (const published_views::Window& w : views.windows()) titles.push_back(w.title);
    return titles;
}

TEST(PanelTitlesOnTheDisplay, EveryPanelTheMenusOpenShowsItsOwnTitleAndNoneIsCalledWindow) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 900, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-panel-titles-", "Titles.qvdoc", writeOnePageDocument));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    ASSERT_TRUE(views.waitForKeyWindow("Titles.qvdoc", 60)) << "the document did not take the keyboard";

    struct Case {
        std::vector<std::string> menu;
        std::string title;
        // What puts a sheet away again (the key that cancels it, the sheet
        // having the keyboard); panels stay.
        const char* putAway;
    };
    const Case cases[] = {
        {{"Quivera", "Preferences..."}, "Preferences", nullptr},
        {{"File", "Paper Size..."}, "Paper Size", "Escape"},
        {{"File", "Page Setup..."}, "Page Setup", "Escape"},
        {{"File", "Export Graphics..."}, "Export Graphics", "Escape"},
        {{"Edit", "Find..."}, "Find", nullptr},
        {{"Edit", "Spelling..."}, "Spelling", nullptr},
        {{"View", "Zoom..."}, "Zoom", "Escape"},
        {{"View", "Customize Toolbar..."}, "Customize Toolbar", "Return"},
        {{"Format", "Font", "Show Fonts"}, "Font", nullptr},
        {{"Format", "Colors", "Show Colors"}, "Colors", nullptr},
        {{"Window", "Merge Tokens"}, "Merge Tokens", nullptr},
        {{"Window", "Tool Box"}, "Tools", nullptr},
        {{"Window", "Loaded Documents"}, "Documents", nullptr},
        {{"Help", "Release Notes"}, "Release Notes", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(published_views::chooseMenuItem(client, views, c.menu)) << "the menu item did not show";
        EXPECT_TRUE(views.waitForWindow(c.title).has_value()) << "no window titled \"" << c.title << "\" showed";
        for (const std::string& title : panelTitlesShown(client, views)) EXPECT_NE(title, "Window");
        if (c.putAway) {
            client.tap(c.putAway);
            EXPECT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
                for (const published_views::Window& w : windows)
                    if (w.title == c.title) return false;
                return true;
            })) << "the sheet did not go away";
        }
    }
    const char* shot = std::getenv("QUIVERA_PANEL_TITLES_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (run.home / "panel-titles.png").string(), &run.error)) << run.error;

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
