// The table panes in the real program on a private X server, as a person
// uses them: a table drawn with the table tool, Window > Inspector, its
// spacing typed, a column added, a column clicked on the page and its
// alignment, font and data-cell kind set in the column pane, a background
// added; the keyboard walks the pane with Tab, Shift-Tab, the arrows and
// Space, checks the switches and activates a colour well, which then takes a
// swatch from the colour panel; a click on a font view opens the font panel.
// The saved document holds every edit.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "ToolBoxByName.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "foundation/values/Set.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <tuple>

using namespace ns;

namespace {

// The family the test chooses in the font panel (fonts-dejavu-core, which scripts/setup installs).
const std::string chosenFamily = "DejaVu Serif";

std::string tableShotPath(const char* variable, const std::filesystem::path& home, const char* name) {
    const char* path = std::getenv(variable);
    return path ? path : (home / name).string();
}

struct TableInspectorsOnDisplay : ::testing::Test {
    xvfb::Server server;
    std::optional<xvfb::Client> client;
    std::filesystem::path home, document;
    Program program;
    std::optional<Frame> page, panel;

    void SetUp() override {
        std::string error;
        XVFB_REQUIRE_SERVER_STARTED(server.start(1280, 800, &error), error);
        client.emplace(server.name());
        ASSERT_TRUE(client->connected());
        home = freshHome("quivera-table-panes-");
        document = home / "Table.qvdoc";
        Ref<ZNRDocument> empty = make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(empty.get(), document.string(), &error)) << error;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({document.string()})));
        page = program.views().waitForControl("Table.qvdoc", "ZNRPageEditorView", 60);
        ASSERT_TRUE(page) << "no page shows";
        ASSERT_TRUE(showToolBox(*client, program.views(), *page)) << "no tool box";
    }
    void TearDown() override {
        if (!home.empty()) program.endAndRemove(home);
    }
    void control(const char* key) {
        client->tapWith("Control_L", key);
    }
    void clickAt(int x, int y) {
        client->moveTo(x, y);
        client->click();
        client->sync();
    }
    void shoot(const char* variable, const char* name, bool panelOnly = true) {
        std::string error;
        findPanel();
        bool saved = panelOnly && panel ? client->saveScreenshot(tableShotPath(variable, home, name), panel->x, panel->y,
                                                                 panel->width, panel->height, &error)
                                        : client->saveScreenshot(tableShotPath(variable, home, name), &error);
        EXPECT_TRUE(saved) << error;
    }
    // The pane whose button in the panel's row is titled `button`, once it
    // shows the control `shown`: the panel's title then (the pane's name).
    std::optional<std::string> choosePane(const std::string& button, const std::string& shown) {
        const published_views::Views& views = program.views();
        std::optional<Frame> frame = views.waitForPart("", "chooseInspector:", button);
        if (!frame) return std::nullopt;
        published_views::clickIn(*client, *frame);
        std::optional<std::string> title;
        views.waitUntil([&](const std::vector<published_views::Window>& windows) {
            for (const published_views::Window& w : windows)
                for (const published_views::Control& c : w.controls)
                    if (c.isNamed(shown)) return (title = w.title).has_value();
            return false;
        });
        return title;
    }
    // Clicks the control `name` of the window titled `window` once it shows.
    bool clickNamed(const std::string& window, const std::string& name) {
        std::optional<Frame> frame = program.views().waitForControl(window, name);
        if (frame) published_views::clickIn(*client, *frame);
        return frame.has_value();
    }
    // Clicks the part `part` (a cell, a segment, a tab) of the control `name` once it shows.
    bool clickPart(const std::string& window, const std::string& name, const std::string& part) {
        std::optional<Frame> frame = program.views().waitForPart(window, name, part);
        if (frame) published_views::clickIn(*client, *frame);
        return frame.has_value();
    }
    // The `index`-th control named `name` in the window, in the pane's order.
    std::optional<Frame> nth(const std::string& window, const std::string& name, std::size_t index) {
        std::vector<published_views::Control> found = program.views().controlsNamed(window, name);
        if (found.size() <= index) return std::nullopt;
        return found[index].frame;
    }
    // Waits until the value the `index`-th control named `name` shows is one `wanted` accepts.
    bool valueBecomes(const std::string& window, const std::string& name,
                      const std::function<bool(const std::string&)>& wanted, std::size_t index = 0) {
        return xvfb::waitFor(
            [&] {
                std::vector<published_views::Control> found = program.views().controlsNamed(window, name);
                return found.size() > index && wanted(found[index].value);
            },
            10);
    }
    // Runs `act` and waits until the panel's part of the screen shows it
    // (the machine may be slow to draw); false when nothing changed.
    bool andSeeIt(const std::function<void()>& act, std::optional<Frame> watched = std::nullopt) {
        findPanel();
        const Frame area = watched ? *watched : *panel;
        std::vector<std::uint32_t> before = client->picture(area.x, area.y, area.width, area.height).pixels;
        act();
        return xvfb::waitFor(
            [&] { return client->picture(area.x, area.y, area.width, area.height).pixels != before; }, 10);
    }
    void type(const std::string& text) {
        for (char c : text) {
            if (c == ' ') client->tap("space");
            else if (c == '.') client->tap("period");
            else client->tap(std::string(1, c));
        }
    }
    // The inspector panel: the window with the row of pane buttons.
    bool findPanel() {
        panel.reset();
        if (std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(program.views()))
            panel = shown->window.frame;
        return panel.has_value();
    }
    // The panels the test opened besides the inspector (colours, fonts).
    std::vector<Frame> others;
    bool isOther(const Frame& f) const {
        for (const Frame& o : others)
            if (o.x == f.x && o.y == f.y && o.width == f.width && o.height == f.height) return true;
        return false;
    }
    // Pixels of the keyboard focus ring's colour in `area`.
    int ringPixelsIn(const Frame& area) {
        xvfb::Client::Picture p = client->picture(area.x - 4, area.y - 4, area.width + 8, area.height + 8);
        return int(std::count_if(p.pixels.begin(), p.pixels.end(),
                                 [](std::uint32_t pixel) { return xvfb::near(pixel, 0x7FACE8, 24); }));
    }
    // The middle of the pixels of `colour` in `area`, when there are any.
    std::optional<std::pair<int, int>> middleOf(const Frame& area, std::uint32_t colour) {
        xvfb::Client::Picture p = client->picture(area.x, area.y, area.width, area.height);
        long sumX = 0, sumY = 0, count = 0;
        for (int y = p.y; y < p.y + p.height; ++y)
            for (int x = p.x; x < p.x + p.width; ++x)
                if (p.at(x, y) == colour) sumX += x, sumY += y, ++count;
        if (!count) return std::nullopt;
        return std::make_pair(int(sumX / count), int(sumY / count));
    }
    void shiftTab() {
        client->tapWith("Shift_L", "Tab");
        client->sync();
    }
};

TEST_F(TableInspectorsOnDisplay, BothPanesEditTheDrawnTableByMouseAndKeyboard) {
    const published_views::Views& views = program.views();
    // The table tool: a drag draws a table of three columns, which stays selected.
    ASSERT_TRUE(chooseToolCell(*client, views, toolCellName(ZNRTable::classObject()))) << "no Table cell was chosen";
    published_views::drag(*client, {page->x + 100, page->y + 120}, {page->x + 400, page->y + 260});
    ASSERT_TRUE(views.waitForPart("Table.qvdoc", "ZNRPageEditorView", "Column 3")) << "the drag drew no table";
    control("1");
    ASSERT_TRUE(xvfb::waitFor([&] { return findPanel(); }, 20)) << "Window > Inspector showed no panel";

    // The table pane: row spacing typed and Tab; the alternative spacing typed and Return.
    ASSERT_TRUE(choosePane("Table", "setRowSpacing:")) << "no table pane among the panel's buttons";
    // The fields show the spacing in the user's unit: each shows another value once committed.
    const std::string rowSpacing = views.control("Table", "setRowSpacing:")->value,
                      alternativeSpacing = views.control("Table", "setAlternativeRowSpacing:")->value;
    ASSERT_TRUE(clickNamed("Table", "setRowSpacing:"));
    control("a");
    type("6 pt");
    client->tap("Tab");
    EXPECT_TRUE(valueBecomes("Table", "setRowSpacing:", [&](const std::string& v) { return v != rowSpacing; }))
        << "Tab did not commit the row spacing";
    control("a");
    type("5 pt");
    client->tap("Return");
    EXPECT_TRUE(valueBecomes("Table", "setAlternativeRowSpacing:",
                             [&](const std::string& v) { return v != alternativeSpacing; }))
        << "Return did not commit the alternative spacing";
    // Add Column: the table grows on the page.
    EXPECT_TRUE(andSeeIt([&] { clickNamed("Table", "addColumn:"); }, page)) << "no column was added";
    EXPECT_TRUE(views.waitForPart("Table.qvdoc", "ZNRPageEditorView", "Column 4")) << "the page shows no fourth column";
    shoot("QUIVERA_TABLE_PANE_SHOT", "table-pane.png");

    // A double-click on the table's first column on the page selects it and
    // shows the column pane. It is made low in the column, under its rows:
    // the table hangs from the drag's start, and a double-click on one of
    // its cells would edit that cell, so that the pane's edits went to the
    // text being typed instead of the column's cells.
    const std::optional<Frame> firstColumn = views.waitForPart("Table.qvdoc", "ZNRPageEditorView", "Column 1"),
                               endRow = views.waitForPart("Table.qvdoc", "ZNRPageEditorView", "Column 1 end row");
    ASSERT_TRUE(firstColumn && endRow) << "the page names no first column";
    const int underRows = endRow->y + endRow->height, foot = firstColumn->y + firstColumn->height;
    ASSERT_GT(foot - underRows, 8) << "the table has no room under its rows";
    client->moveTo(published_views::middle(*firstColumn).first, (underRows + foot) / 2);
    client->click();
    client->click();
    client->sync();
    const std::optional<std::string> columnPane = choosePane("Columns", "setColumnWidth:");
    ASSERT_TRUE(columnPane) << "no column pane among the panel's buttons";
    const std::string& pane = *columnPane;
    shoot("QUIVERA_COLUMN_PANE_SHOT", "column-pane.png");
    // The background pull-down below the two switches: Add Background Fill, chosen from the keyboard.
    // Arrows pressed before the menu shows, or faster than a loaded program
    // lights each item, went astray and Return chose nothing: each press
    // waits for the item it lights.
    EXPECT_TRUE(andSeeIt([&] { clickNamed(pane, "Background Style"); })) << "the pull-down opened no menu";
    ASSERT_TRUE(views.waitUntil([](const auto& windows) { return published_views::menuShows(windows); }))
        << "no menu shows";
    auto litItem = [&] { return views.valueOf("", "MenuItemsView"); };
    for (int press = 0; press < 4 && !litItem().starts_with("Add Background"); ++press) {
        const std::string before = litItem();
        client->tap("Down");
        views.waitUntil([&](const auto&) { return litItem() != before; }, 5);
    }
    ASSERT_TRUE(litItem().starts_with("Add Background")) << "the arrows lit " << litItem();
    EXPECT_TRUE(andSeeIt([&] { client->tap("Return"); })) << "no background was added";

    // The Text tab: header alignment Center, then the data-cell kinds: a
    // click on Breaks, and the Right arrow moves on to End; the end cells'
    // data alignment Right.
    ASSERT_TRUE(clickPart(pane, "NSTabView", "Text")) << "no Text tab";
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> tabs = views.control(pane, "NSTabView");
        return tabs && tabs->title == "Text";
    })) << "the Text tab did not open";
    shoot("QUIVERA_COLUMN_TEXT_SHOT", "column-text-pane.png");
    EXPECT_TRUE(clickPart(pane, "setHeaderAlignment:", "Center"));
    EXPECT_TRUE(valueBecomes(pane, "setHeaderAlignment:", [](const std::string& v) { return v == "Center"; }))
        << "Center was not chosen";
    EXPECT_TRUE(clickPart(pane, "updateDataCellBox:", "Breaks"));
    EXPECT_TRUE(valueBecomes(pane, "updateDataCellBox:", [](const std::string& v) { return v == "Breaks"; }))
        << "Breaks was not chosen";
    client->tap("Right");
    EXPECT_TRUE(valueBecomes(pane, "updateDataCellBox:", [](const std::string& v) { return v == "End"; }))
        << "the Right arrow did not move to End";
    EXPECT_TRUE(clickPart(pane, "setContentAlignment:", "Right"));
    EXPECT_TRUE(valueBecomes(pane, "setContentAlignment:", [](const std::string& v) { return v == "Right"; }))
        << "Right was not chosen";
    shoot("QUIVERA_COLUMN_EDITED_SHOT", "column-edited.png");

    // By the keyboard alone: with the colour panel open, Tab goes on from the
    // kinds to the data font view and then to the data colour well, which
    // shows a ring; Space activates it, and a swatch picked in the panel
    // colours the end cells.
    const std::optional<Frame> dataWell = nth(pane, "setDataCellTextColor:", 0);
    ASSERT_TRUE(dataWell) << "no data colour well";
    client->keyDown("Shift_L");
    control("c");
    client->keyUp("Shift_L");
    client->sync();
    std::optional<published_views::Window> colourPanel;
    ASSERT_TRUE(xvfb::waitFor([&] { return (colourPanel = views.window("Colors")).has_value(); }, 10))
        << "Format > Show Colors opened no colour panel";
    others.push_back(colourPanel->frame);
    client->tap("Tab");
    client->tap("Tab");
    EXPECT_TRUE(xvfb::waitFor([&] { return ringPixelsIn(*dataWell) > 20; }, 10))
        << "Tab did not bring the data colour well a focus ring";
    EXPECT_TRUE(andSeeIt([&] { client->tap("space"); }, *dataWell)) << "Space did not activate the data colour well";
    shoot("QUIVERA_COLUMN_WELL_SHOT", "column-well.png");
    std::optional<std::pair<int, int>> red = middleOf(colourPanel->frame, 0xFF0000);
    ASSERT_TRUE(red) << "no red swatch in the colour panel";
    EXPECT_TRUE(andSeeIt([&] { clickAt(red->first, red->second); }, *dataWell)) << "the red swatch did not reach the well";

    // The Column tab: from the width field Tab reaches the first switch and
    // then the second, Space checks it, Shift-Tab goes back and Space checks the first.
    ASSERT_TRUE(clickPart(pane, "NSTabView", "Column")) << "no Column tab";
    ASSERT_TRUE(views.waitForControl(pane, "setColumnWidth:")) << "the Column tab did not open";
    const std::optional<Frame> autoSizeSwitch = views.waitForControl(pane, "setAutoSizing:"),
                               hideSwitch = views.waitForControl(pane, "setRepeatSameValue:");
    ASSERT_TRUE(autoSizeSwitch && hideSwitch) << "the Column tab shows no switches";
    const std::optional<Frame> widthField = views.waitForControl(pane, "setColumnWidth:");
    ASSERT_TRUE(widthField && clickNamed(pane, "setColumnWidth:"));
    // Typed keys go to the field once its editor shows over it.
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            for (const published_views::Control& c : w.controls)
                if (c.className == "NSTextView" && c.frame.x >= widthField->x && c.frame.y >= widthField->y &&
                    c.frame.x + c.frame.width <= widthField->x + widthField->width &&
                    c.frame.y + c.frame.height <= widthField->y + widthField->height)
                    return true;
        return false;
    })) << "a click in the width field did not edit it";
    client->tap("Tab");
    EXPECT_TRUE(xvfb::waitFor([&] { return ringPixelsIn(*autoSizeSwitch) > 10; }, 10))
        << "Tab from the width field did not reach the first switch";
    client->tap("Tab");
    EXPECT_TRUE(xvfb::waitFor([&] { return ringPixelsIn(*hideSwitch) > 10 && ringPixelsIn(*autoSizeSwitch) == 0; }, 10))
        << "Tab did not go on to the second switch";
    client->tap("space");
    EXPECT_TRUE(valueBecomes(pane, "setRepeatSameValue:", [](const std::string& v) { return v == "1"; }))
        << "Space did not check the second switch";
    shiftTab();
    EXPECT_TRUE(xvfb::waitFor([&] { return ringPixelsIn(*autoSizeSwitch) > 10; }, 10)) << "Shift-Tab did not go back";
    const std::string autoSizeBefore = views.control(pane, "setAutoSizing:")->value;
    client->tap("space");
    EXPECT_TRUE(valueBecomes(pane, "setAutoSizing:", [&](const std::string& v) { return v != autoSizeBefore; }))
        << "Space did not check the first switch";
    shoot("QUIVERA_COLUMN_SWITCHES_SHOT", "column-switches.png");

    // The font panel: a click on the data font view (the second of the Text tab's) opens it.
    ASSERT_TRUE(clickPart(pane, "NSTabView", "Text")) << "no Text tab again";
    std::optional<Frame> dataFontView;
    ASSERT_TRUE(xvfb::waitFor([&] { return (dataFontView = nth(pane, "KLTMultipleFontView", 1)).has_value(); }, 10))
        << "the Text tab did not open again";
    published_views::clickIn(*client, *dataFontView);
    std::optional<published_views::Window> fontPanel;
    ASSERT_TRUE(xvfb::waitFor([&] { return (fontPanel = views.window("Font")).has_value(); }, 10))
        << "a click on the data font view opened no font panel";
    others.push_back(fontPanel->frame);
    shoot("QUIVERA_COLUMN_FONT_PANEL_SHOT", "column-font-panel.png", false);
    // Merely shown, the font panel leaves the keyboard where it was.
    std::optional<Frame> focused = client->focusedWindow();
    EXPECT_TRUE(focused && !isOther(*focused)) << "the font panel took the keyboard when it opened";
    // A family and a size chosen by name in the panel reach the font view that
    // opened it, and the table. DejaVu is the family scripts/setup installs;
    // the column's font is Helvetica, drawn with DejaVu Sans where Helvetica is
    // not installed, so DejaVu Serif is a family other than the shown one.
    std::optional<Frame> family = published_views::scrollToPart(*client, views, "Font", "familyClicked:", chosenFamily);
    ASSERT_TRUE(family) << chosenFamily << " is not in the font panel's families";
    published_views::clickIn(*client, *family);
    EXPECT_TRUE(valueBecomes(pane, "KLTMultipleFontView",
                             [](const std::string& v) { return v.find(chosenFamily) != std::string::npos; }, 1))
        << "the family chosen did not reach the column's font view";
    std::optional<Frame> size = published_views::scrollToPart(*client, views, "Font", "sizeClicked:", "18");
    ASSERT_TRUE(size) << "no size 18 in the font panel";
    EXPECT_TRUE(andSeeIt([&] { published_views::clickIn(*client, *size); }, page))
        << "the size chosen did not change the table on the page";
    EXPECT_TRUE(findPanel()) << "the inspector went away";
    shoot("QUIVERA_COLUMN_FONT_CHOSEN_SHOT", "column-font-chosen.png", false);

    control("s");
    // A busy program may still be writing: the package is read until it holds the table.
    Ref<ZNRDocument> saved;
    std::string error;
    auto readSaved = [&] {
        saved = make<ZNRDocument>();
        error.clear();
        return ZNRDocumentPackage::read(saved.get(), document.string(), &error) &&
               saved->pageAtIndex(0)->userLayers().front()->numberOfGraphics() > 0;
    };
    xvfb::waitFor(readSaved, 10);
    ASSERT_TRUE(error.empty()) << error;
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    ASSERT_EQ(layer->numberOfGraphics(), 1u);
    auto* table = dynamicCast<ZNRTable>(layer->graphicAtIndex(0));
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(table->rowSpacing(), 6) << "typed and Tab";
    EXPECT_FLOAT_EQ(table->alternativeRowSpacing(), 5) << "typed and Return";
    EXPECT_EQ(table->numberOfColumns(), 4u) << "Add Column";
    ZNRTableColumn* first = table->columnAtIndex(0);
    EXPECT_EQ(first->headerTextAlignment(), 2) << "header centred";
    EXPECT_EQ(first->dataCellTextAlignmentOfType(ZNRTableColumnDataCellTypeEnd), 1) << "end cells to the right";
    EXPECT_NE(first->dataCellTextAlignmentOfType(ZNRTableColumnDataCellTypePrimary), 1);
    EXPECT_TRUE(first->autoSize()) << "the first switch, by Shift-Tab and Space";
    EXPECT_FALSE(first->repeatSameValue()) << "the second switch, by Tab and Space";
    Ref<Array> endColours = first->dataCellTextColorsOfType(ZNRTableColumnDataCellTypeEnd);
    ASSERT_TRUE(endColours && endColours->count() == 1);
    auto* endColour = dynamicCast<Color>(endColours->objectAtIndex(0));
    ASSERT_NE(endColour, nullptr);
    EXPECT_EQ(std::make_tuple(endColour->redComponent(), endColour->greenComponent(), endColour->blueComponent()),
              std::make_tuple(1.0, 0.0, 0.0))
        << "the red swatch, through the well reached by Tab";
    Ref<MutableSet> endFonts = make<MutableSet>();
    first->gatherDataCellOfTypeFontsInto(ZNRTableColumnDataCellTypeEnd, endFonts.get());
    ASSERT_EQ(endFonts->count(), 1u);
    auto* endFont = dynamicCast<Font>(endFonts->items().front().get());
    ASSERT_NE(endFont, nullptr);
    EXPECT_EQ(endFont->pointSize(), 18) << "the size chosen in the font panel";
    EXPECT_EQ(endFont->familyName(), chosenFamily) << "the family chosen in the font panel";
    Ref<MutableSet> primaryFonts = make<MutableSet>();
    first->gatherDataCellOfTypeFontsInto(ZNRTableColumnDataCellTypePrimary, primaryFonts.get());
    for (const Ref<Object>& font : *primaryFonts)
        EXPECT_EQ(dynamicCast<Font>(font.get())->pointSize(), 12) << "only the end cells shown in the pane";
    EXPECT_EQ(first->numberOfStyles(), 1u) << "a background fill";
    EXPECT_EQ(table->columnAtIndex(1)->numberOfStyles(), 0u) << "on the selected column only";
    EXPECT_TRUE(program.quitWithoutSaving(*client).has_value()) << "the program did not quit";
}

} // namespace
