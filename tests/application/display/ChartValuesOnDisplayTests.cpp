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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr int barsScreenWidth = 1280, barsScreenHeight = 1024;

std::size_t barsOccurrences(const std::string& text, const std::string& wanted) {
    std::size_t count = 0;
    for (std::size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1)) ++count;
    return count;
}

// What the program published last, for a failure to show what it found.
std::string barsPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({(home / "Chart.qvdoc").string()})));
    const published_views::Views& views = program.views();
    std::optional<Frame> page = views.waitForControl("Chart.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(page) << "no page shows";
    ASSERT_TRUE(views.waitForPart("", "MenuBarView", "File")) << "no menu bar";

    // The tool box (Window > Tool Box, Control-4), its graph cell, then a
    // drag on the page: a new graph shows sample bars.
    const std::string graphCell = ns::metaclassCast<ZNRGraphic>(ZNR2DGraph::classObject())->graphicName();
    client.moveTo(page->x + page->width / 2, page->y + page->height / 2);
    client.tapWith("Control_L", "4");
    std::optional<Frame> cell = views.waitForPart("Tools", "QVToolBoxMatrix", graphCell);
    ASSERT_TRUE(cell) << "the tool box shows no " << graphCell << " cell\n" << barsPublished(views);
    published_views::clickIn(client, *cell);
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        std::optional<published_views::Control> matrix = views.control("Tools", "QVToolBoxMatrix");
        return matrix && matrix->value == graphCell;
    })) << "the " << graphCell << " cell was not chosen";
    const int left = page->x + 40, top = page->y + 40, right = page->x + 400, bottom = page->y + 300;
    const Frame graphArea{left + 20, top + 20, right - left - 40, bottom - top - 40};
    const std::uint64_t emptyPage = pictureFingerprint(client, graphArea);
    published_views::drag(client, {left, top}, {right, bottom});
    ASSERT_TRUE(waitFor([&] { return pictureFingerprint(client, graphArea) != emptyPage; }, 10)) << "no graph drawn";
    shoot("bars-1-drawn.png");

    // The model dropped by another program on the page below the graph.
    ASSERT_TRUE(xdnd::dropAt(server.name(), (left + right) / 2, bottom + 150,
                             {{"text/uri-list", xdnd::fileURI(model.string()) + "\r\n"}}, &error))
        << error;
    // Movie, an entity of the browser's column (the matrix before the list
    // of groups): the master group.
    std::optional<Frame> movie = views.waitForPart("EO Model Inspector", "NSMatrix", "Movie", 30);
    ASSERT_TRUE(movie) << "the dropped model brought no model inspector forward\n" << barsPublished(views);
    published_views::clickIn(client, *movie);
    std::optional<Frame> group = views.waitForPart("EO Model Inspector", "KLTCustomMatrix", "Movie");
    ASSERT_TRUE(group) << "no master group\n" << barsPublished(views);
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        std::optional<published_views::Control> groups = views.control("EO Model Inspector", "KLTCustomMatrix");
        return groups && groups->value == "Movie";
    })) << "the master group's row is not chosen in the list";

    // A click on the empty page deselects the graph; the group's row is
    // dragged onto it and the chooser of its tokens opens.
    client.moveTo(page->x + page->width - 60, page->y + page->height - 60);
    client.click();
    published_views::drag(client, {group->x + 12, published_views::middle(*group).second},
                          {(left + right) / 2, (top + bottom) / 2});
    ASSERT_TRUE(views.waitForKeyWindow("Choose Attributes")) << "no chooser\n" << barsPublished(views);
    shoot("bars-2-chooser.png");

    // Movie's Movie Id, Title, Rental Fee, Studio Id and Studio Name: the
    // first and the last two go, Title and Rental Fee stay.
    auto chooserRow = [&](const std::string& name) {
        return views.partNamed("Choose Attributes", "KLTDragInsertionTableView", name);
    };
    auto chosenRows = [&] { return views.valueOf("Choose Attributes", "KLTDragInsertionTableView"); };
    auto removeRows = [&](const std::string& first, const std::string& last) {
        std::optional<Frame> row = views.waitForPart("Choose Attributes", "KLTDragInsertionTableView", first);
        if (!row) return false;
        published_views::clickIn(client, *row);
        if (last != first) {
            if (!(row = chooserRow(last))) return false;
            client.keyDown("Shift_L");
            published_views::clickIn(client, *row);
            client.keyUp("Shift_L");
        }
        const std::string wanted = first == last ? first : first + ", " + last;
        if (!views.waitUntil([&](const std::vector<published_views::Window>&) { return chosenRows() == wanted; }))
            return false;
        std::optional<Frame> remove = views.waitForControl("Choose Attributes", "removeAction:");
        if (!remove) return false;
        published_views::clickIn(client, *remove);
        return views.waitUntil(
            [&](const std::vector<published_views::Window>&) { return !chooserRow(first) && !chooserRow(last); });
    };
    ASSERT_TRUE(removeRows("Movie: Studio Id", "Movie: Studio Name")) << "the studio rows stayed\n" << barsPublished(views);
    ASSERT_TRUE(removeRows("Movie: Movie Id", "Movie: Movie Id")) << "the number row stayed\n" << barsPublished(views);
    ASSERT_TRUE(chooserRow("Movie: Title") && chooserRow("Movie: Rental Fee")) << barsPublished(views);
    shoot("bars-3-two-tokens.png");
    std::optional<Frame> ok = views.waitForControl("Choose Attributes", "OK");
    ASSERT_TRUE(ok);
    published_views::clickIn(client, *ok);
    ASSERT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        return std::none_of(windows.begin(), windows.end(),
                            [](const published_views::Window& w) { return w.title == "Choose Attributes"; });
    })) << "OK left the chooser open";
    shoot("bars-4-bound.png");

    ASSERT_TRUE(chooseMergePrint(client, views, "bars")) << "File > Merge Print... showed no save panel";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    // The chart shows all the movies at once: its page prints once, not once a movie.
    const int pages = testsupport::pdfPageCount(pdf->string());
    EXPECT_EQ(pages, 1);
    std::string printed;
    for (int page = 1; page <= pages; ++page)
        for (const auto& line : testsupport::pdfPageLines(pdf->string(), page)) printed += line + "\n";
    if (shots) std::cout << "the chart printed:\n" << printed << std::endl;
    // The fees above their bars and the titles under them, each once; the
    // movie without a fee has no bar.
    for (const char* value : {"2.99", "4.25", "3.5", "The Quiet Harbour", "Night Train to Lisbon"})
        EXPECT_EQ(barsOccurrences(printed, value), 1u) << value << " in\n" << printed;
    EXPECT_EQ(printed.find("Paper Moons"), std::string::npos) << printed;
    if (!shots) program.endAndRemove(home);
}
