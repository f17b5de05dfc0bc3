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
#include "tools/published_views.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNROrientatedShape.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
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
    const published_views::Views& views() { return run.program.views(); }
    void clickAt(int x, int y) {
        client().moveTo(x, y);
        client().click();
    }
    void withControl(const char* key) {
        client().tapWith("Control_L", key);
    }
    // Window > Inspector (Control-1), then the pane titled `title` by its button.
    bool showPane(const std::string& title) {
        // Typed once the document window has the keyboard: keys typed before go astray.
        if (!views().waitForKeyWindow(run.document.filename().string())) return false;
        withControl("1");
        paneTitle = title;
        return inspector_panes::choosePane(client(), views(), title);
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
    // The pane's control named `name` (tools/published_views.h) once it shows.
    std::optional<published_views::Control> paneControl(const std::string& name, double seconds = 10) {
        std::optional<published_views::Control> found;
        xvfb::waitFor(
            [&] {
                found.reset();
                if (std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views()))
                    for (const published_views::Control& control : panel->window.controls)
                        if (control.isNamed(name)) return (found = control).has_value();
                return false;
            },
            seconds);
        return found;
    }
    // What the pane's control `name` shows once it is `wanted`, else the last one read.
    std::string paneValue(const std::string& name, const std::string& wanted, double seconds = 10) {
        std::string value;
        xvfb::waitFor(
            [&] {
                std::optional<published_views::Control> control = paneControl(name, 0);
                value = control ? control->value : "";
                return value == wanted;
            },
            seconds);
        return value;
    }
    // The boxes of `colour` inside the pane's control `name`.
    std::vector<xvfb::ColourBox> inControl(const std::string& name, std::uint32_t colour) {
        std::optional<published_views::Control> control = paneControl(name, 0);
        return control ? xvfb::colourBoxes(client(), control->frame, colour, 6) : std::vector<xvfb::ColourBox>{};
    }
    void shoot(const char* variable, const char* name, bool wholeScreen = false) {
        std::string path = morphShotPath(variable, run.home, name), error;
        lookAtPanel();
        bool saved = wholeScreen ? client().saveScreenshot(path, &error)
                                 : client().saveScreenshot(path, run.panel->x, run.panel->y, run.panel->width,
                                                           run.panel->height, &error);
        EXPECT_TRUE(saved) << error;
    }
    // Command-S, and the document read back once its contents file is written again.
    ns::Ref<ZNRDocument> saved() {
        std::error_code unread;
        const fs::path contents = run.document / "Contents.archive";
        const fs::file_time_type before = fs::last_write_time(contents, unread);
        withControl("s");
        ns::Ref<ZNRDocument> document;
        xvfb::waitFor(
            [&] {
                std::error_code unwritten;
                if (fs::last_write_time(contents, unwritten) == before || unwritten) return false;
                ns::Ref<ZNRDocument> read = ns::make<ZNRDocument>();
                std::string error;
                if (!ZNRDocumentPackage::read(read.get(), run.document.string(), &error)) return false;
                document = read;
                return true;
            },
            20);
        EXPECT_TRUE(document) << "Command-S did not save the document";
        return document ? document : ns::make<ZNRDocument>();
    }
};

TEST_F(MorphAndOrientationOnDisplay, TheMorphPaneTurnsADrawnRectangleIntoAnOvalByMouseAndKeyboard) {
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-morph-", "Morph.qvdoc", writeOnePageDocument));
    std::optional<Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client(), window, palette));

    // The tool box's Rectangle cell, then a drag on the page.
    const std::string rectangleName = ns::metaclassCast<ZNRGraphic>(ZNRRectangle::classObject())->graphicName();
    std::optional<Frame> rectangleCell = views().waitForPart("", "QVToolBoxMatrix", rectangleName);
    ASSERT_TRUE(rectangleCell.has_value()) << "the tool box shows no " << rectangleName << " cell";
    published_views::clickIn(client(), *rectangleCell);
    const int left = window->x + 200, top = window->y + 200;
    published_views::drag(client(), {left, top}, {left + 200, top + 120});

    ASSERT_TRUE(showPane("Morph Inspector")) << "Window > Inspector offered no Morph pane for the rectangle";
    // The family's table, its rows named by their kinds, the rectangle's chosen.
    const std::string table = "KLTKeyDownTableView";
    ASSERT_EQ(paneValue(table, rectangleName), rectangleName) << "the rectangle's own row is not the one chosen";
    ASSERT_TRUE(xvfb::waitFor([&] { return inControl(table, morphSelectedRow).size() == 1; }, 10))
        << "the rectangle's row is not drawn chosen";
    shoot("QUIVERA_MORPH_SHOT", "morph-pane.png");
    const std::string ovalName = ns::metaclassCast<ZNRGraphic>(ZNROval::classObject())->graphicName();
    std::optional<Frame> ovalRow = inspector_panes::panePart(views(), table, ovalName);
    ASSERT_TRUE(ovalRow.has_value()) << "the Morph pane lists no " << ovalName;

    // A click on the oval's row morphs. On the way the selection is empty
    // for a moment and the panel changes panes twice; from the first change
    // on, it is never drawn with a larger empty band than the pane leaves in
    // it now (an empty box, or the pane in a panel still as tall as another
    // pane made it).
    lookAtPanel();
    const int bandBefore = morphPanelGreyBand(
        client().picture(run.panel->x, run.panel->y, run.panel->width, run.panel->height));
    const std::uint64_t beforeMorph = pictureFingerprint(client(), *run.panel);
    published_views::clickIn(client(), *ovalRow);
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            lookAtPanel();
            return run.panel && pictureFingerprint(client(), *run.panel) != beforeMorph;
        },
        10))
        << "the panel did not change after the click";
    // The band is watched for the time the change takes on a loaded machine.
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
    ASSERT_EQ(paneValue(table, ovalName), ovalName) << "the click did not morph the rectangle into the oval";
    // Edit > Undo turns the oval back into the rectangle, whose row is chosen again.
    withControl("z");
    ASSERT_EQ(paneValue(table, rectangleName), rectangleName) << "Undo did not bring the rectangle back";

    // From the keyboard: Tab to the list, Up to the oval, Return.
    client().tap("Tab");
    client().tap("Up");
    ASSERT_EQ(paneValue(table, ovalName), ovalName) << "Up did not reach the oval's row";
    client().tap("Return");
    EXPECT_TRUE(xvfb::waitFor([&] { return inControl(table, morphSelectedRow).size() == 1; }, 10));
    EXPECT_EQ(paneValue(table, ovalName), ovalName) << "Return did not morph into the row Up chose";
    shoot("QUIVERA_MORPHED_SHOT", "morph-pane-over-oval.png", true);

    ns::Ref<ZNRDocument> document = saved();
    ZNRLayer* layer = document->pageAtIndex(0)->userLayers().front().get();
    ASSERT_EQ(layer->numberOfGraphics(), 1u);
    EXPECT_TRUE(ns::dynamicCast<ZNROval>(layer->graphicAtIndex(0))) << "the saved shape is no oval";
    EXPECT_TRUE(run.program.quitWithoutSaving(client()).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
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
    ASSERT_TRUE(showPane("Shape Orientation Inspector")) << "Window > Inspector offered no Shape Orientation pane";
    // The directions, each cell named by its direction; the arrow's, Right, chosen.
    const std::string directions = "setOrientation:";
    ASSERT_EQ(paneValue(directions, "Right"), "Right") << "the pane does not show the arrow's direction";

    // Tab puts the ring on the arrow's direction.
    client().tap("Tab");
    ASSERT_TRUE(xvfb::waitFor([&] { return !inControl(directions, orientationRing).empty(); }, 10))
        << "Tab did not reach the directions";
    shoot("QUIVERA_ORIENTATION_SHOT", "orientation-pane.png");
    // The saved arrow's direction.
    auto sidesArrow = [&]() -> int {
        int last = -1;
        ns::Ref<ZNRDocument> document = saved();
        for (const auto& graphic : document->pageAtIndex(0)->allGraphics())
            if (auto* arrow = ns::dynamicCast<ZNROrientatedShape>(graphic.get());
                arrow && arrow->allowedOrientations() == ZNRShapeOrientationSidesMask)
                last = arrow->orientation();
        return last;
    };

    // The keyboard: Left passes over the dimmed centre to the left cell, Space chooses it.
    client().tap("Left");
    client().tap("space");
    EXPECT_EQ(paneValue(directions, "Left"), "Left") << "Left and Space did not choose the left cell";
    EXPECT_EQ(sidesArrow(), ZNRShapeOrientationLeft) << "Left and Space did not turn the arrow left";
    // A click on the top cell turns the arrow up.
    std::optional<Frame> top = inspector_panes::panePart(views(), directions, "Top");
    ASSERT_TRUE(top.has_value()) << "the pane shows no Top direction";
    published_views::clickIn(client(), *top);
    EXPECT_EQ(paneValue(directions, "Top"), "Top") << "a click on the top cell did not choose it";
    shoot("QUIVERA_ORIENTATION_TURNED_SHOT", "orientation-turned.png", true);
    EXPECT_EQ(sidesArrow(), ZNRShapeOrientationTop) << "a click on the top cell did not turn the arrow up";
    EXPECT_TRUE(run.program.quitWithoutSaving(client()).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
