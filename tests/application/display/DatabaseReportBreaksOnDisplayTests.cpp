// A report group of a database model on disk given a break and a total in
// the real program on a private X server, as a person makes them: the model
// folder (its SQLite file beside it) dropped from a file manager, the Movie
// entity clicked in the model inspector that comes forward, its group
// dragged onto the page into a table, Window > Merge Tokens, the studio's
// name (a flattened attribute, read through a join) dragged from the palette
// onto the inspector's Breaks tab and the fee onto its Totals tab, the title
// onto its Sorting tab, the table given a row of its own at each break in
// the Table pane, and File > Merge Print... printing the movies by studio.
// Then the studio's fee total, taken from the palette's Report Group Tokens
// page, dropped into the fee column's break row (found by name on the
// page), prints each studio's total under its movies, and again after the
// document is saved, closed and opened through File > Open....
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"
#include "ScreenReading.h"
#include "tools/published_views.h"
#include "tools/sqlite_fixture.h"
#include "tools/xdnd_source.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr int breaksScreenWidth = 1280, breaksScreenHeight = 1024;

// A press, a drag in steps and a release, as a hand moves the mouse.
void breaksDrag(xvfb::Client& client, std::pair<int, int> from, std::pair<int, int> to) {
    client.moveTo(from.first, from.second);
    pauseFor(100);
    client.press(1);
    pauseFor(100);
    for (int step = 1; step <= 12; ++step) {
        client.moveTo(from.first + (to.first - from.first) * step / 12,
                      from.second + (to.second - from.second) * step / 12);
        pauseFor(40);
    }
    pauseFor(300);
    client.release(1);
}

// The file `name` anywhere under `folder` once it is written whole.
std::optional<fs::path> pdfNamed(const fs::path& folder, const std::string& name) {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->path().filename() == name && fs::file_size(it->path(), error) > 0 && !error) return it->path();
    return std::nullopt;
}

// Whether the PDF's first page shows the movies by studio, each once, a
// studio's name read through the join, and under each studio the row that
// closes it with its fee total; the movie of no studio stands apart.
::testing::AssertionResult printsStudiosWithTheirTotals(const fs::path& pdf) {
    pauseFor(1000);
    std::string printed;
    for (const auto& line : testsupport::pdfPageLines(pdf.string(), 1)) printed += line + "\n";
    std::size_t after = 0;
    for (const char* rows : {"\n3 Night Train to Lisbon 3.5 2 Arcade Films\n4 Paper Moons 2 Arcade Films\n3.5\n",
                             "\n1 The Quiet Harbour 2.99 1 Lumen Pictures\n2 Ångström Days 4.25 1 Lumen Pictures\n7.24\n"}) {
        const std::size_t at = printed.find(rows, after);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << "missing or out of order:" << rows << "in\n" << printed;
        if (printed.find(rows, at + 1) != std::string::npos)
            return ::testing::AssertionFailure() << "printed twice:" << rows << "in\n" << printed;
        after = at + 1;
    }
    if (printed.find("\n5 Silent Reel 1.5\n1.5\n") == std::string::npos)
        return ::testing::AssertionFailure() << "the movie of no studio has no total of its own in\n" << printed;
    return ::testing::AssertionSuccess();
}

// Types `path` key by key, as a person types it.
void typePath(xvfb::Client& client, const std::string& path) {
    for (char c : path) {
        switch (c) {
        case '/': client.tap("slash"); break;
        case '-': client.tap("minus"); break;
        case '.': client.tap("period"); break;
        case '_': client.tapWith("Shift_L", "underscore"); break;
        default: client.tap(std::string(1, c)); break;
        }
    }
}

// Shows the Merge Tokens palette's page whose button is named `page`.
bool chooseTokenPage(xvfb::Client& client, const published_views::Views& views, const std::string& page) {
    std::optional<Frame> button = views.waitForPart("Merge Tokens", "chooseMergeTokenSource:", page);
    if (!button) return false;
    published_views::clickIn(client, *button);
    return views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> pages = views.control("Merge Tokens", "chooseMergeTokenSource:");
        return pages && pages->value == page;
    });
}

} // namespace

TEST(DatabaseReportBreaksOnTheDisplay, AStudioBreakAndAFeeTotalAreDraggedFromThePaletteOntoTheModelInspector) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(breaksScreenWidth, breaksScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome("quivera-database-breaks-");
    fs::remove_all(home);
    const fs::path model = home / "Dropped" / "Rentals.eomodeld";
    ASSERT_TRUE(sqlite_fixture::copyRentalsModel(model, &error)) << error;
    ASSERT_TRUE(writeOnePageDocument(home / "Report.qvdoc"));
    const char* shots = std::getenv("QUIVERA_DATABASE_BREAKS_SHOTS");
    const fs::path shotFolder = shots ? fs::path(shots) : home;
    auto shoot = [&](const char* name) {
        EXPECT_TRUE(client.saveScreenshot((shotFolder / name).string(), &error)) << error;
    };
    auto titled = [&](const char* wanted) {
        return windowTitled(client, [&](const std::string& title) { return title == wanted; });
    };

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({(home / "Report.qvdoc").string()})));
    const published_views::Views& views = program.views();
    std::optional<Frame> document = waitForDocumentWindow(client);
    ASSERT_TRUE(document) << "no document window appeared";
    ASSERT_TRUE(waitFor([&] { return menuBarTitles(client, breaksScreenWidth).size() >= 4; }, 30)) << "no menu bar";
    pauseFor(1000);

    // The model dropped by another program on the page.
    const int pageX = document->x + document->width / 2, pageY = document->y + 200;
    ASSERT_TRUE(xdnd::dropAt(server.name(), pageX, pageY, {{"text/uri-list", xdnd::fileURI(model.string()) + "\r\n"}},
                             &error))
        << error;
    std::optional<Frame> panel;
    ASSERT_TRUE(waitFor([&] { return (panel = titled("EO Model Inspector")).has_value(); }, 30))
        << "the dropped model brought no model inspector forward";
    pauseFor(1200);
    ASSERT_TRUE(panel = titled("EO Model Inspector"));

    // Movie, the fifth entity of the browser: the master group.
    const Frame groupList{panel->x + 4, panel->y + 206, 270, 60};
    const std::uint64_t emptyList = pictureFingerprint(client, groupList);
    client.moveTo(panel->x + 20, panel->y + 92 + 17 * 4);
    client.click();
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, groupList) != emptyList; }, 10)) << "no master group";
    std::vector<xvfb::ColourBox> groupRows;
    ASSERT_TRUE(waitFor(
        [&] {
            panel = titled("EO Model Inspector");
            if (!panel) return false;
            groupRows = xvfb::colourBoxes(client, Frame{panel->x, panel->y + 190, panel->width, 150}, 0xB5D5FF, 8);
            return !groupRows.empty();
        },
        10))
        << "the master group's row is not selected in the list";
    pauseFor(600);

    // The group dragged onto the page makes a table of all its columns.
    breaksDrag(client, {groupRows.front().left + 12, (groupRows.front().top + groupRows.front().bottom) / 2},
               {pageX, document->y + 300});
    ASSERT_TRUE(waitFor([&] { return titled("Choose Attributes").has_value(); }, 20)) << "no chooser of columns";
    pauseFor(800);
    client.tap("Return");
    ASSERT_TRUE(waitFor([&] { return !titled("Choose Attributes").has_value(); }, 20)) << "Return left the chooser open";
    pauseFor(1500);
    shoot("breaks-1-table.png");

    // Window > Merge Tokens: Command-2, typed with Control.
    client.moveTo(document->x + 300, document->y + 600);
    client.tapWith("Control_L", "2");
    ASSERT_TRUE(views.waitForWindow("Merge Tokens")) << "Window > Merge Tokens showed no palette";
    pauseFor(1000);
    shoot("breaks-2-palette.png");

    // The model inspector's pane again, its Breaks tab.
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "EO Model Inspector"))
        << "no model inspector among the panel's panes";
    pauseFor(1500);
    shoot("breaks-3-model.png");

    // A token dragged from the palette onto a tab of the group's editor.
    auto dropTokenOnTab = [&](const char* token, const char* tab) {
        std::optional<Frame> tabPart = views.waitForPart("EO Model Inspector", "KLTTabViewer", tab);
        if (!tabPart) return ::testing::AssertionFailure() << "no " << tab << " tab";
        published_views::clickIn(client, *tabPart);
        pauseFor(800);
        // The tab's list, which the taken token's row changes.
        std::optional<Frame> tabs = views.waitForControl("EO Model Inspector", "KLTTabViewer");
        if (!tabs) return ::testing::AssertionFailure() << "no tabs";
        const Frame list{tabs->x + 8, tabPart->y + tabPart->height + 8, tabs->width - 40, 100};
        const std::uint64_t before = pictureFingerprint(client, list);
        std::optional<Frame> row = views.waitForPart("Merge Tokens", "QVMergeTokenMatrix", token);
        if (!row) return ::testing::AssertionFailure() << "no " << token << " token in the palette";
        breaksDrag(client, {row->x + 60, row->y + row->height / 2},
                   {tabPart->x + 20, tabPart->y + tabPart->height + 40});
        if (!waitFor([&] { return pictureFingerprint(client, list) != before; }, 10))
            return ::testing::AssertionFailure() << "the " << tab << " tab did not take " << token;
        pauseFor(600);
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(dropTokenOnTab("Studio Name", "Breaks"));
    shoot("breaks-4-break.png");
    ASSERT_TRUE(dropTokenOnTab("Rental Fee", "Totals"));
    shoot("breaks-5-total.png");
    auto listed = [&](const char* part) {
        return views.waitUntil([&](const std::vector<published_views::Window>& windows) {
            for (const auto& window : windows)
                for (const auto& control : window.controls)
                    if (control.part(part)) return true;
            return false;
        });
    };
    ASSERT_TRUE(listed("<<Rental Fee>>")) << "no fee total listed";

    // The movies sorted by title within each studio.
    ASSERT_TRUE(dropTokenOnTab("Title", "Sorting"));
    shoot("breaks-6-sorted.png");
    // The table's pane: a row of its own at each break.
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Table")) << "the Table button did not show the table's pane";
    std::optional<Frame> onBreak = views.waitForControl("", "Alternative row at each break");
    ASSERT_TRUE(onBreak) << "no switch for a row at each break";
    published_views::clickIn(client, *onBreak);
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> ticked = views.control("", "Alternative row at each break");
        return ticked && ticked->value == "1";
    })) << "the switch for a row at each break did not turn on";
    pauseFor(600);
    shoot("breaks-7-break-row.png");

    // The report group's tokens: the fee total of each studio.
    ASSERT_TRUE(chooseTokenPage(client, views, "Report Group Tokens")) << "no Report Group Tokens page";
    std::optional<Frame> totalsTab = views.waitForPart("Merge Tokens", "State", "Totals");
    ASSERT_TRUE(totalsTab) << "no Totals tab on the Report Group Tokens page";
    published_views::clickIn(client, *totalsTab);
    const char* const studioTotal = "Total per Studio Name: Rental Fee";
    std::optional<Frame> totalRow = views.waitForPart("Merge Tokens", "QVMergeTokenMatrix", studioTotal);
    ASSERT_TRUE(totalRow) << "the Totals tab lists no " << studioTotal;
    shoot("breaks-8-totals.png");

    // The fee column's break row shows where it goes, and takes the token.
    std::optional<Frame> breakCell = views.waitForPart("Report.qvdoc", "ZNRPageEditorView", "Rental Fee break row");
    ASSERT_TRUE(breakCell) << "the page names no break row under Rental Fee";
    const Frame cell{breakCell->x, breakCell->y, breakCell->width, breakCell->height};
    const std::uint64_t emptyBreakCell = pictureFingerprint(client, cell);
    breaksDrag(client, {totalRow->x + 60, totalRow->y + totalRow->height / 2},
               {breakCell->x + breakCell->width / 2, breakCell->y + breakCell->height / 2});
    ASSERT_TRUE(waitFor([&] { return pictureFingerprint(client, cell) != emptyBreakCell; }, 10))
        << "the break row did not take the total";
    pauseFor(600);
    shoot("breaks-9-break-total.png");

    // File > Merge Print... into a PDF: the movies by studio, each studio's
    // fee total on the row that closes it (Paper Moons has no fee).
    ASSERT_TRUE(chooseMergePrint(client, views, "merged")) << "File > Merge Print... did not ask for a name";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = pdfNamed(home, "merged.pdf")).has_value(); }, 60))
        << "Merge Print wrote no PDF";
    EXPECT_TRUE(printsStudiosWithTheirTotals(*pdf));

    // Saved, closed and opened again through File > Open..., it prints the same.
    std::error_code unread;
    const auto savedBefore = fs::last_write_time(home / "Report.qvdoc", unread);
    client.tapWith("Control_L", "s");
    ASSERT_TRUE(waitFor([&] { return fs::last_write_time(home / "Report.qvdoc", unread) != savedBefore; }, 20))
        << "Command-S did not save the report";
    pauseFor(500);
    client.tapWith("Control_L", "w");
    ASSERT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        return std::none_of(windows.begin(), windows.end(),
                            [](const published_views::Window& w) { return w.title == "Report.qvdoc"; });
    })) << "Command-W left the document open";
    ASSERT_TRUE(published_views::chooseMenuItem(client, views, {"File", "Open..."})) << "no File > Open...";
    std::optional<published_views::Window> openPanel = views.waitForKeyWindowHolding("Open");
    ASSERT_TRUE(openPanel) << "File > Open... showed no open panel";
    // The report's folder, typed into the panel's name field (its widest
    // text field), is where the panel goes; there the report is chosen.
    std::optional<published_views::Control> nameField;
    for (const published_views::Control& c : openPanel->controls)
        if (c.className == "NSTextField" && (!nameField || c.frame.width > nameField->frame.width)) nameField = c;
    ASSERT_TRUE(nameField) << "the open panel has no name field";
    published_views::clickIn(client, nameField->frame);
    pauseFor(300);
    typePath(client, home.string() + "/");
    client.tap("Return");
    std::optional<Frame> reportRow;
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            if (w.title == openPanel->title)
                for (const published_views::Control& c : w.controls)
                    if ((reportRow = c.part("Report.qvdoc"))) return true;
        return false;
    })) << "the open panel did not go to the report's folder";
    published_views::clickIn(client, *reportRow);
    shoot("breaks-10-open-panel.png");
    std::optional<Frame> openButton = views.waitForControl(openPanel->title, "Open");
    ASSERT_TRUE(openButton) << "the open panel has no Open button";
    published_views::clickIn(client, *openButton);
    ASSERT_TRUE(views.waitForKeyWindow("Report.qvdoc", 30)) << "File > Open... did not open the report";
    pauseFor(1000);
    shoot("breaks-11-reopened.png");
    ASSERT_TRUE(chooseMergePrint(client, views, "reopened")) << "File > Merge Print... did not ask for a name";
    ASSERT_TRUE(waitFor([&] { return (pdf = pdfNamed(home, "reopened.pdf")).has_value(); }, 60))
        << "Merge Print of the reopened report wrote no PDF";
    EXPECT_TRUE(printsStudiosWithTheirTotals(*pdf));
}
