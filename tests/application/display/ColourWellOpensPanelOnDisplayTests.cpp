// A click on a colour well opens the colour panel, in the real program on a
// private X server, before anything else has opened it: the grid pane's
// colour well, clicked once, brings up "Colors". With
// QUIVERA_WELL_OPENS_PANEL_SHOT set, the screen with the panel is saved there.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

bool writeEmptyDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

TEST(ColourWellOnTheDisplay, AClickOnTheGridPanesWellOpensTheColourPanel) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-well-opens-panel-", "Empty.qvdoc", writeEmptyDocument));
    xvfb::Client& client = *run.client;
    std::optional<Frame>& panel = run.panel;
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look(); }, 60)) << "no document window appeared";
    run.settle(1.5);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && panel.has_value(); }, 20))
        << "Window > Inspector showed no panel";
    run.settle();
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *panel, "Grid")) << "no Grid pane among the panel's buttons";
    run.settle();
    run.look();
    auto colours = [&] { return windowTitled(client, [](const std::string& title) { return title == "Colors"; }); };
    ASSERT_FALSE(colours().has_value()) << "the colour panel showed before the well was clicked";

    // The grid's colour well, at the pane's top right (y up from the pane's foot, 64 above the panel's edge).
    client.moveTo(panel->x + 289, panel->y + panel->height - 64 - 232);
    client.click();
    std::optional<Frame> shown;
    ASSERT_TRUE(xvfb::waitFor([&] { return (shown = colours()).has_value(); }, 10))
        << "the click on the well opened no colour panel";
    run.settle();
    shown = colours();
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->x >= 0 && shown->y >= 0 && shown->x + shown->width <= screenWidth &&
                shown->y + shown->height <= screenHeight)
        << "the colour panel lies off the screen at " << shown->x << ", " << shown->y;
    const char* shot = std::getenv("QUIVERA_WELL_OPENS_PANEL_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (run.home / "well-opens-panel.png").string(), &run.error)) << run.error;

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
