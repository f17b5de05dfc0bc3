// Finding a pane in the inspector panel, in the real program on a private X
// server: an arrow of the row of pane buttons steps one whole button, and a
// selection shows the pane last chosen for its kind of graphic. The Morph
// pane chosen for the rectangle and the Metrics pane for the oval, a click
// on the rectangle shows Morph again and one on the oval Metrics. With
// QUIVERA_PANE_FOR_KIND_SHOT set, the screen back on the rectangle is saved there.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kindRectangleBlue = 0x3366CC, kindOvalOrange = 0xFF9933;

bool writeRectangleAndOval(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    rectangle->setBounds(ns::Rect{{80, 500}, {150, 100}});
    rectangle->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    ns::Ref<ZNROval> oval = ns::make<ZNROval>();
    oval->setBounds(ns::Rect{{80, 300}, {150, 100}});
    oval->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(1.0, 0.6, 0.2, 1).get())});
    document->pageAtIndex(0)->addGraphic(rectangle.get());
    document->pageAtIndex(0)->addGraphic(oval.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// The pane whose button the row shows chosen, once it names `name`.
bool showsPane(const published_views::Views& views, const std::string& name) {
    return xvfb::waitFor(
        [&] {
            std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views);
            return panel && inspector_panes::namesPane(name, panel->row.value);
        },
        10);
}

TEST(PaneForEachKindOnTheDisplay, AnArrowStepsAButtonAndEachKindOfGraphicShowsThePaneLastChosenForIt) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-pane-for-kind-", "Kinds.qvdoc", writeRectangleAndOval));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    std::vector<xvfb::ColourBox> boxes[2];
    ASSERT_TRUE(run.waitForBoxes({kindRectangleBlue, kindOvalOrange}, boxes, 60))
        << "no document window with the rectangle and the oval appeared";
    ASSERT_TRUE(views.waitForKeyWindow("Kinds.qvdoc")) << "the document window did not take the keyboard";
    auto clickOn = [&](const xvfb::ColourBox& box) { run.clickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2); };

    clickOn(boxes[0][0]);
    client.tapWith("Control_L", "1");
    std::optional<inspector_panes::PublishedPanel> panel;
    ASSERT_TRUE(xvfb::waitFor([&] { return (panel = inspector_panes::publishedPanel(views)).has_value(); }, 20))
        << "Window > Inspector showed no panel";

    // The rectangle's panes overflow the row: from its start, its right
    // arrow moves the buttons by one button's width.
    ASSERT_TRUE(panel->scroller && panel->scroller->part("Left arrow")) << "the row of a rectangle's panes does not scroll";
    auto shownButtons = [&] {
        std::optional<inspector_panes::PublishedPanel> now = inspector_panes::publishedPanel(views);
        return now ? now->row.parts : std::vector<published_views::Part>{};
    };
    auto sameButtons = [](const std::vector<published_views::Part>& a, const std::vector<published_views::Part>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].name != b[i].name || a[i].frame.x != b[i].frame.x || a[i].frame.width != b[i].frame.width)
                return false;
        return true;
    };
    for (int click = 0; click < 40; ++click) {
        const std::vector<published_views::Part> shown = shownButtons();
        published_views::clickIn(client, *panel->scroller->part("Left arrow"));
        if (!xvfb::waitFor([&] { return !sameButtons(shownButtons(), shown); }, 1.5)) break;
    }
    // The rightmost button shown whole (all are as wide), and where its right edge goes.
    const std::vector<published_views::Part> atStart = shownButtons();
    ASSERT_FALSE(atStart.empty());
    int buttonWidth = 0;
    for (const published_views::Part& part : atStart) buttonWidth = std::max(buttonWidth, part.frame.width);
    std::optional<published_views::Part> whole;
    for (const published_views::Part& part : atStart)
        if (part.frame.width == buttonWidth) whole = part;
    ASSERT_TRUE(whole);
    const int rightEdge = whole->frame.x + whole->frame.width;
    published_views::clickIn(client, *panel->scroller->part("Right arrow"));
    int movedTo = rightEdge;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            for (const published_views::Part& part : shownButtons())
                if (part.name == whole->name) movedTo = part.frame.x + part.frame.width;
            return movedTo != rightEdge;
        },
        5))
        << "the right arrow did not move the buttons";
    EXPECT_EQ(rightEdge - movedTo, buttonWidth) << "one click of the arrow moved the buttons by other than one button";

    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Morph")) << "no Morph pane for the rectangle";
    clickOn(boxes[1][0]);
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Metrics")) << "no Metrics pane for the oval";

    clickOn(boxes[0][0]);
    EXPECT_TRUE(showsPane(views, "Morph")) << "back on the rectangle the panel does not show the Morph pane chosen for it";
    const char* shot = std::getenv("QUIVERA_PANE_FOR_KIND_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (run.home / "pane-for-kind.png").string(), &run.error)) << run.error;
    clickOn(boxes[1][0]);
    EXPECT_TRUE(showsPane(views, "Metrics")) << "back on the oval the panel does not show the Metrics pane chosen for it";

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
