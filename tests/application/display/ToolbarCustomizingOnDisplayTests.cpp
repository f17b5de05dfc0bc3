// View > Customize Toolbar... in the real program on a private X server,
// with and without a window manager (openbox), its items found by name: a
// quick drag (press, one move, release) from the palette into the toolbar
// puts the item where it was dropped, a drag out of the toolbar takes an item
// away, and after Done and a new launch the toolbar keeps that order.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The labelled items of the document window's toolbar, left to right.
std::vector<std::string> toolbarItemsShown(const published_views::Views& views) {
    std::vector<published_views::Part> parts;
    for (const published_views::Control& control : views.controlsNamed("Toolbar.qvdoc", "QVToolbarView"))
        parts.insert(parts.end(), control.parts.begin(), control.parts.end());
    std::sort(parts.begin(), parts.end(),
              [](const published_views::Part& a, const published_views::Part& b) { return a.frame.x < b.frame.x; });
    std::vector<std::string> names;
    for (const published_views::Part& part : parts) names.push_back(part.name);
    return names;
}

std::string toolbarListed(const std::vector<std::string>& names) {
    std::string listed;
    for (const std::string& name : names) listed += "[" + name + "]";
    return listed;
}

// A drag as a quick hand makes it: press, one move, release, with nothing in between.
void quickDrag(xvfb::Client& client, const published_views::Frame& from, int toX, int toY) {
    auto [x, y] = published_views::middle(from);
    client.moveTo(x, y);
    client.press(1);
    client.moveTo(toX, toY);
    client.release(1);
    client.sync();
}

class ToolbarCustomizingOnTheDisplay : public ::testing::TestWithParam<bool> {};

TEST_P(ToolbarCustomizingOnTheDisplay, ItemsDraggedInAndOutStayInTheirPlaceAfterRelaunch) {
    const bool withWindowManager = GetParam();
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 900, &run.error), run.error);
    xvfb::WindowManager manager;
    if (withWindowManager) {
        ASSERT_TRUE(manager.start(run.server.name(), (freshHome("quivera-toolbar-custom-wm-") / "wm").string(),
                                  &run.error))
            << run.error;
    }
    ASSERT_TRUE(run.launch(withWindowManager ? "quivera-toolbar-custom-wm-" : "quivera-toolbar-custom-", "Toolbar.qvdoc",
                           writeOnePageDocument));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    ASSERT_TRUE(views.waitForKeyWindow("Toolbar.qvdoc", 60)) << "the document did not take the keyboard";
    std::optional<published_views::Frame> colors = views.waitForPart("Toolbar.qvdoc", "QVToolbarView", "Colors");
    std::optional<published_views::Frame> fonts = views.waitForPart("Toolbar.qvdoc", "QVToolbarView", "Fonts");
    ASSERT_TRUE(colors && fonts) << "the toolbar shows " << toolbarListed(toolbarItemsShown(views));

    ASSERT_TRUE(published_views::chooseMenuItem(client, views, {"View", "Customize Toolbar..."}));
    std::optional<published_views::Frame> print = views.waitForPart("Customize Toolbar", "QVToolbarPaletteView", "Print");
    ASSERT_TRUE(print.has_value()) << "the palette does not offer Print";

    // Print dropped on the line between Colors and Fonts.
    quickDrag(client, *print, colors->x + colors->width, colors->y + colors->height / 2);
    std::vector<std::string> shown;
    auto showsInOrder = [&](const std::vector<std::string>& wanted) {
        return views.waitUntil([&](const std::vector<published_views::Window>&) {
            shown = toolbarItemsShown(views);
            auto at = shown.begin();
            for (const std::string& name : wanted)
                if ((at = std::find(at, shown.end(), name)) == shown.end()) return false;
            return true;
        });
    };
    EXPECT_TRUE(showsInOrder({"Colors", "Print", "Fonts"})) << "the toolbar shows " << toolbarListed(shown);
    const char* shot = std::getenv("QUIVERA_TOOLBAR_CUSTOMIZING_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (run.home / "toolbar-customizing.png").string(), &run.error))
        << run.error;

    // Colors dragged out onto the page leaves the toolbar.
    colors = views.waitForPart("Toolbar.qvdoc", "QVToolbarView", "Colors");
    std::optional<published_views::Window> document = views.window("Toolbar.qvdoc");
    ASSERT_TRUE(colors && document);
    quickDrag(client, *colors, document->frame.x + document->frame.width / 2, document->frame.y + document->frame.height - 60);
    EXPECT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        shown = toolbarItemsShown(views);
        return std::find(shown.begin(), shown.end(), "Colors") == shown.end();
    })) << "Colors stayed in the toolbar: " << toolbarListed(shown);

    // Done, then a new launch: the toolbar is as it was left.
    client.tap("Return");
    ASSERT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        return std::none_of(windows.begin(), windows.end(),
                            [](const published_views::Window& w) { return w.title == "Customize Toolbar"; });
    })) << "Done did not end the customising";
    ASSERT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    ASSERT_TRUE(run.program.start(run.server.name(), run.home, quietStart({run.document.string()})));
    ASSERT_TRUE(run.program.views().waitForKeyWindow("Toolbar.qvdoc", 60)) << "the document did not open again";
    EXPECT_TRUE(showsInOrder({"Tool Box", "Print", "Fonts"})) << "after a new launch the toolbar shows " << toolbarListed(shown);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Colors"), 0) << toolbarListed(shown);

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, ToolbarCustomizingOnTheDisplay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "WithoutWindowManager";
                         });

} // namespace
