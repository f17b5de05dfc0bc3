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
#include "ToolBoxOnDisplay.h"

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
#include <thread>
#include <tuple>

using namespace ns;

namespace {

std::string tableShotPath(const char* variable, const std::filesystem::path& home, const char* name) {
    const char* path = std::getenv(variable);
    return path ? path : (home / name).string();
}

struct TableInspectorsOnDisplay : ::testing::Test {
    xvfb::Server server;
    std::optional<xvfb::Client> client;
    std::filesystem::path home, document;
    Program program;
    std::optional<Frame> window, palette, panel;

    void SetUp() override {
        std::string error;
        if (!server.start(1280, 800, &error)) GTEST_SKIP() << "no X server: " << error;
        client.emplace(server.name());
        ASSERT_TRUE(client->connected());
        home = freshHome("quivera-table-panes-");
        document = home / "Table.qvdoc";
        Ref<ZNRDocument> empty = make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(empty.get(), document.string(), &error)) << error;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({document.string()})));
        ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(*client, window, palette));
    }
    void TearDown() override {
        if (!home.empty()) std::filesystem::remove_all(home);
    }
    void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }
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
        bool saved = panelOnly && panel ? client->saveScreenshot(tableShotPath(variable, home, name), panel->x, panel->y,
                                                                 panel->width, panel->height, &error)
                                        : client->saveScreenshot(tableShotPath(variable, home, name), &error);
        EXPECT_TRUE(saved) << error;
    }
    // Vertical runs of white as tall as a text field, down the panel at `xOffset`
    // below its button row: the tops of the fields found there.
    std::vector<int> fieldsAt(int xOffset) {
        std::vector<int> tops;
        xvfb::Client::Picture p = client->picture(panel->x, panel->y, panel->width, panel->height);
        const int x = panel->x + xOffset;
        int run = 0;
        for (int y = panel->y + 64; y < panel->y + panel->height; ++y) {
            if (p.at(x, y) == 0xFFFFFFu) {
                ++run;
                continue;
            }
            if (run >= 16 && run <= 24) tops.push_back(y - run);
            run = 0;
        }
        return tops;
    }
    // The pane whose panel title `titled` accepts, by its button, once it shows (`shown`).
    bool choosePane(const std::function<bool(const std::string&)>& titled, const std::function<bool()>& shown) {
        return findPanel() && inspector_panes::choosePaneTitled(*client, *panel, titled) &&
               xvfb::waitFor([&] { return findPanel() && shown(); }, 5);
    }
    // Runs `act` and waits until the panel's part of the screen shows it
    // (the machine may be slow to draw); false when nothing changed.
    bool andSeeIt(const std::function<void()>& act, std::optional<Frame> watched = std::nullopt) {
        findPanel();
        const Frame area = watched ? *watched : *panel;
        std::vector<std::uint32_t> before = client->picture(area.x, area.y, area.width, area.height).pixels;
        act();
        bool changed = xvfb::waitFor(
            [&] { return client->picture(area.x, area.y, area.width, area.height).pixels != before; }, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return changed;
    }
    void type(const std::string& text) {
        for (char c : text) {
            if (c == ' ') client->tap("space");
            else if (c == '.') client->tap("period");
            else client->tap(std::string(1, c));
        }
    }
    // The inspector panel: the window that is neither the document window,
    // the tool box nor one of the panels the test opened (`others`).
    bool findPanel() {
        panel.reset();
        for (const Frame& f : client->viewableWindows())
            if (f.width >= 250 && f.width < 500 && f.height >= 200 && f.width != 60 && !isOther(f)) panel = f;
        return panel.has_value();
    }
    std::vector<Frame> others;
    bool isOther(const Frame& f) const {
        for (const Frame& o : others)
            if (o.x == f.x && o.y == f.y && o.width == f.width && o.height == f.height) return true;
        return false;
    }
    // Runs `act` and waits for a window of `width` that was not there before.
    std::optional<Frame> newWindowAfter(const std::function<void()>& act, int width) {
        std::vector<Frame> before = client->viewableWindows();
        act();
        std::optional<Frame> found;
        xvfb::waitFor(
            [&] {
                for (const Frame& f : client->viewableWindows()) {
                    bool known = false;
                    for (const Frame& b : before)
                        known = known || (b.x == f.x && b.y == f.y && b.width == f.width && b.height == f.height);
                    if (!known && f.width == width) found = f;
                }
                return found.has_value();
            },
            10);
        if (found) others.push_back(*found);
        return found;
    }
    // Pixels of the keyboard focus ring's colour in `area`.
    int ringPixelsIn(const Frame& area) {
        xvfb::Client::Picture p = client->picture(area.x, area.y, area.width, area.height);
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
    // The table tool: a drag draws a table, which stays selected.
    const int row = graphicCellRow(ZNRTable::classObject());
    clickAt(palette->x + palette->width / 2, palette->y + row * 30 + 15);
    const int x0 = window->x + 140, y0 = window->y + 160, x1 = window->x + 440, y1 = window->y + 300;
    client->moveTo(x0, y0);
    client->press(1);
    for (int step = 1; step <= 10; ++step) client->moveTo(x0 + (x1 - x0) * step / 10, y0 + (y1 - y0) * step / 10);
    client->release(1);
    client->sync();
    settle();
    control("1");
    ASSERT_TRUE(xvfb::waitFor([&] { return findPanel(); }, 20)) << "Window > Inspector showed no panel";
    settle();

    // The table pane: five measure fields one above the other.
    // Past the numbers they show, so their text breaks no run.
    auto tablePane = [&] { return findPanel() && fieldsAt(240).size() >= 5; };
    ASSERT_TRUE(choosePane([](const std::string& title) { return title == "Table"; }, tablePane)) << "no table pane among the panel's buttons";
    settle();
    ASSERT_TRUE(xvfb::waitFor(tablePane, 10)) << "the table pane went away";
    std::vector<int> fields = fieldsAt(240);
    ASSERT_GE(fields.size(), 5u);
    // Row spacing typed and Tab; the alternative spacing typed and Return.
    clickAt(panel->x + 200, fields[2] + 10);
    control("a");
    type("6 pt");
    EXPECT_TRUE(andSeeIt([&] { client->tap("Tab"); })) << "Tab did not commit the row spacing";
    control("a");
    settle();
    type("5 pt");
    EXPECT_TRUE(andSeeIt([&] { client->tap("Return"); })) << "Return did not commit the alternative spacing";
    // Add Column stands below the fields at the pane's left; the table grows on the page.
    EXPECT_TRUE(andSeeIt([&] { clickAt(panel->x + 60, fields[4] + 22 + 20); }, window)) << "no column was added";
    shoot("QUIVERA_TABLE_PANE_SHOT", "table-pane.png");

    // A double-click on the table's first column on the page selects it and shows the column pane.
    client->moveTo(x0 + 20, y0 + 30);
    client->click();
    client->click();
    client->sync();
    settle();
    settle();
    // The column pane: its width field alone at the middle of the pane.
    auto columnPane = [&] { return findPanel() && fieldsAt(150).size() == 1 && fieldsAt(240).empty(); };
    ASSERT_TRUE(choosePane([](const std::string& title) { return title.find("Column") != std::string::npos; }, columnPane)) << "no column pane among the panel's buttons";
    settle();
    ASSERT_TRUE(xvfb::waitFor(columnPane, 10)) << "the column pane went away";
    // Read once: under load the pane can be redrawn between two looks.
    const auto widthFields = fieldsAt(150);
    ASSERT_FALSE(widthFields.empty()) << "the column pane went away";
    const int widthTop = widthFields.front();
    shoot("QUIVERA_COLUMN_PANE_SHOT", "column-pane.png");
    // The background pull-down below the two switches: Add Background Fill, chosen from the keyboard.
    EXPECT_TRUE(andSeeIt([&] { clickAt(panel->x + 120, widthTop + 22 + 70); })) << "the pull-down opened no menu";
    client->tap("Down");
    client->tap("Down");
    EXPECT_TRUE(andSeeIt([&] { client->tap("Return"); })) << "no background was added";

    // The Text tab, to the right of the Column tab above the width field.
    EXPECT_TRUE(andSeeIt([&] { clickAt(panel->x + 104, widthTop - 32); })) << "the Text tab did not open";
    shoot("QUIVERA_COLUMN_TEXT_SHOT", "column-text-pane.png");
    // Header alignment: Center, the second cell of the row beside the header colour well.
    const int headerRow = widthTop - 32 + 22 + 4 + 76 - 12;
    EXPECT_TRUE(andSeeIt([&] { clickAt(panel->x + 58 + 49 + 25, headerRow); })) << "Center was not chosen";
    // The data-cell kinds: a click on Breaks, then the Right arrow moves on to End.
    const int segmentsY = headerRow + 52 + 12;
    EXPECT_TRUE(andSeeIt([&] { clickAt(panel->x + 8 + 62 + 31, segmentsY); })) << "Breaks was not chosen";
    EXPECT_TRUE(andSeeIt([&] { client->tap("Right"); })) << "the Right arrow did not move to End";
    // Data alignment of the end cells: Right, the last cell of the data row.
    EXPECT_TRUE(andSeeIt([&] { clickAt(panel->x + 58 + 3 * 50 + 25, segmentsY + 12 + 75 - 12); }))
        << "Right was not chosen";
    shoot("QUIVERA_COLUMN_EDITED_SHOT", "column-edited.png");

    // By the keyboard alone: with the colour panel open, Tab goes on from the
    // kinds to the data font view and then to the data colour well, which
    // shows a ring; Space activates it, and a swatch picked in the panel
    // colours the end cells.
    const int pageTop = widthTop - 8;
    const Frame dataWell{panel->x + 4, pageTop + 190, 52, 34};
    std::optional<Frame> colourPanel = newWindowAfter(
        [&] {
            client->keyDown("Shift_L");
            control("c");
            client->keyUp("Shift_L");
            client->sync();
        },
        240);
    ASSERT_TRUE(colourPanel) << "Format > Show Colors opened no colour panel";
    settle();
    client->tap("Tab");
    client->tap("Tab");
    EXPECT_TRUE(xvfb::waitFor([&] { return ringPixelsIn(dataWell) > 20; }, 10))
        << "Tab did not bring the data colour well a focus ring";
    EXPECT_TRUE(andSeeIt([&] { client->tap("space"); }, dataWell)) << "Space did not activate the data colour well";
    shoot("QUIVERA_COLUMN_WELL_SHOT", "column-well.png");
    std::optional<std::pair<int, int>> red = middleOf(*colourPanel, 0xFF0000);
    ASSERT_TRUE(red) << "no red swatch in the colour panel";
    EXPECT_TRUE(andSeeIt([&] { clickAt(red->first, red->second); }, dataWell)) << "the red swatch did not reach the well";

    // The Column tab: from the width field Tab reaches the first switch and
    // then the second, Space checks it, Shift-Tab goes back and Space checks the first.
    EXPECT_TRUE(andSeeIt([&] { clickAt(panel->x + 44, widthTop - 32); })) << "the Column tab did not open";
    const Frame autoSizeSwitch{panel->x + 4, widthTop + 28, 40, 22}, hideSwitch{panel->x + 4, widthTop + 52, 40, 22};
    clickAt(panel->x + 120, widthTop + 10);
    settle();
    client->tap("Tab");
    EXPECT_TRUE(xvfb::waitFor([&] { return ringPixelsIn(autoSizeSwitch) > 10; }, 10))
        << "Tab from the width field did not reach the first switch";
    client->tap("Tab");
    EXPECT_TRUE(xvfb::waitFor([&] { return ringPixelsIn(hideSwitch) > 10 && ringPixelsIn(autoSizeSwitch) == 0; }, 10))
        << "Tab did not go on to the second switch";
    EXPECT_TRUE(andSeeIt([&] { client->tap("space"); }, hideSwitch)) << "Space did not check the second switch";
    shiftTab();
    EXPECT_TRUE(xvfb::waitFor([&] { return ringPixelsIn(autoSizeSwitch) > 10; }, 10)) << "Shift-Tab did not go back";
    EXPECT_TRUE(andSeeIt([&] { client->tap("space"); }, autoSizeSwitch)) << "Space did not check the first switch";
    shoot("QUIVERA_COLUMN_SWITCHES_SHOT", "column-switches.png");

    // The font panel: a click on the data font view opens it.
    EXPECT_TRUE(andSeeIt([&] { clickAt(panel->x + 104, widthTop - 32); })) << "the Text tab did not open again";
    std::optional<Frame> fontPanel =
        newWindowAfter([&] { clickAt(panel->x + 130, pageTop + 178); }, 320);
    ASSERT_TRUE(fontPanel) << "a click on the data font view opened no font panel";
    settle();
    shoot("QUIVERA_COLUMN_FONT_PANEL_SHOT", "column-font-panel.png", false);
    // Merely shown, the font panel leaves the keyboard where it was.
    std::optional<Frame> focused = client->focusedWindow();
    EXPECT_TRUE(focused && !isOther(*focused)) << "the font panel took the keyboard when it opened";
    // A family (the fourth in the list) and a size (18, the seventh) chosen
    // in the panel reach the font view that opened it, and the table.
    const Frame dataFontView{panel->x, pageTop + 140, panel->width, 50};
    const int familyRow = fontPanel->y + 74 + 9 + 3 * 18, sizeRow = fontPanel->y + 100 + 9 + 6 * 18;
    EXPECT_TRUE(andSeeIt([&] { clickAt(fontPanel->x + 60, familyRow); }, dataFontView))
        << "the family chosen did not reach the column's font view";
    EXPECT_TRUE(andSeeIt([&] { clickAt(fontPanel->x + 280, sizeRow); }, window))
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
    EXPECT_NE(endFont->familyName(), "Helvetica") << "the family chosen in the font panel";
    Ref<MutableSet> primaryFonts = make<MutableSet>();
    first->gatherDataCellOfTypeFontsInto(ZNRTableColumnDataCellTypePrimary, primaryFonts.get());
    for (const Ref<Object>& font : *primaryFonts)
        EXPECT_EQ(dynamicCast<Font>(font.get())->pointSize(), 12) << "only the end cells shown in the pane";
    EXPECT_EQ(first->numberOfStyles(), 1u) << "a background fill";
    EXPECT_EQ(table->columnAtIndex(1)->numberOfStyles(), 0u) << "on the selected column only";
    EXPECT_TRUE(program.quitWithoutSaving(*client).has_value()) << "the program did not quit";
}

} // namespace
