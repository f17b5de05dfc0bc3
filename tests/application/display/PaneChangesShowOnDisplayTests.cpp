// What the page and grid panes change shows on the page at once, in the real
// program on a private X server: a top margin typed into the page pane moves
// the dashed margin line, Show Grid draws the grid in the colour the document
// was saved with, and rows typed into the grid pane redraw its cells, each
// with no other input to the document window (no click on the page, no
// scroll, no zoom). Saving keeps the grid's colour. A table whose header
// style is red shows a red header on the page, though no merge runs. With
// QUIVERA_PANE_CHANGES_SHOT set, the screen after the changes is saved there.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "ScreenReading.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A page whose grid (one region of 6 x 4 cells of 24 points) is red, the
// grid hidden, and a table whose header style is red.
bool writePaneChangesDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ZNRPage* page = document->pageAtIndex(0);
    ns::Ref<ZNRGridRegionGraphic> region = ZNRGridRegionGraphic::graphicWithRegion({72, 450}, {24, 24}, 6, 4);
    ZNRGridManager* grid = ZNRPageCurrentGridManager(page);
    grid->addGridRegion(region->gridRegion(), false);
    page->gridLayer()->addGraphic(region.get());
    grid->setGridColour(ns::Color::colorWithCalibratedRed(1, 0, 0, 1).get());
    ns::Ref<ZNRTable> table = ZNRTable::tableWithColumns(2);
    table->setBounds(ns::Rect{{300, 560}, {200, 120}});
    table->setHeaderStyle(
        ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(1, 0, 0, 1).get()).get());
    page->addGraphic(table.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// Reddish pixels (the grid's thin lines, the table's header) inside `area`.
int paneChangesRedPixels(xvfb::Client& client, const Frame& area) {
    const Picture picture = client.picture(area.x, area.y, area.width, area.height);
    int count = 0;
    for (std::uint32_t p : picture.pixels) {
        const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
        if (r > 200 && r - g > 60 && r - b > 60) ++count;
    }
    return count;
}

// A number that changes when the grey of the dashed margin line moves inside `area`.
std::uint64_t paneChangesGreyPlaces(xvfb::Client& client, const Frame& area) {
    const Picture picture = client.picture(area.x, area.y, area.width, area.height);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t p = picture.pixels[i];
        const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
        if (r == g && g == b && r > 0x90 && r < 0xF0) sum = sum * 31 + i;
    }
    return sum;
}

void paneChangesType(xvfb::Client& client, const std::string& text) {
    for (char c : text) client.tap(c == ' ' ? std::string("space") : std::string(1, c));
}

TEST(PaneChangesOnTheDisplay, MarginsGridAndItsRowsShowAtOnceAndTheGridColourAndTableHeaderAreKept) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-pane-changes-", "Changes.qvdoc", writePaneChangesDocument));
    xvfb::Client& client = *run.client;
    std::optional<Frame>&window = run.window, &panel = run.panel;
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look(); }, 60)) << "no document window appeared";
    run.settle(1.5);
    // The page left of where the panel will show.
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && panel.has_value(); }, 20))
        << "Window > Inspector showed no panel";
    run.settle();
    auto page = [&] {
        run.look();
        Frame area = *window;
        if (panel && panel->x > area.x && panel->x < area.x + area.width) area.width = panel->x - area.x;
        area.y += 60, area.height -= 60; // below the title and the toolbar
        return area;
    };
    EXPECT_GT(paneChangesRedPixels(client, page()), 200) << "the table's red header is not drawn on the page";
    const int redBefore = paneChangesRedPixels(client, page());
    const published_views::Views& views = run.program.views();
    // Page pane: the top margin, 100 pt, committed with Tab.
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Page")) << "no Page pane among the panel's buttons";
    run.look();
    const std::uint64_t greyBefore = paneChangesGreyPlaces(client, page());
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "setTopMargin:")) << "the Page pane has no top margin";
    client.tapWith("Control_L", "a");
    paneChangesType(client, "100 pt");
    client.tap("Tab");
    EXPECT_TRUE(xvfb::waitFor([&] { return paneChangesGreyPlaces(client, page()) != greyBefore; }, 10))
        << "the dashed margin line did not move with the typed margin";

    // Grid pane: Show Grid draws the red grid the document was saved with.
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Grid")) << "no Grid pane among the panel's buttons";
    run.look();
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "Show Grid")) << "the Grid pane has no Show Grid switch";
    int redWithGrid = redBefore;
    EXPECT_TRUE(xvfb::waitFor([&] { return (redWithGrid = paneChangesRedPixels(client, page())) > redBefore + 100; }, 10))
        << "Show Grid drew no red grid (red pixels " << redBefore << " then " << redWithGrid << ")";

    // Its rows: a double click on the region's row selects it, a second edits
    // the X cell; Tab walks on to Rows, where 2 rows replace 4, and the page
    // shows the change with no other input.
    std::optional<Frame> regions = inspector_panes::paneControl(views, "QVPanelTableView");
    std::optional<Frame> xColumn = inspector_panes::panePart(views, "NSTableHeaderView", "X");
    ASSERT_TRUE(regions && xColumn) << "the Grid pane shows no table of regions";
    // Its first row, 19 pixels high: left of the X column, then in it.
    const Frame firstRow{regions->x, regions->y, xColumn->x - regions->x, 19};
    const Frame firstRowX{xColumn->x, regions->y, xColumn->width, 19};
    published_views::clickIn(client, firstRow);
    client.click();
    run.settle();
    published_views::clickIn(client, firstRowX);
    client.click();
    run.settle();
    for (int column = 0; column < 6; ++column) {
        client.tap("Tab");
        run.settle(0.3);
    }
    client.tapWith("Control_L", "a");
    paneChangesType(client, "2");
    const std::uint64_t fourRows = pictureFingerprint(client, page());
    client.tap("Return");
    EXPECT_TRUE(xvfb::waitFor([&] { return pictureFingerprint(client, page()) != fourRows; }, 10))
        << "the grid's cells were not redrawn with its rows";
    client.tap("Escape");
    run.settle();
    const char* shot = std::getenv("QUIVERA_PANE_CHANGES_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (run.home / "pane-changes.png").string(), &run.error)) << run.error;

    // Saved, the grid keeps its colour.
    client.tapWith("Control_L", "s");
    ns::Ref<ZNRDocument> saved;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            saved = ns::make<ZNRDocument>();
            std::string error;
            return ZNRDocumentPackage::read(saved.get(), run.document.string(), &error) &&
                   saved->pageAtIndex(0)->topMargin() == 100;
        },
        20))
        << "the document was not saved with its new margin";
    ns::Color* colour = ZNRPageCurrentGridManager(saved->pageAtIndex(0))->gridColour();
    ASSERT_NE(colour, nullptr);
    EXPECT_TRUE(colour->isEqual(ns::Color::colorWithCalibratedRed(1, 0, 0, 1).get())) << "the grid is no longer red";
    EXPECT_TRUE(saved->gridVisible());

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
