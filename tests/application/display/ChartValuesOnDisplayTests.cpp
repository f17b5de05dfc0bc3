// A bar chart of a database's rows in the real program on a private X
// server, as a person makes it: the 2D graph drawn with its tool box cell,
// a database model folder (its SQLite file beside it) dropped from a file
// manager, the Movie entity clicked in the model inspector that comes
// forward, its group dragged from the inspector's list onto the graph, the
// title and the fee kept in the chooser and OK, then File > Merge Print...:
// every fee is written once above its bar and every title under it on the
// printed page.
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"
#include "ScreenReading.h"
#include "ToolBoxOnDisplay.h"
#include "tools/sqlite_fixture.h"
#include "tools/xdnd_source.h"

#include "support/PdfTools.h"

#include "QuiveraEngineReporting/charts/ZNR2DGraph.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr int barsScreenWidth = 1280, barsScreenHeight = 1024;

// A press, a drag in steps and a release, as a hand moves the mouse.
void barsDrag(xvfb::Client& client, int fromX, int fromY, int toX, int toY) {
    client.moveTo(fromX, fromY);
    pauseFor(100);
    client.press(1);
    pauseFor(100);
    for (int step = 1; step <= 12; ++step) {
        client.moveTo(fromX + (toX - fromX) * step / 12, fromY + (toY - fromY) * step / 12);
        pauseFor(40);
    }
    pauseFor(400);
    client.release(1);
}

std::size_t barsOccurrences(const std::string& text, const std::string& wanted) {
    std::size_t count = 0;
    for (std::size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1)) ++count;
    return count;
}

} // namespace

TEST(ChartValuesOnTheDisplay, ABarChartBoundToADatabaseGroupPrintsEachValueOnce) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(barsScreenWidth, barsScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome("quivera-chart-values-");
    fs::remove_all(home);
    const fs::path model = home / "Dropped" / "Rentals.eomodeld";
    ASSERT_TRUE(sqlite_fixture::copyRentalsModel(model, &error)) << error;
    ASSERT_TRUE(writeOnePageDocument(home / "Chart.qvdoc"));
    const char* shots = std::getenv("QUIVERA_CHART_VALUES_SHOTS");
    const fs::path shotFolder = shots ? fs::path(shots) : home;
    auto shoot = [&](const char* name) {
        EXPECT_TRUE(client.saveScreenshot((shotFolder / name).string(), &error)) << error;
    };
    auto titled = [&](const char* wanted) {
        return windowTitled(client, [&](const std::string& title) { return title == wanted; });
    };

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({(home / "Chart.qvdoc").string()})));
    std::optional<Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client, window, palette));
    ASSERT_TRUE(waitFor([&] { return menuBarTitles(client, barsScreenWidth).size() >= 4; }, 30)) << "no menu bar";
    pauseFor(800);

    // The graph's cell, then a drag on the page: a new graph shows sample bars.
    const int row = graphicCellRow(ZNR2DGraph::classObject());
    ASSERT_LE((row + 1) * 30, palette->height) << "the palette has no cell " << row;
    client.moveTo(palette->x + palette->width / 2, palette->y + row * 30 + 15);
    client.click();
    pauseFor(400);
    const int left = window->x + 140, top = window->y + 140, right = window->x + 500, bottom = window->y + 400;
    const Frame graphArea{left + 20, top + 20, right - left - 40, bottom - top - 40};
    const std::uint64_t emptyPage = pictureFingerprint(client, graphArea);
    barsDrag(client, left, top, right, bottom);
    ASSERT_TRUE(waitFor([&] { return pictureFingerprint(client, graphArea) != emptyPage; }, 10)) << "no graph drawn";
    pauseFor(600);
    shoot("bars-1-drawn.png");

    // The model dropped by another program on the page below the graph.
    ASSERT_TRUE(xdnd::dropAt(server.name(), (left + right) / 2, bottom + 150,
                             {{"text/uri-list", xdnd::fileURI(model.string()) + "\r\n"}}, &error))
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

    // A click on the empty page deselects the graph; the group's row is
    // dragged onto it and the chooser of its two tokens opens.
    client.moveTo(window->x + 600, window->y + 600);
    client.click();
    pauseFor(600);
    barsDrag(client, groupRows.front().left + 12, (groupRows.front().top + groupRows.front().bottom) / 2,
             (left + right) / 2, (top + bottom) / 2);
    std::optional<Frame> chooser;
    ASSERT_TRUE(waitFor([&] { return (chooser = titled("Choose Attributes")).has_value(); }, 20)) << "no chooser";
    pauseFor(800);
    shoot("bars-2-chooser.png");

    // Movie Id, Title, Rental Fee, Studio Id, Studio Name: the first and the
    // last two go, Title and Rental Fee stay.
    const int rowX = chooser->x + 114;
    auto rowY = [&](int row) { return chooser->y + 95 + row * 16; };
    const Frame rows{chooser->x + 20, chooser->y + 85, 300, 200};
    auto removeRows = [&](int first, int last) {
        pauseFor(600);
        const std::uint64_t before = pictureFingerprint(client, rows);
        for (int press = 0; press < 2; ++press) {
            client.moveTo(rowX + 20 * press, rowY(first));
            client.click();
            pauseFor(700);
        }
        if (last != first) {
            client.keyDown("Shift_L");
            client.moveTo(rowX, rowY(last));
            client.click();
            client.keyUp("Shift_L");
            pauseFor(600);
        }
        client.moveTo(chooser->x + 77, chooser->y + 316);
        client.click();
        return waitFor([&] { return pictureFingerprint(client, rows) != before; }, 10);
    };
    ASSERT_TRUE(removeRows(3, 4)) << "the studio rows stayed";
    ASSERT_TRUE(removeRows(0, 0)) << "the number row stayed";
    pauseFor(400);
    shoot("bars-3-two-tokens.png");
    client.moveTo(chooser->x + 330, chooser->y + 316);
    client.click();
    ASSERT_TRUE(waitFor([&] { return !titled("Choose Attributes").has_value(); }, 20)) << "OK left the chooser open";
    pauseFor(1500);
    shoot("bars-4-bound.png");

    ASSERT_TRUE(chooseMergePrint(client, "bars")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstPdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    pauseFor(1000);
    ASSERT_GE(testsupport::pdfPageCount(pdf->string()), 1);
    std::string page;
    for (const auto& line : testsupport::pdfPageLines(pdf->string(), 1)) page += line + "\n";
    if (shots) std::cout << "the chart printed:\n" << page << std::endl;
    // The fees above their bars and the titles under them, each once; the
    // movie without a fee has no bar.
    for (const char* printed : {"2.99", "4.25", "3.5", "The Quiet Harbour", "Night Train to Lisbon"})
        EXPECT_EQ(barsOccurrences(page, printed), 1u) << printed << " in\n" << page;
    EXPECT_EQ(page.find("Paper Moons"), std::string::npos) << page;
    if (!shots) fs::remove_all(home);
}
