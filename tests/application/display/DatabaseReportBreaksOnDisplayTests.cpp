// A report group of a database model on disk given a break and a total in
// the real program on a private X server, as a person makes them: the model
// folder (its SQLite file beside it) dropped from a file manager, the Movie
// entity clicked in the model inspector that comes forward, its group
// dragged onto the page into a table, Window > Merge Tokens, the studio's
// name (a flattened attribute, read through a join) dragged from the palette
// onto the inspector's Breaks tab and the fee onto its Totals tab, the title
// onto its Sorting tab, the table given a row of its own at each break in
// the Table pane, and File > Merge Print... printing the movies by studio.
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

    // File > Merge Print... into a PDF.
    ASSERT_TRUE(chooseMergePrint(client, "merged")) << "File > Merge Print... did not ask for a name";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstPdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    pauseFor(1000);
    std::string printed;
    for (const auto& line : testsupport::pdfPageLines(pdf->string(), 1)) printed += line + "\n";
    // The movies come together by studio (the break), each once, a studio's
    // name read through the join; the movie of no studio stands apart.
    std::size_t after = 0;
    for (const char* row : {"\n3 Night Train to Lisbon 3.5 2 Arcade Films\n", "\n4 Paper Moons 2 Arcade Films\n",
                            "\n1 The Quiet Harbour 2.99 1 Lumen Pictures\n", "\n2 Ångström Days 4.25 1 Lumen Pictures\n"}) {
        const std::size_t at = printed.find(row, after);
        EXPECT_NE(at, std::string::npos) << "missing or out of order: " << row << "in\n" << printed;
        if (at == std::string::npos) continue;
        EXPECT_EQ(printed.find(row, at + 1), std::string::npos) << "printed twice: " << row << "in\n" << printed;
        after = at + 1;
    }
    EXPECT_NE(printed.find("\n5 Silent Reel 1.5\n"), std::string::npos) << printed;
}
