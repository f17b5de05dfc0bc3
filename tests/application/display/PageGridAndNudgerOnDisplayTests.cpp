// The page and grid panes and the printing-offset nudger in the real program
// on a private X server, used as a person does. Window > Inspector shows the
// page pane, whose Next button and typed page number move through the pages
// and whose margin field takes a new margin; the grid pane's switch shows
// the grid, a double click selects a region on the grid layer, a second
// double click edits its rows, Tab goes on to the columns and Return
// commits. Tools > Printing Offset...
// opens the nudger, whose arrows and typed value move the offset and whose
// Escape gives up a field's typing.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGridRegion.h"
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t pageGridBlue = 0x3366CC;

// Three pages; the first holds a blue rectangle and a grid of three regions.
bool writeGridDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->addPage();
    document->addPage();
    document->setSelectedPage(document->pageAtIndex(0));
    ZNRPage* page = document->pageAtIndex(0);
    ns::Ref<ZNRRectangle> shape = ns::make<ZNRRectangle>();
    shape->setBounds(ns::Rect{{300, 300}, {160, 100}});
    shape->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    page->addGraphic(shape.get());
    for (float x : {72.0f, 200.0f, 328.0f})
        page->gridLayer()->addGraphic(ZNRGridRegionGraphic::graphicWithRegion({x, 500}, {12, 12}, 6, 4).get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

void pageGridType(xvfb::Client& client, const std::string& text) {
    for (char c : text) {
        if (c == ' ') client.tap("space");
        else if (c == '-') client.tap("minus");
        else client.tap(std::string(1, c));
    }
}

void pageGridSettle() { xvfb::waitFor([] { return false; }, 0.6); }

// What the program published last, for a failure to show what it found.
std::string pageGridPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PageAndGridPanesOnTheDisplay, PagesAndGridRegionsAreEditedByMouseAndKeyboard) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-page-grid-", "Grid.qvdoc", writeGridDocument));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    const std::optional<Frame> page = views.waitForControl("Grid.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(page && xvfb::waitFor([&] { return !xvfb::colourBoxes(client, *page, pageGridBlue).empty(); }, 60))
        << "no document window with the blue rectangle appeared";
    auto clickTwice = [&](const Frame& frame) {
        published_views::clickIn(client, frame);
        client.click();
    };
    auto panel = [&] { return inspector_panes::publishedPanel(views)->window.frame; };
    auto shoot = [&](const char* variable, const std::string& name, const Frame& frame) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, frame.x, frame.y, frame.width, frame.height, &run.error)) << run.error;
    };
    // The value the pane's control `name` shows once `wanted` accepts it, within 10 seconds.
    auto paneValue = [&](const std::string& name, const std::function<bool(const std::string&)>& wanted) {
        return views.waitUntil([&](const std::vector<published_views::Window>&) {
            std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(views);
            if (!shown) return false;
            for (const published_views::Control& c : shown->window.controls)
                if (c.isNamed(name)) return wanted(c.value);
            return false;
        }, 10);
    };
    auto paneValueNow = [&](const std::string& name) {
        std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(views);
        if (shown)
            for (const published_views::Control& c : shown->window.controls)
                if (c.isNamed(name)) return c.value;
        return std::string();
    };

    client.moveTo(published_views::middle(*page).first, published_views::middle(*page).second);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Page")) << "no Page pane among the panel's buttons";
    shoot("QUIVERA_PAGE_PANE_SHOT", "page-pane.png", panel());

    // Next, then "3" typed into the page field with Return; a top margin typed and Tab.
    const std::string firstPage = paneValueNow("selectPageNumber:");
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "Next")) << "the Page pane has no Next button";
    ASSERT_TRUE(paneValue("selectPageNumber:", [&](const std::string& v) { return v != firstPage; }))
        << "Next did not move on from page " << firstPage;
    const std::string secondPage = paneValueNow("selectPageNumber:");
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "selectPageNumber:")) << "the Page pane has no page field";
    client.tapWith("Control_L", "a");
    pageGridType(client, "3");
    client.tap("Return");
    ASSERT_TRUE(paneValue("selectPageNumber:", [&](const std::string& v) { return v != secondPage && v != firstPage; }))
        << "the typed page number did not go to the third page";
    const std::string margin = paneValueNow("setTopMargin:");
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "setTopMargin:")) << "the Page pane has no top margin";
    client.tapWith("Control_L", "a");
    pageGridType(client, "50 pt");
    client.tap("Tab");
    ASSERT_TRUE(paneValue("setTopMargin:", [&](const std::string& v) { return v != margin; }))
        << "Tab did not commit the top margin";
    // Back to the first page with the First button, where the grid lies.
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "First")) << "the Page pane has no First button";
    ASSERT_TRUE(paneValue("selectPageNumber:", [&](const std::string& v) { return v == firstPage; }))
        << "First did not go back to the first page";

    // The grid pane: a double click on the second row selects the grid layer and its region.
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Grid")) << "no Grid pane among the panel's buttons";
    // Show Grid, so the regions are drawn on the page.
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "Show Grid")) << "the Grid pane has no Show Grid switch";
    ASSERT_TRUE(paneValue("Show Grid", [](const std::string& v) { return v == "1"; })) << "Show Grid did not turn on";
    std::optional<published_views::Control> regionTable;
    std::optional<Frame> xColumn = inspector_panes::panePart(views, "NSTableHeaderView", "X");
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(views);
        if (shown)
            for (const published_views::Control& c : shown->window.controls)
                if (c.className == "QVPanelTableView" && c.parts.size() == 3) return (regionTable = c).has_value();
        return false;
    }) && xColumn) << "the Grid pane shows no table of three regions\n" << pageGridPublished(views);
    // The second row, left of the X column, then its X cell.
    const published_views::Part second = regionTable->parts[1];
    const Frame secondRow{second.frame.x, second.frame.y, xColumn->x - second.frame.x, second.frame.height};
    const Frame secondRowX{xColumn->x, second.frame.y, xColumn->width, second.frame.height};
    clickTwice(secondRow);
    ASSERT_TRUE(paneValue("QVPanelTableView", [&](const std::string& v) { return v == second.name; }))
        << "the double click did not select the second region";
    shoot("QUIVERA_GRID_PANE_SHOT", "grid-pane.png", panel());
    // The pane beside the page whose region is selected: the whole screen.
    shoot("QUIVERA_GRID_BESIDE_PAGE_SHOT", "grid-beside-page.png", Frame{0, 0, 1280, 800});
    // The text being edited in the table: the field editor over a cell.
    auto cellEditor = [&]() -> std::optional<published_views::Control> {
        std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(views);
        if (shown)
            for (const published_views::Control& c : shown->window.controls)
                if (c.className == "NSTextView" && c.depth > regionTable->depth) return c;
        return std::nullopt;
    };
    // A second double click edits its X cell; Tab walks on to Rows, which lies
    // beyond the pane's width and scrolls into view: 9 rows, Tab, 7 columns,
    // Return commits.
    clickTwice(secondRowX);
    // The column whose heading lies over the editor, once one does.
    auto editedColumn = [&]() -> std::string {
        std::optional<published_views::Control> editor = cellEditor();
        std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(views);
        if (!editor || !shown) return "";
        const int middle = published_views::middle(editor->frame).first;
        for (const published_views::Control& c : shown->window.controls)
            if (c.className == "NSTableHeaderView")
                for (const published_views::Part& heading : c.parts)
                    if (heading.frame.width > 0 && middle >= heading.frame.x && middle < heading.frame.x + heading.frame.width)
                        return heading.name;
        return "";
    };
    auto editingReaches = [&](const std::string& column) {
        return views.waitUntil([&](const std::vector<published_views::Window>&) { return editedColumn() == column; });
    };
    ASSERT_TRUE(editingReaches("X")) << "the second double click did not edit the X cell\n" << pageGridPublished(views);
    for (const char* column : {"Y", "Width", "Height", "Cell W", "Cell H", "Rows"}) {
        client.tap("Tab");
        ASSERT_TRUE(editingReaches(column)) << "Tab did not move the editing on to " << column << "\n"
                                            << pageGridPublished(views);
    }
    shoot("QUIVERA_GRID_SCROLLED_SHOT", "grid-scrolled.png", panel());
    client.tapWith("Control_L", "a");
    pageGridType(client, "9");
    client.tap("Tab");
    ASSERT_TRUE(editingReaches("Cols")) << "Tab did not go on to the Cols column\n" << pageGridPublished(views);
    const int colsRow = cellEditor() ? cellEditor()->frame.y : -1;
    client.tapWith("Control_L", "a");
    pageGridType(client, "7");
    // Return commits and goes on down the column; Escape ends the editing there.
    client.tap("Return");
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        std::optional<published_views::Control> editor = cellEditor();
        return editor && editor->frame.y > colsRow;
    })) << "Return did not commit and go on to the next row";
    client.tap("Escape");
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) { return !cellEditor(); }))
        << "Escape did not end the editing";
    shoot("QUIVERA_GRID_EDITED_SHOT", "grid-edited.png", panel());

    // Saved once the file holds the typed margin (the save may take a while).
    client.tapWith("Control_L", "s");
    ns::Ref<ZNRDocument> saved;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            saved = ns::make<ZNRDocument>();
            return ZNRDocumentPackage::read(saved.get(), run.document.string(), &run.error) &&
                   saved->pages().size() == 3 && saved->pageAtIndex(2)->topMargin() == 50;
        },
        20))
        << "the margin typed on the third page was not saved";
    ASSERT_EQ(saved->pages().size(), 3u) << run.error;
    std::vector<ns::Ref<ZNRGraphic>> regions = saved->pageAtIndex(0)->gridLayer()->graphics();
    ASSERT_EQ(regions.size(), 3u);
    ZNRGridRegion* region = regions[1]->gridRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->cellCountVertical(), 9u);
    EXPECT_EQ(region->cellCountHorizontal(), 7u);
    EXPECT_TRUE(saved->gridVisible()) << "Show Grid";

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

// The small windows that opened since `before` (menus and the nudger).
std::vector<Frame> pageGridNewWindows(xvfb::Client& client, const std::vector<Frame>& before) {
    std::vector<Frame> opened;
    for (const Frame& f : client.viewableWindows()) {
        bool old = false;
        for (const Frame& b : before)
            old = old || (b.x == f.x && b.y == f.y && b.width == f.width && b.height == f.height);
        if (!old && f.width < 500) opened.push_back(f);
    }
    return opened;
}

// Every file under `folder` that holds `text`.
bool pageGridFileHolds(const fs::path& folder, const std::string& text, std::string* found) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::stringstream contents;
        contents << in.rdbuf();
        if (contents.str().find(text) != std::string::npos) {
            *found = contents.str();
            return true;
        }
    }
    return false;
}

TEST(NudgerOnTheDisplay, ToolsPrintingOffsetOpensThePanelWhoseArrowsAndFieldsMoveTheOffset) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-nudger-", "Grid.qvdoc", writeGridDocument));
    xvfb::Client& client = *run.client;
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look(); }, 60)) << "no document window appeared";
    pageGridSettle();
    std::vector<Frame> before = client.viewableWindows();

    // F10 opens the first menu; Left wraps round to Help, then Window and Tools
    // (the Debug menu goes at launch unless a default keeps it).
    client.moveTo(1275, 795);
    std::vector<Frame> menus;
    for (int attempt = 0; attempt < 3 && menus.empty(); ++attempt) {
        client.tap("F10");
        xvfb::waitFor([&] { return !(menus = pageGridNewWindows(client, before)).empty(); }, 5);
    }
    ASSERT_EQ(menus.size(), 1u) << "F10 opened no menu";
    for (int i = 0; i < 3; ++i) {
        const int lastX = menus[0].x;
        client.tap("Left");
        // The next menu once it has opened where its title is.
        xvfb::waitFor([&] {
            menus = pageGridNewWindows(client, before);
            return menus.size() == 1 && menus[0].x != lastX;
        }, 5);
        pageGridSettle();
    }
    menus = pageGridNewWindows(client, before);
    std::string shotError;
    client.saveScreenshot(std::getenv("QUIVERA_TOOLS_MENU_SHOT") ? std::getenv("QUIVERA_TOOLS_MENU_SHOT")
                                                                 : (run.home / "tools-menu.png").string(),
                          &shotError);
    ASSERT_EQ(menus.size(), 1u) << "the Tools menu did not open";
    client.moveTo(menus[0].x + menus[0].width / 2, menus[0].y + 4 + 10);
    pageGridSettle();
    client.click();
    std::optional<Frame> nudger;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            for (const Frame& f : pageGridNewWindows(client, before))
                if (f.width >= 280 && f.width < 400) nudger = f;
            return nudger.has_value();
        },
        20))
        << "Tools > Printing Offset... opened no panel";
    pageGridSettle();
    const Frame n = *nudger;
    // The panel's arrows and fields by their actions.
    const published_views::Views& views = run.program.views();
    auto clickNudger = [&](const char* action) {
        std::optional<Frame> control = views.waitForControl("", action);
        if (control) published_views::clickIn(client, *control);
        return control.has_value();
    };
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(clickNudger("nudgeUp:")) << "the panel has no Up arrow";
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(clickNudger("nudgeLeft:")) << "the panel has no Left arrow";
    pageGridSettle();
    std::string error;
    EXPECT_TRUE(client.saveScreenshot(std::getenv("QUIVERA_NUDGER_SHOT") ? std::getenv("QUIVERA_NUDGER_SHOT")
                                                                          : (run.home / "nudger.png").string(),
                                      n.x, n.y, n.width, n.height, &error))
        << error;

    // Typing into the vertical field and giving it up with Escape keeps the offset;
    // the horizontal field takes a typed value with Return.
    ASSERT_TRUE(clickNudger("setPrintingOffsetFromV:")) << "the panel has no vertical offset field";
    pageGridSettle();
    client.tapWith("Control_L", "a");
    pageGridType(client, "99");
    client.tap("Escape");
    pageGridSettle();
    ASSERT_TRUE(clickNudger("setPrintingOffsetFromH:")) << "the panel has no horizontal offset field";
    pageGridSettle();
    client.tapWith("Control_L", "a");
    pageGridType(client, "10 pt");
    client.tap("Return");
    pageGridSettle();

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    std::string defaults;
    ASSERT_TRUE(pageGridFileHolds(run.home, "QVKPrintingOffset", &defaults)) << "the offset was not kept";
    EXPECT_NE(defaults.find("{10, 4}"), std::string::npos) << defaults;
    fs::remove_all(run.home);
}

} // namespace
