// The appearance pane in the real program on a private X server, as a person
// uses it: an orange rectangle with a blue stroke is clicked, Window >
// Inspector shows its Appearance pane; a stroke is double-clicked in from
// its well, the new top row is dragged to the bottom by its handle, the fill
// row is dragged with Option onto a green rectangle, the shadow is switched
// on, and the rows are walked with the arrow keys; the action pull-down is
// worked by the keyboard alone; swatches of the colour panel are dragged
// onto rows and the last drop taken back with Undo. The saved document
// holds every edit.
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
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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

// Points of the pane from its top left corner, as the pane lays them out.
struct PanePoint {
    int x, y;
};
constexpr PanePoint strokeWell{96, 28}, shadowSwitch{18, 67}, editorWell{44, 303};
// The table: its rows' pitch, the middle of row 0, the handle and sample columns.
constexpr int rowPitch = 22, firstRowMiddle = 115, handleX = 17, sampleX = 205;

// The program on the two rectangles with the orange one selected and its
// Appearance pane shown; the pane's corner is found from the fill row.
struct AppearancePaneOnDisplay : DocumentOnDisplay {
    std::vector<xvfb::ColourBox> orange, green;
    int paneLeft = 0, paneTop = 0;

    static void settle(double seconds = 0.7) { xvfb::waitFor([] { return false; }, seconds); }
    void clickAt(int x, int y, int clicks = 1) {
        client->moveTo(x, y);
        for (int i = 0; i < clicks; ++i) client->click();
        client->sync();
    }
    void shoot(const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (home / name).string();
        EXPECT_TRUE(client->saveScreenshot(path, panel->x, panel->y, panel->width, panel->height, &error)) << error;
    }
    void dragFrom(int x0, int y0, int x1, int y1, bool option) {
        if (option) client->keyDown("Alt_L");
        client->moveTo(x0, y0);
        client->press(1);
        for (int step = 1; step <= 12; ++step) {
            client->moveTo(x0 + (x1 - x0) * step / 12, y0 + (y1 - y0) * step / 12);
            settle(0.05);
        }
        settle(0.3);
        client->release(1);
        if (option) client->keyUp("Alt_L");
        client->sync();
        settle();
    }
    // The orange sample in the table's lowest row (the fill, drawn first).
    std::optional<xvfb::ColourBox> fillRow() {
        if (!look() || !panel) return std::nullopt;
        std::optional<xvfb::ColourBox> lowest;
        for (const auto& box : xvfb::colourBoxes(*client, *panel, paneOrange))
            if (box.top > panel->y + 120 && (!lowest || box.top > lowest->top)) lowest = box;
        return lowest;
    }
    std::pair<int, int> at(PanePoint p) const { return {paneLeft + p.x, paneTop + p.y}; }
    int rowY(int row) const { return paneTop + firstRowMiddle + row * rowPitch; }
    int orangeX() const { return (orange[0].left + orange[0].right) / 2; }
    int orangeY() const { return (orange[0].top + orange[0].bottom) / 2; }

    // Launches on the document, clicks the orange rectangle, Window >
    // Inspector (Control-1) and the Appearance pane by its button.
    void open() {
        XVFB_REQUIRE_SERVER_STARTED(server.start(1280, 800, &error), error);
        ASSERT_TRUE(launch("quivera-appearance-", "Appearance.qvdoc", writeTwoRectangles));
        ASSERT_TRUE(xvfb::waitFor(
            [&] {
                if (!look()) return false;
                orange = xvfb::colourBoxes(*client, *window, paneOrange);
                green = xvfb::colourBoxes(*client, *window, paneGreen);
                return !orange.empty() && !green.empty();
            },
            60))
            << "no document window with the orange and green rectangles appeared";
        clickAt(orangeX(), orangeY());
        client->tapWith("Control_L", "1");
        ASSERT_TRUE(xvfb::waitFor([&] { return look() && panel.has_value(); }, 20))
            << "Window > Inspector showed no panel";
        settle();
        ASSERT_TRUE(inspector_panes::choosePaneNamed(*client, *panel, "Appearance"))
            << "no Appearance pane among the panel's buttons";
        ASSERT_TRUE(xvfb::waitFor([&] { return fillRow().has_value(); }, 5)) << "the Appearance pane shows no fill";
        settle();
        // The fill is the second row: the pane's corner from there.
        xvfb::ColourBox fill = *fillRow();
        paneLeft = (fill.left + fill.right) / 2 - sampleX;
        paneTop = (fill.top + fill.bottom) / 2 - firstRowMiddle - rowPitch;
    }
    // Saves with Control-S and reads the saved document's first layer back.
    ns::Ref<ZNRDocument> saved() {
        client->tapWith("Control_L", "s");
        settle(1.5);
        ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
        EXPECT_TRUE(ZNRDocumentPackage::read(document.get(), this->document.string(), &error)) << error;
        return document;
    }
    static std::vector<std::string> kinds(ZNRGraphic* graphic) {
        std::vector<std::string> found;
        for (const auto& style : graphic->styles()) found.push_back(style->typeDescription());
        return found;
    }
};

// The whole screen, for what lies outside the panel (menus, other panels).
void shootScreen(AppearancePaneOnDisplay& run, const char* variable, const std::string& name) {
    std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
    EXPECT_TRUE(run.client->saveScreenshot(path, &run.error)) << run.error;
}

TEST(AppearanceInspectorOnTheDisplay, StylesAreAddedReorderedAndCopiedByMouseAndSelectedByKeyboard) {
    AppearancePaneOnDisplay run;
    run.open();
    if (HasFatalFailure() || IsSkipped()) return;
    xvfb::Client& client = *run.client;
    run.shoot("QUIVERA_APPEARANCE_FIRST_SHOT", "appearance-first.png");

    // A stroke double-clicked in from its well: the new stroke is the top row, selected,
    // and the stroke editor shows below.
    auto [wellX, wellY] = run.at(strokeWell);
    run.clickAt(wellX, wellY, 2);
    run.settle();
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            auto row = run.fillRow();
            return row && (row->top + row->bottom) / 2 > run.rowY(1) + rowPitch / 2;
        },
        5))
        << "the fill row did not move down to make room for the new stroke";
    run.shoot("QUIVERA_APPEARANCE_SHOT", "appearance-pane.png");

    // The new top row dragged by its handle below the last row.
    run.dragFrom(run.paneLeft + handleX, run.rowY(0), run.paneLeft + handleX, run.rowY(2) + rowPitch / 2 + 2, false);
    // The fill row (now the second) dragged with Option onto the green rectangle.
    const xvfb::ColourBox& green = run.green[0];
    run.dragFrom(run.paneLeft + handleX, run.rowY(1), (green.left + green.right) / 2, (green.top + green.bottom) / 2,
                 true);
    // The shadow switched on.
    auto [switchX, switchY] = run.at(shadowSwitch);
    run.clickAt(switchX, switchY);
    run.settle();

    // The keyboard: a click on the top row, Down selects the second, whose
    // fill the style editor then shows (its colour well turns orange).
    run.clickAt(run.paneLeft + sampleX, run.rowY(0));
    run.settle();
    client.tap("Down");
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            return xvfb::near(client.pixel(run.paneLeft + editorWell.x, run.paneTop + editorWell.y), paneOrange, 12);
        },
        5))
        << "Down did not select the fill row";
    run.shoot("QUIVERA_APPEARANCE_LAST_SHOT", "appearance-last.png");

    ns::Ref<ZNRDocument> saved = run.saved();
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    ASSERT_EQ(layer->numberOfGraphics(), 2u);
    ZNRGraphic* edited = layer->graphicAtIndex(0);
    ZNRGraphic* copiedTo = layer->graphicAtIndex(1);
    // [new stroke, fill, blue stroke] after the move.
    EXPECT_EQ(AppearancePaneOnDisplay::kinds(edited), (std::vector<std::string>{"Stroke", "Fill", "Stroke"}));
    EXPECT_NE(edited->shadow(), nullptr);
    ASSERT_EQ(copiedTo->numberOfStyles(), 2u) << "the Option-dragged fill did not reach the green rectangle";
    EXPECT_TRUE(copiedTo->styles().back()->isEqual(edited->styles()[1].get()));

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    fs::remove_all(run.home);
}

// The action pull-down without the mouse: from the selected top row,
// Shift-Tab reaches the pull-down, Space opens it (on its first item) and
// Escape closes it unchosen; Space again, Down to "Remove Selected Style"
// and Return remove the top row's stroke.
TEST(AppearanceInspectorOnTheDisplay, TheActionPullDownOpensWithSpaceAndChoosesWithArrowsAndReturn) {
    AppearancePaneOnDisplay run;
    run.open();
    if (HasFatalFailure() || IsSkipped()) return;
    xvfb::Client& client = *run.client;
    run.clickAt(run.paneLeft + sampleX, run.rowY(0));
    run.settle();
    client.tapWith("Shift_L", "Tab");
    run.settle(0.4);
    auto windowCount = [&] { return client.viewableWindows().size(); };
    const std::size_t windows = windowCount();
    client.tap("space");
    ASSERT_TRUE(xvfb::waitFor([&] { return windowCount() > windows; }, 5)) << "Space opened no menu";
    run.settle(0.4);
    client.tap("Escape");
    ASSERT_TRUE(xvfb::waitFor([&] { return windowCount() == windows; }, 5)) << "Escape left the menu open";
    run.settle(0.4);
    client.tap("space");
    ASSERT_TRUE(xvfb::waitFor([&] { return windowCount() > windows; }, 5)) << "Space did not open the menu again";
    run.settle(0.4);
    client.tap("Down");
    run.settle(0.3);
    shootScreen(run, "QUIVERA_APPEARANCE_MENU_SHOT", "appearance-menu.png");
    client.tap("Return");
    EXPECT_TRUE(xvfb::waitFor([&] { return windowCount() == windows; }, 5)) << "Return left the menu open";
    // The fill, alone, is the top row now.
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            auto row = run.fillRow();
            return row && (row->top + row->bottom) / 2 < run.rowY(0) + rowPitch / 2;
        },
        5))
        << "the chosen item did not remove the top row";
    run.shoot("QUIVERA_APPEARANCE_PULL_DOWN_SHOT", "appearance-pull-down.png");

    ns::Ref<ZNRDocument> saved = run.saved();
    ZNRGraphic* edited = saved->pageAtIndex(0)->userLayers().front()->graphicAtIndex(0);
    EXPECT_EQ(AppearancePaneOnDisplay::kinds(edited), (std::vector<std::string>{"Fill"}));
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    fs::remove_all(run.home);
}

// Colours dragged from the colour panel onto the table's rows, one after
// another in the same run: red onto the stroke (the top row), green onto the
// fill, blue onto the stroke again, which Edit > Undo takes back. Each row
// lights while its colour is over it, and goes dark after the drop.
TEST(AppearanceInspectorOnTheDisplay, ColoursDraggedFromTheColourPanelRecolourTheRowsTheyLandOn) {
    AppearancePaneOnDisplay run;
    run.open();
    if (HasFatalFailure() || IsSkipped()) return;
    xvfb::Client& client = *run.client;
    const Frame inspector = *run.panel;
    // Format > Show Colors (Control-Shift-C): a panel of its own.
    std::vector<Frame> before = client.viewableWindows();
    client.keyDown("Shift_L");
    client.tapWith("Control_L", "c");
    client.keyUp("Shift_L");
    std::optional<Frame> colours;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            for (const Frame& f : client.viewableWindows())
                if (f.width == 240 && std::none_of(before.begin(), before.end(), [&](const Frame& b) {
                        return b.x == f.x && b.y == f.y && b.width == f.width && b.height == f.height;
                    }))
                    colours = f;
            return colours.has_value();
        },
        10))
        << "Format > Show Colors opened no colour panel";
    run.settle();
    auto swatch = [&](std::uint32_t rgb) -> std::optional<std::pair<int, int>> {
        for (const auto& box : xvfb::colourBoxes(client, *colours, rgb))
            if (box.right - box.left >= 8) return std::pair{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        return std::nullopt;
    };

    // A press on a swatch, dragged slowly onto a row and held there.
    const int rowX = run.paneLeft + sampleX - 60;
    auto dragOnto = [&](std::pair<int, int> from, int y, const std::function<void()>& whileOver) {
        client.moveTo(from.first, from.second);
        client.press(1);
        for (int step = 1; step <= 12; ++step) {
            client.moveTo(from.first + (rowX - from.first) * step / 12, from.second + (y - from.second) * step / 12);
            run.settle(0.05);
        }
        run.settle(0.3);
        whileOver();
        client.release(1);
        client.sync();
        run.settle();
    };
    // The floating highlight: a band of the focus colour just above the
    // row and one just below it. A ring around a neighbouring row has only
    // one of the two, so a ring left from the last drag does not count.
    auto inkAcross = [&](int top, int bottom) {
        xvfb::Client::Picture p = client.picture(inspector.x, top, inspector.width, bottom - top);
        return std::count_if(p.pixels.begin(), p.pixels.end(),
                             [](std::uint32_t px) { return xvfb::near(px, 0x7FACE8, 40); });
    };
    auto rowLit = [&](int y) {
        return inkAcross(y - rowPitch / 2 - 5, y - rowPitch / 2) > 40 &&
               inkAcross(y + rowPitch / 2, y + rowPitch / 2 + 5) > 40;
    };
    // Each colour is held over its row until the ring shows around it; after
    // the drop the ring is gone. The green comes up from below the rows
    // straight onto the fill, so its ring first shows where it stays: a ring
    // drawn only as it moves from row to row would not show.
    const struct {
        std::uint32_t swatch;
        int row;
        const char *shotVariable, *shot;
    } drags[] = {{0xFF0000, 0, "QUIVERA_APPEARANCE_COLOUR_SHOT", "appearance-colour-drag.png"},
                 {0x00FF00, 1, "QUIVERA_APPEARANCE_SECOND_COLOUR_SHOT", "appearance-second-colour-drag.png"},
                 {0x0000FF, 0, nullptr, nullptr}};
    for (const auto& drag : drags) {
        std::optional<std::pair<int, int>> from = swatch(drag.swatch);
        ASSERT_TRUE(from) << std::hex << "the colour panel shows no swatch of " << drag.swatch;
        bool lit = false;
        dragOnto(*from, run.rowY(drag.row), [&] {
            lit = xvfb::waitFor([&] { return rowLit(run.rowY(drag.row)); }, 3);
            if (drag.shot) shootScreen(run, drag.shotVariable, drag.shot);
        });
        EXPECT_TRUE(lit) << std::hex << "row " << drag.row << " did not light under the dragged " << drag.swatch;
        EXPECT_TRUE(xvfb::waitFor([&] { return !xvfb::colourBoxes(client, *run.window, drag.swatch).empty(); }, 5))
            << std::hex << "the page did not take the colour " << drag.swatch;
        EXPECT_TRUE(xvfb::waitFor([&] { return !rowLit(run.rowY(drag.row)); }, 3))
            << "the ring stayed after the drop on row " << drag.row;
    }
    run.panel = inspector;
    run.shoot("QUIVERA_APPEARANCE_COLOURED_SHOT", "appearance-coloured.png");

    // Edit > Undo from the document window takes the blue back.
    run.clickAt((run.orange[0].left + run.orange[0].right) / 2, run.orange[0].top + 20);
    client.tapWith("Control_L", "z");
    run.settle();
    ns::Ref<ZNRDocument> saved = run.saved();
    ZNRGraphic* edited = saved->pageAtIndex(0)->userLayers().front()->graphicAtIndex(0);
    ASSERT_EQ(AppearancePaneOnDisplay::kinds(edited), (std::vector<std::string>{"Fill", "Stroke"}));
    auto rgb = [](ZNRGraphicStyle* style) {
        ns::Color* ink = style->ink();
        return ink ? std::vector<double>{ink->redComponent(), ink->greenComponent(), ink->blueComponent()}
                   : std::vector<double>{};
    };
    EXPECT_EQ(rgb(edited->styles()[1].get()), (std::vector<double>{1, 0, 0}))
        << "Undo did not give the stroke its red back";
    EXPECT_EQ(rgb(edited->styles()[0].get()), (std::vector<double>{0, 1, 0})) << "the fill did not keep the green";
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    fs::remove_all(run.home);
}

// The stroke row (the top one) dragged by its handle out of the table and
// released on bare screen left of the document window: the row goes and so
// does the page's blue stroke; Edit > Undo (Control-Z) brings both back.
TEST(AppearanceInspectorOnTheDisplay, ARowDraggedOutOfTheTableIsRemovedAndUndoPutsItBack) {
    AppearancePaneOnDisplay run;
    run.open();
    if (HasFatalFailure() || IsSkipped()) return;
    xvfb::Client& client = *run.client;
    const Frame inspector = *run.panel, document = *run.window;
    ASSERT_GT(document.x, 40) << "no bare screen left of the document window";
    auto strokeShows = [&] { return run.look() && !xvfb::colourBoxes(client, *run.window, paneBlue).empty(); };
    auto fillIsTopRow = [&] {
        auto row = run.fillRow();
        return row && (row->top + row->bottom) / 2 < run.rowY(0) + rowPitch / 2;
    };
    ASSERT_TRUE(xvfb::waitFor(strokeShows, 5)) << "the page shows no blue stroke to begin with";

    run.dragFrom(run.paneLeft + handleX, run.rowY(0), document.x / 2, run.rowY(0), false);
    EXPECT_TRUE(xvfb::waitFor(fillIsTopRow, 5)) << "the stroke row stayed in the table";
    EXPECT_TRUE(xvfb::waitFor([&] { return !strokeShows(); }, 5)) << "the page kept its blue stroke";
    run.panel = inspector;
    run.shoot("QUIVERA_APPEARANCE_DRAG_OUT_SHOT", "appearance-drag-out.png");

    // Undo from the document window, the rectangle still selected.
    run.clickAt(run.orangeX(), run.orangeY());
    client.tapWith("Control_L", "z");
    EXPECT_TRUE(xvfb::waitFor(strokeShows, 5)) << "Undo did not bring the blue stroke back";
    run.panel = inspector;
    EXPECT_TRUE(xvfb::waitFor([&] { return !fillIsTopRow(); }, 5)) << "Undo did not bring the stroke row back";

    ns::Ref<ZNRDocument> saved = run.saved();
    ZNRGraphic* edited = saved->pageAtIndex(0)->userLayers().front()->graphicAtIndex(0);
    EXPECT_EQ(AppearancePaneOnDisplay::kinds(edited), (std::vector<std::string>{"Fill", "Stroke"}));
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    fs::remove_all(run.home);
}

} // namespace
