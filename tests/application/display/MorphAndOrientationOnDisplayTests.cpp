// The morph and shape orientation panes in the real program on a private X
// server, as a person uses them. A rectangle drawn with the tool box, then
// Window > Inspector: the Morph pane lists the rectangle's family with the
// rectangle selected; a click on the row above morphs it into an oval, Edit >
// Undo takes it back, and Tab, Up and Return morph it again from the
// keyboard. The arrow sample opened: an arrow that takes the four sides is
// clicked, its Shape Orientation pane turned from the keyboard (Tab, the
// arrows over the dimmed centre, Space) and by a click on a cell. The saved
// documents hold the oval and the arrow's last direction.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "ScreenReading.h"
#include "ToolBoxOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNROrientatedShape.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The table's selected row and the keyboard ring of a matrix.
constexpr std::uint32_t morphSelectedRow = 0xB5D5FF, orientationRing = 0x7FACE8;
constexpr std::uint32_t sidesArrowFill = 0x8CCCF2;

// The tallest band of rows all of the panel's grey below its row of pane
// buttons: the space a panel taller than its pane leaves empty.
int morphPanelGreyBand(const xvfb::Client::Picture& panel) {
    constexpr std::uint32_t grey = 0xE8E8E8;
    int tallest = 0, band = 0;
    for (int y = panel.y + 64; y < panel.y + panel.height; ++y) {
        bool empty = true;
        for (int x = panel.x; x < panel.x + panel.width && empty; ++x) empty = panel.at(x, y) == grey;
        band = empty ? band + 1 : 0;
        tallest = std::max(tallest, band);
    }
    return tallest;
}

std::string morphShotPath(const char* variable, const fs::path& home, const char* name) {
    const char* path = std::getenv(variable);
    return path ? path : (home / name).string();
}

struct MorphAndOrientationOnDisplay : ::testing::Test {
    DocumentOnDisplay run;
    std::string paneTitle;

    xvfb::Client& client() { return *run.client; }
    void clickAt(int x, int y) {
        client().moveTo(x, y);
        client().click();
    }
    void withControl(const char* key) {
        client().tapWith("Control_L", key);
    }
    static void settle() { xvfb::waitFor([] { return false; }, 0.6); }
    // Window > Inspector (Control-1), then the pane titled `title` by its button.
    bool showPane(const std::string& title) {
        withControl("1");
        if (!xvfb::waitFor([&] { return run.look() && run.panel.has_value(); }, 20)) return false;
        settle();
        paneTitle = title;
        return inspector_panes::choosePaneNamed(client(), *run.panel, title);
    }
    // The panel by its title, the pane's: the panel keeps the size of the
    // largest pane shown in it and may have grown upwards, so it is not told
    // apart from the tool box by its size.
    void lookAtPanel() {
        run.look();
        if (std::optional<Frame> titled = windowTitled(client(), [&](const std::string& title) {
                return title == paneTitle || title == paneTitle + " Inspector";
            }))
            run.panel = titled;
    }
    // The boxes of `colour` in the pane, below the panel's row of pane buttons
    // (whose chosen button is lit in the colour of a selected row).
    std::vector<xvfb::ColourBox> inPanel(std::uint32_t colour) {
        lookAtPanel();
        if (!run.panel) return {};
        const Frame pane{run.panel->x, run.panel->y + 64, run.panel->width, run.panel->height - 64};
        return xvfb::colourBoxes(client(), pane, colour, 6);
    }
    void shoot(const char* variable, const char* name, bool wholeScreen = false) {
        std::string path = morphShotPath(variable, run.home, name), error;
        bool saved = wholeScreen ? client().saveScreenshot(path, &error)
                                 : client().saveScreenshot(path, run.panel->x, run.panel->y, run.panel->width,
                                                           run.panel->height, &error);
        EXPECT_TRUE(saved) << error;
    }
    ns::Ref<ZNRDocument> saved() {
        withControl("s");
        settle();
        ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
        std::string error;
        EXPECT_TRUE(ZNRDocumentPackage::read(document.get(), run.document.string(), &error)) << error;
        return document;
    }
};

TEST_F(MorphAndOrientationOnDisplay, TheMorphPaneTurnsADrawnRectangleIntoAnOvalByMouseAndKeyboard) {
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-morph-", "Morph.qvdoc", writeOnePageDocument));
    std::optional<Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client(), window, palette));

    // The rectangle cell of the tool box, then a drag on the page.
    clickAt(palette->x + palette->width / 2, palette->y + rectangleCellRow() * 30 + 15);
    settle();
    const int left = window->x + 200, top = window->y + 200;
    client().moveTo(left, top);
    client().press(1);
    for (int step = 1; step <= 10; ++step) client().moveTo(left + step * 20, top + step * 12);
    client().release(1);
    settle();

    ASSERT_TRUE(showPane("Morph Inspector")) << "Window > Inspector offered no Morph pane for the rectangle";
    settle();
    shoot("QUIVERA_MORPH_SHOT", "morph-pane.png");
    std::vector<xvfb::ColourBox> rows = inPanel(morphSelectedRow);
    ASSERT_EQ(rows.size(), 1u) << "the rectangle's own row is not the one selected";
    const xvfb::ColourBox rectangleRow = rows[0];
    const int pitch = rectangleRow.bottom - rectangleRow.top + 3;

    // The row above the rectangle's is the oval's: a click morphs. On the
    // way the selection is empty for a moment and the panel changes panes
    // twice; from the first change on, it is never drawn with a larger empty
    // band than the pane leaves in it now (an empty box, or the pane in a
    // panel still as tall as another pane made it).
    const int bandBefore = morphPanelGreyBand(
        client().picture(run.panel->x, run.panel->y, run.panel->width, run.panel->height));
    const std::uint64_t beforeMorph = pictureFingerprint(client(), *run.panel);
    clickAt((rectangleRow.left + rectangleRow.right) / 2, (rectangleRow.top + rectangleRow.bottom) / 2 - pitch);
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            lookAtPanel();
            return run.panel && pictureFingerprint(client(), *run.panel) != beforeMorph;
        },
        10))
        << "the panel did not change after the click";
    int emptyBand = 0;
    xvfb::waitFor(
        [&] {
            lookAtPanel();
            if (run.panel)
                emptyBand = std::max(emptyBand, morphPanelGreyBand(client().picture(run.panel->x, run.panel->y,
                                                                                    run.panel->width, run.panel->height)));
            return false;
        },
        1.5);
    EXPECT_LT(emptyBand, bandBefore + 20) << "the panel was drawn with an empty band while it changed panes";
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            rows = inPanel(morphSelectedRow);
            return rows.size() == 1 && rows[0].top < rectangleRow.top - pitch / 2;
        },
        10))
        << "the click did not morph the rectangle into the row above";
    // Edit > Undo turns the oval back into the rectangle, whose row is selected again.
    withControl("z");
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            rows = inPanel(morphSelectedRow);
            return rows.size() == 1 && std::abs(rows[0].top - rectangleRow.top) <= 2;
        },
        10))
        << "Undo did not bring the rectangle back";

    // From the keyboard: Tab to the list, Up to the oval, Return.
    client().tap("Tab");
    client().tap("Up");
    settle();
    client().tap("Return");
    settle();
    rows = inPanel(morphSelectedRow);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_LT(rows[0].top, rectangleRow.top - pitch / 2) << "Return did not morph into the row Up chose";
    shoot("QUIVERA_MORPHED_SHOT", "morph-pane-over-oval.png", true);

    ns::Ref<ZNRDocument> document = saved();
    ZNRLayer* layer = document->pageAtIndex(0)->userLayers().front().get();
    ASSERT_EQ(layer->numberOfGraphics(), 1u);
    EXPECT_TRUE(ns::dynamicCast<ZNROval>(layer->graphicAtIndex(0))) << "the saved shape is no oval";
    EXPECT_TRUE(run.program.quitWithoutSaving(client()).has_value()) << "the program did not quit";
    fs::remove_all(run.home);
}

TEST_F(MorphAndOrientationOnDisplay, TheOrientationPaneTurnsAnArrowOfTheSampleByMouseAndKeyboard) {
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    const fs::path sample =
        fs::path(QUIVERA_PROGRAM).parent_path().parent_path() / "Resources" / "SampleDocuments" / "Arrows.qvdoc";
    ASSERT_TRUE(fs::exists(sample)) << sample;
    ASSERT_TRUE(run.launch("quivera-orientation-", "Arrows.qvdoc", [&](const fs::path& copy) {
        std::error_code error;
        fs::copy(sample, copy, fs::copy_options::recursive, error);
        return !error;
    }));
    std::vector<xvfb::ColourBox> arrows;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            if (!run.look()) return false;
            arrows = xvfb::colourBoxes(client(), *run.window, sidesArrowFill);
            return !arrows.empty();
        },
        60))
        << "the arrow sample showed no arrow that takes the four sides";
    clickAt((arrows[0].left + arrows[0].right) / 2, (arrows[0].top + arrows[0].bottom) / 2);
    settle();
    ASSERT_TRUE(showPane("Shape Orientation Inspector")) << "Window > Inspector offered no Shape Orientation pane";
    settle();

    // Tab puts the ring on the arrow's direction, Right, the middle row's last cell.
    client().tap("Tab");
    std::vector<xvfb::ColourBox> ring;
    ASSERT_TRUE(xvfb::waitFor([&] { return !(ring = inPanel(orientationRing)).empty(); }, 10))
        << "Tab did not reach the directions";
    shoot("QUIVERA_ORIENTATION_SHOT", "orientation-pane.png");
    const int cell = 37, rightX = (ring.front().left + ring.back().right) / 2,
              middleY = (ring.front().top + ring.front().bottom) / 2;
    // The saved arrow's direction once it is `expected` (saving again while
    // the program is still taking the step), else the last one read.
    auto sidesArrow = [&](int expected) -> int {
        int last = -1;
        xvfb::waitFor(
            [&] {
                last = -1;
                ns::Ref<ZNRDocument> document = saved();
                for (const auto& graphic : document->pageAtIndex(0)->allGraphics())
                    if (auto* arrow = ns::dynamicCast<ZNROrientatedShape>(graphic.get());
                        arrow && arrow->allowedOrientations() == ZNRShapeOrientationSidesMask)
                        last = arrow->orientation();
                return last == expected;
            },
            10);
        return last;
    };

    // The keyboard: Left passes over the dimmed centre to the left cell, Space chooses it.
    client().tap("Left");
    settle();
    client().tap("space");
    settle();
    EXPECT_EQ(sidesArrow(ZNRShapeOrientationLeft), ZNRShapeOrientationLeft) << "Left and Space did not turn the arrow left";
    // A click on the top cell (first row, middle column) turns the arrow up.
    clickAt(rightX - cell, middleY - cell);
    settle();
    shoot("QUIVERA_ORIENTATION_TURNED_SHOT", "orientation-turned.png", true);
    EXPECT_EQ(sidesArrow(ZNRShapeOrientationTop), ZNRShapeOrientationTop) << "a click on the top cell did not turn the arrow up";
    EXPECT_TRUE(run.program.quitWithoutSaving(client()).has_value()) << "the program did not quit";
    fs::remove_all(run.home);
}

} // namespace
