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
#include "tools/published_views.h"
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

// The program on the two rectangles with the orange one selected and its
// Appearance pane shown; the pane's controls are found by name
// (tools/published_views.h), its table's rows by their kinds, top down.
struct AppearancePaneOnDisplay : DocumentOnDisplay {
    std::vector<xvfb::ColourBox> orange, green;

    const published_views::Views& views() const { return program.views(); }
    void clickAt(int x, int y, int clicks = 1) {
        client->moveTo(x, y);
        for (int i = 0; i < clicks; ++i) client->click();
        client->sync();
    }
    // The inspector panel as last published.
    std::optional<Frame> panelFrame() const {
        std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(views());
        return shown ? std::optional<Frame>(shown->window.frame) : std::nullopt;
    }
    void shoot(const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (home / name).string();
        std::optional<Frame> shown = panelFrame();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(client->saveScreenshot(path, shown->x, shown->y, shown->width, shown->height, &error)) << error;
    }
    // A drag at a hand's pace, with Option held when `option`.
    void dragFrom(std::pair<int, int> from, std::pair<int, int> to, bool option) {
        if (option) client->keyDown("Alt_L");
        published_views::drag(*client, from, to);
        if (option) client->keyUp("Alt_L");
        client->sync();
    }
    // Whether the inspector panel has the keyboard (keys typed before it does go astray), within 10 seconds.
    bool panelHasKeyboard() const {
        return xvfb::waitFor(
            [&] {
                std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(views());
                return shown && shown->window.key;
            },
            10);
    }
    // The pane's controls named `name`, in tree order, as last published.
    std::vector<published_views::Control> paneControls(const std::string& name) const {
        std::vector<published_views::Control> found;
        if (std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(views()))
            for (const published_views::Control& c : shown->window.controls)
                if (c.isNamed(name)) found.push_back(c);
        return found;
    }
    std::optional<published_views::Control> table() const {
        std::vector<published_views::Control> tables = paneControls("QVStyleTableView");
        return tables.empty() ? std::nullopt : std::optional<published_views::Control>(tables.front());
    }
    // The kinds of the table's rows, top down.
    std::vector<std::string> rowKinds() const {
        std::vector<std::string> kinds;
        if (std::optional<published_views::Control> t = table())
            for (const published_views::Part& row : t->parts) kinds.push_back(row.name);
        return kinds;
    }
    bool rowsBecome(const std::vector<std::string>& kinds, double seconds = 10) const {
        return xvfb::waitFor([&] { return rowKinds() == kinds; }, seconds);
    }
    std::string shownKinds() const {
        std::string shown;
        for (const std::string& kind : rowKinds()) shown += (shown.empty() ? "" : ", ") + kind;
        return "the rows are " + (shown.empty() ? std::string("none") : shown);
    }
    std::optional<Frame> row(std::size_t index) const {
        std::optional<published_views::Control> t = table();
        if (!t || index >= t->parts.size()) return std::nullopt;
        return t->parts[index].frame;
    }
    int rowY(std::size_t index) const {
        std::optional<Frame> r = row(index);
        return r ? published_views::middle(*r).second : -1;
    }
    // The grip a row is dragged by, in its first column, 16 points wide.
    std::pair<int, int> handleOf(std::size_t index) const {
        std::optional<Frame> r = row(index);
        return r ? std::pair{r->x + 8, published_views::middle(*r).second} : std::pair{-1, -1};
    }
    // A point of the row's Sample column, the last of its columns (90 points wide).
    std::pair<int, int> sampleOf(std::size_t index) const {
        std::optional<Frame> r = row(index);
        return r ? std::pair{r->x + r->width - 45, published_views::middle(*r).second} : std::pair{-1, -1};
    }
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
        // Typed once the document window has the keyboard: keys typed before go astray.
        ASSERT_TRUE(views().waitForKeyWindow("Appearance.qvdoc")) << "the document window did not take the keyboard";
        client->tapWith("Control_L", "1");
        ASSERT_TRUE(inspector_panes::choosePane(*client, views(), "Appearance"))
            << "no Appearance pane among the panel's buttons";
        ASSERT_TRUE(rowsBecome({"Stroke", "Fill"})) << "the Appearance pane shows no stroke over the fill: "
                                                    << shownKinds();
    }
    // Saves with Control-S and reads the saved document back once its contents file is written again.
    ns::Ref<ZNRDocument> saved() {
        std::error_code unread;
        const fs::path contents = document / "Contents.archive";
        const fs::file_time_type before = fs::last_write_time(contents, unread);
        client->tapWith("Control_L", "s");
        ns::Ref<ZNRDocument> read;
        xvfb::waitFor(
            [&] {
                std::error_code unwritten;
                if (fs::last_write_time(contents, unwritten) == before || unwritten) return false;
                ns::Ref<ZNRDocument> now = ns::make<ZNRDocument>();
                if (!ZNRDocumentPackage::read(now.get(), document.string(), &error)) return false;
                read = now;
                return true;
            },
            20);
        EXPECT_TRUE(read) << "Command-S did not save the document: " << error;
        return read ? read : ns::make<ZNRDocument>();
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

    // A stroke double-clicked in from its well (the first of the four): the
    // new stroke is the top row, selected, and the stroke editor shows below.
    std::vector<published_views::Control> wells = run.paneControls("QVStyleDragMatrix");
    ASSERT_FALSE(wells.empty()) << "the Appearance pane shows no style wells";
    const auto [wellX, wellY] = published_views::middle(wells.front().frame);
    run.clickAt(wellX, wellY, 2);
    EXPECT_TRUE(run.rowsBecome({"Stroke", "Stroke", "Fill"})) << "the fill row did not move down to make room for the new stroke: "
                                                              << run.shownKinds();
    run.shoot("QUIVERA_APPEARANCE_SHOT", "appearance-pane.png");

    // The new top row dragged by its handle below the last row.
    std::optional<Frame> last = run.row(2);
    ASSERT_TRUE(last);
    run.dragFrom(run.handleOf(0), {run.handleOf(0).first, last->y + last->height + 2}, false);
    EXPECT_TRUE(run.rowsBecome({"Stroke", "Fill", "Stroke"})) << "the dragged row did not move below the fill: "
                                                              << run.shownKinds();
    // The fill row (now the second) dragged with Option onto the green rectangle.
    const xvfb::ColourBox& green = run.green[0];
    run.dragFrom(run.handleOf(1), {(green.left + green.right) / 2, (green.top + green.bottom) / 2}, true);
    // The shadow switched on.
    std::vector<published_views::Control> shadow = run.paneControls("Shadow");
    ASSERT_FALSE(shadow.empty()) << "the Appearance pane shows no Shadow switch";
    published_views::clickIn(client, shadow.front().frame);
    EXPECT_TRUE(xvfb::waitFor([&] {
        std::vector<published_views::Control> now = run.paneControls("Shadow");
        return !now.empty() && now.front().value == "1";
    }, 10)) << "the Shadow switch did not come on";

    // The keyboard: a click on the top row, Down selects the second, whose
    // fill the style editor then shows (its colour well turns orange).
    const auto [topX, topY] = run.sampleOf(0);
    run.clickAt(topX, topY);
    EXPECT_TRUE(xvfb::waitFor([&] { return run.table() && run.table()->value == "Stroke"; }, 10))
        << "a click did not select the top row";
    ASSERT_TRUE(run.panelHasKeyboard()) << "the click did not give the inspector the keyboard";
    client.tap("Down");
    EXPECT_TRUE(xvfb::waitFor([&] { return run.table() && run.table()->value == "Fill"; }, 10))
        << "Down did not select the fill row";
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            for (const published_views::Control& well : run.paneControls("QVPanelColorWell")) {
                const auto [x, y] = published_views::middle(well.frame);
                if (xvfb::near(client.pixel(x, y), paneOrange, 12)) return true;
            }
            return false;
        },
        10))
        << "the style editor does not show the fill's orange";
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
    run.program.endAndRemove(run.home);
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
    const auto [topX, topY] = run.sampleOf(0);
    run.clickAt(topX, topY);
    ASSERT_TRUE(xvfb::waitFor([&] { return run.table() && run.table()->value == "Stroke"; }, 10))
        << "a click did not select the top row";
    ASSERT_TRUE(run.panelHasKeyboard()) << "the click did not give the inspector the keyboard";
    client.tapWith("Shift_L", "Tab");
    const published_views::Views& views = run.views();
    auto menuShown = [&](bool shown) {
        return views.waitUntil(
            [&](const std::vector<published_views::Window>& windows) { return published_views::menuShows(windows) == shown; },
            5);
    };
    client.tap("space");
    ASSERT_TRUE(menuShown(true)) << "Space opened no menu";
    client.tap("Escape");
    ASSERT_TRUE(menuShown(false)) << "Escape left the menu open";
    client.tap("space");
    ASSERT_TRUE(menuShown(true)) << "Space did not open the menu again";
    client.tap("Down");
    EXPECT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            for (const published_views::Control& c : w.controls)
                if (c.className == "MenuItemsView" && c.value == "Remove Selected Style") return true;
        return false;
    }, 5)) << "Down did not light Remove Selected Style";
    shootScreen(run, "QUIVERA_APPEARANCE_MENU_SHOT", "appearance-menu.png");
    client.tap("Return");
    EXPECT_TRUE(menuShown(false)) << "Return left the menu open";
    // The fill, alone, is the top row now.
    EXPECT_TRUE(run.rowsBecome({"Fill"})) << "the chosen item did not remove the top row: " << run.shownKinds();
    run.shoot("QUIVERA_APPEARANCE_PULL_DOWN_SHOT", "appearance-pull-down.png");

    ns::Ref<ZNRDocument> saved = run.saved();
    ZNRGraphic* edited = saved->pageAtIndex(0)->userLayers().front()->graphicAtIndex(0);
    EXPECT_EQ(AppearancePaneOnDisplay::kinds(edited), (std::vector<std::string>{"Fill"}));
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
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
    std::optional<Frame> shownPanel = run.panelFrame();
    ASSERT_TRUE(shownPanel);
    const Frame inspector = *shownPanel;
    // Format > Show Colors (Control-Shift-C): a panel of its own, the new window with its swatches drawn.
    std::vector<int> before;
    for (const published_views::Window& w : run.views().windows()) before.push_back(w.number);
    client.keyDown("Shift_L");
    client.tapWith("Control_L", "c");
    client.keyUp("Shift_L");
    std::optional<Frame> colours;
    auto swatchIn = [&](const Frame& in, std::uint32_t rgb) -> std::optional<std::pair<int, int>> {
        for (const auto& box : xvfb::colourBoxes(client, in, rgb))
            if (box.right - box.left >= 8) return std::pair{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        return std::nullopt;
    };
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            colours.reset();
            for (const published_views::Window& w : run.views().windows())
                if (std::find(before.begin(), before.end(), w.number) == before.end() && swatchIn(w.frame, 0xFF0000))
                    colours = w.frame;
            return colours.has_value();
        },
        10))
        << "Format > Show Colors opened no colour panel";
    auto swatch = [&](std::uint32_t rgb) { return swatchIn(*colours, rgb); };

    // A press on a swatch, dragged slowly onto a row and held there.
    const int rowX = run.sampleOf(0).first - 60;
    auto dragOnto = [&](std::pair<int, int> from, int y, const std::function<void()>& whileOver) {
        published_views::drag(client, from, {rowX, y}, whileOver);
        client.sync();
    };
    // The floating highlight: a band of the focus colour just above the
    // row and one just below it. A ring around a neighbouring row has only
    // one of the two, so a ring left from the last drag does not count.
    auto inkAcross = [&](int top, int bottom) {
        xvfb::Client::Picture p = client.picture(inspector.x, top, inspector.width, bottom - top);
        return std::count_if(p.pixels.begin(), p.pixels.end(),
                             [](std::uint32_t px) { return xvfb::near(px, 0x7FACE8, 40); });
    };
    std::optional<Frame> firstRow = run.row(0);
    ASSERT_TRUE(firstRow);
    const int rowPitch = firstRow->height;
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
        std::size_t row;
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
    run.shoot("QUIVERA_APPEARANCE_COLOURED_SHOT", "appearance-coloured.png");

    // Edit > Undo from the document window takes the blue back (the save's
    // keys come after it, so the saved file shows whether it did).
    run.clickAt((run.orange[0].left + run.orange[0].right) / 2, run.orange[0].top + 20);
    client.tapWith("Control_L", "z");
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
    run.program.endAndRemove(run.home);
}

// The stroke row (the top one) dragged by its handle out of the table and
// released on bare screen left of the document window: the row goes and so
// does the page's blue stroke; Edit > Undo (Control-Z) brings both back.
TEST(AppearanceInspectorOnTheDisplay, ARowDraggedOutOfTheTableIsRemovedAndUndoPutsItBack) {
    AppearancePaneOnDisplay run;
    run.open();
    if (HasFatalFailure() || IsSkipped()) return;
    xvfb::Client& client = *run.client;
    const Frame document = *run.window;
    ASSERT_GT(document.x, 40) << "no bare screen left of the document window";
    auto strokeShows = [&] { return run.look() && !xvfb::colourBoxes(client, *run.window, paneBlue).empty(); };
    ASSERT_TRUE(xvfb::waitFor(strokeShows, 5)) << "the page shows no blue stroke to begin with";

    const std::pair<int, int> handle = run.handleOf(0);
    run.dragFrom(handle, {document.x / 2, handle.second}, false);
    EXPECT_TRUE(run.rowsBecome({"Fill"}, 5)) << "the stroke row stayed in the table: " << run.shownKinds();
    EXPECT_TRUE(xvfb::waitFor([&] { return !strokeShows(); }, 5)) << "the page kept its blue stroke";
    run.shoot("QUIVERA_APPEARANCE_DRAG_OUT_SHOT", "appearance-drag-out.png");

    // Undo from the document window, the rectangle still selected.
    run.clickAt(run.orangeX(), run.orangeY());
    client.tapWith("Control_L", "z");
    EXPECT_TRUE(xvfb::waitFor(strokeShows, 5)) << "Undo did not bring the blue stroke back";
    EXPECT_TRUE(run.rowsBecome({"Stroke", "Fill"}, 5)) << "Undo did not bring the stroke row back: " << run.shownKinds();

    ns::Ref<ZNRDocument> saved = run.saved();
    ZNRGraphic* edited = saved->pageAtIndex(0)->userLayers().front()->graphicAtIndex(0);
    EXPECT_EQ(AppearancePaneOnDisplay::kinds(edited), (std::vector<std::string>{"Fill", "Stroke"}));
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
