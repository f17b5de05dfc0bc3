// The appearance pane in the real program on a private X server, as a person
// uses it: an orange rectangle with a blue stroke is clicked, Window >
// Inspector shows its Appearance pane; a stroke is double-clicked in from
// its well, the new top row is dragged to the bottom by its handle, the fill
// row is dragged with Option onto a green rectangle, the shadow is switched
// on, and the rows are walked with the arrow keys. The saved
// document holds every edit.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Frame = xvfb::Client::Frame;

constexpr std::uint32_t paneOrange = 0xEE8822, paneBlue = 0x3366CC, paneGreen = 0x33AA55;

// An orange rectangle with a thick blue stroke on top, and a green rectangle beside it.
bool writeTwoRectangles(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ZNRPage* page = document->pageAtIndex(0);
    ns::Ref<ZNRRectangle> orange = ns::make<ZNRRectangle>();
    orange->setBounds(ns::Rect{{100, 420}, {160, 110}});
    orange->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.933, 0.533, 0.133, 1).get()),
                       ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(
                           ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get(), 6, nullptr)});
    page->addGraphic(orange.get());
    ns::Ref<ZNRRectangle> green = ns::make<ZNRRectangle>();
    green->setBounds(ns::Rect{{330, 420}, {120, 110}});
    green->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.667, 0.333, 1).get())});
    page->addGraphic(green.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

void appearanceControl(xvfb::Client& client, const char* key) {
    client.keyDown("Control_L");
    client.tap(key);
    client.keyUp("Control_L");
}

// Points of the pane from its top left corner, as the pane lays them out.
struct PanePoint {
    int x, y;
};
constexpr PanePoint strokeWell{96, 28}, shadowSwitch{18, 67}, editorWell{44, 303};
// The table: its rows' pitch, the middle of row 0, the handle and sample columns.
constexpr int rowPitch = 22, firstRowMiddle = 115, handleX = 17, sampleX = 205;

TEST(AppearanceInspectorOnTheDisplay, StylesAreAddedReorderedAndCopiedByMouseAndSelectedByKeyboard) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-appearance-", "Appearance.qvdoc", writeTwoRectangles));
    xvfb::Client& client = *run.client;
    std::optional<Frame>&window = run.window, &panel = run.panel;
    std::vector<xvfb::ColourBox> orange, green;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            if (!run.look()) return false;
            orange = xvfb::colourBoxes(client, *window, paneOrange);
            green = xvfb::colourBoxes(client, *window, paneGreen);
            return !orange.empty() && !green.empty();
        },
        60))
        << "no document window with the orange and green rectangles appeared";
    auto clickAt = [&](int x, int y, int clicks = 1) {
        client.moveTo(x, y);
        for (int i = 0; i < clicks; ++i) client.click();
        client.sync();
    };
    auto settle = [] { xvfb::waitFor([] { return false; }, 0.7); };
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, panel->x, panel->y, panel->width, panel->height, &run.error))
            << run.error;
    };
    auto dragFrom = [&](int x0, int y0, int x1, int y1, bool option) {
        if (option) client.keyDown("Alt_L");
        client.moveTo(x0, y0);
        client.press(1);
        for (int step = 1; step <= 12; ++step) {
            client.moveTo(x0 + (x1 - x0) * step / 12, y0 + (y1 - y0) * step / 12);
            xvfb::waitFor([] { return false; }, 0.05);
        }
        xvfb::waitFor([] { return false; }, 0.3);
        client.release(1);
        if (option) client.keyUp("Alt_L");
        client.sync();
        settle();
    };

    // The orange rectangle by a click inside it, then Window > Inspector (Control-1).
    const int orangeX = (orange[0].left + orange[0].right) / 2, orangeY = (orange[0].top + orange[0].bottom) / 2;
    clickAt(orangeX, orangeY);
    appearanceControl(client, "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && panel.has_value(); }, 20)) << "Window > Inspector showed no panel";
    settle();
    // The Appearance pane: its table's sample column shows the orange fill.
    auto fillRow = [&]() -> std::optional<xvfb::ColourBox> {
        if (!run.look() || !panel) return std::nullopt;
        std::vector<xvfb::ColourBox> boxes = xvfb::colourBoxes(client, *panel, paneOrange);
        std::optional<xvfb::ColourBox> lowest;
        for (const auto& box : boxes)
            if (box.top > panel->y + 120 && (!lowest || box.top > lowest->top)) lowest = box;
        return lowest;
    };
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *panel, "Appearance"))
        << "no Appearance pane among the panel's buttons";
    ASSERT_TRUE(xvfb::waitFor([&] { return fillRow().has_value(); }, 5)) << "the Appearance pane shows no fill";
    settle();
    shoot("QUIVERA_APPEARANCE_FIRST_SHOT", "appearance-first.png");
    // The fill is the second row: the pane's corner from there.
    xvfb::ColourBox fill = *fillRow();
    const int paneLeft = (fill.left + fill.right) / 2 - sampleX, paneTop = (fill.top + fill.bottom) / 2 - firstRowMiddle - rowPitch;
    auto at = [&](PanePoint p) { return std::pair{paneLeft + p.x, paneTop + p.y}; };
    auto rowY = [&](int row) { return paneTop + firstRowMiddle + row * rowPitch; };

    // A stroke double-clicked in from its well: the new stroke is the top row, selected,
    // and the stroke editor shows below.
    auto [wellX, wellY] = at(strokeWell);
    clickAt(wellX, wellY, 2);
    settle();
    EXPECT_TRUE(xvfb::waitFor([&] { auto row = fillRow(); return row && (row->top + row->bottom) / 2 > rowY(1) + rowPitch / 2; }, 5))
        << "the fill row did not move down to make room for the new stroke";
    shoot("QUIVERA_APPEARANCE_SHOT", "appearance-pane.png");

    // The new top row dragged by its handle below the last row.
    dragFrom(paneLeft + handleX, rowY(0), paneLeft + handleX, rowY(2) + rowPitch / 2 + 2, false);
    // The fill row (now the second) dragged with Option onto the green rectangle.
    dragFrom(paneLeft + handleX, rowY(1), (green[0].left + green[0].right) / 2, (green[0].top + green[0].bottom) / 2, true);
    // The shadow switched on.
    auto [switchX, switchY] = at(shadowSwitch);
    clickAt(switchX, switchY);
    settle();

    // The keyboard: a click on the top row, Down selects the second, whose
    // fill the style editor then shows (its colour well turns orange).
    clickAt(paneLeft + sampleX, rowY(0));
    settle();
    client.tap("Down");
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            return xvfb::near(client.pixel(paneLeft + editorWell.x, paneTop + editorWell.y), paneOrange, 12);
        },
        5))
        << "Down did not select the fill row";
    shoot("QUIVERA_APPEARANCE_LAST_SHOT", "appearance-last.png");

    appearanceControl(client, "s");
    settle();
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(saved.get(), run.document.string(), &run.error)) << run.error;
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    ASSERT_EQ(layer->numberOfGraphics(), 2u);
    ZNRGraphic* edited = layer->graphicAtIndex(0);
    ZNRGraphic* copiedTo = layer->graphicAtIndex(1);
    // [new stroke, fill, blue stroke] after the move.
    std::vector<std::string> kinds;
    for (const auto& style : edited->styles()) kinds.push_back(style->typeDescription());
    EXPECT_EQ(kinds, (std::vector<std::string>{"Stroke", "Fill", "Stroke"}));
    EXPECT_NE(edited->shadow(), nullptr);
    ASSERT_EQ(copiedTo->numberOfStyles(), 2u) << "the Option-dragged fill did not reach the green rectangle";
    EXPECT_TRUE(copiedTo->styles().back()->isEqual(edited->styles()[1].get()));

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    fs::remove_all(run.home);
}

} // namespace
