// A report group bound to a pie chart in the real program on a private X
// server, as a person does it: the pie drawn with its tool box cell, a
// music library dropped from a file manager (another X client speaking
// XDND), the Track entity clicked in the model inspector that comes forward,
// its group dragged from the inspector's list onto the pie, two tokens kept
// in the chooser and OK, then File > Merge Print... writing one PDF page per
// track, each with the pie's wedges per artist.
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"
#include "ToolBoxOnDisplay.h"
#include "tools/xdnd_source.h"

#include "support/PdfColours.h"

#include "QuiveraEngineReporting/charts/ZNRPieChart.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr int chartRoadScreenWidth = 1280, chartRoadScreenHeight = 1024;
// The tracks of the fixture library: one merged page each.
constexpr int chartRoadTracks = 7;

std::optional<Frame> chartRoadWindowSized(xvfb::Client& client, int minWidth, int maxWidth, int minHeight,
                                          int maxHeight = 5000) {
    std::optional<Frame> found;
    for (const Frame& f : client.viewableWindows())
        if (f.width >= minWidth && f.width < maxWidth && f.height >= minHeight && f.height < maxHeight) found = f;
    return found;
}

// A press, a drag in steps and a release, as a hand moves the mouse;
// `resting` runs while the pointer rests before the release.
void chartRoadDrag(xvfb::Client& client, int fromX, int fromY, int toX, int toY,
                   const std::function<void()>& resting = {}) {
    client.moveTo(fromX, fromY);
    pauseFor(100);
    client.press(1);
    pauseFor(100);
    for (int step = 1; step <= 12; ++step) {
        client.moveTo(fromX + (toX - fromX) * step / 12, fromY + (toY - fromY) * step / 12);
        pauseFor(40);
    }
    pauseFor(300);
    if (resting) resting();
    client.release(1);
}

} // namespace

TEST(ChartBindingOnTheDisplay, AGroupDraggedOntoAPieChartBindsItAndTheMergePrintsIt) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(chartRoadScreenWidth, chartRoadScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome("quivera-chart-binding-");
    fs::remove_all(home);
    fs::create_directories(home / "Dropped");
    const fs::path library = home / "Dropped" / "iTunes Music Library.xml";
    fs::copy_file(fs::absolute("fixtures/itunes/iTunes Music Library.xml"), library);
    {
        ns::Ref<ZNRDocument> blank = ns::make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(blank.get(), (home / "Chart.qvdoc").string(), &error)) << error;
    }
    const char* shots = std::getenv("QUIVERA_CHART_BINDING_SHOTS");
    const fs::path shotFolder = shots ? fs::path(shots) : home;
    auto shoot = [&](const char* name) {
        EXPECT_TRUE(client.saveScreenshot((shotFolder / name).string(), &error)) << error;
    };

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({(home / "Chart.qvdoc").string()})));
    std::optional<Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client, window, palette));
    ASSERT_TRUE(waitFor([&] { return menuBarTitles(client, chartRoadScreenWidth).size() >= 4; }, 30)) << "no menu bar";
    pauseFor(800);

    // The pie chart's cell, then a drag on the page: a new pie shows sample wedges.
    const int row = graphicCellRow(ZNRPieChart::classObject());
    ASSERT_LE((row + 1) * 30, palette->height) << "the palette has no cell " << row;
    client.moveTo(palette->x + palette->width / 2, palette->y + row * 30 + 15);
    client.click();
    pauseFor(400);
    const int left = window->x + 140, top = window->y + 140, right = window->x + 400, bottom = window->y + 400;
    const Frame pieArea{left + 20, top + 20, right - left - 40, bottom - top - 40};
    const std::uint64_t emptyPage = pictureFingerprint(client, pieArea);
    chartRoadDrag(client, left, top, right, bottom);
    ASSERT_TRUE(waitFor([&] { return pictureFingerprint(client, pieArea) != emptyPage; }, 10)) << "no pie was drawn";
    pauseFor(600);
    shoot("chart-1-drawn.png");

    // The library dropped by another program on the page below the pie.
    ASSERT_TRUE(xdnd::dropAt(server.name(), (left + right) / 2, bottom + 120,
                             {{"text/uri-list", xdnd::fileURI(library.string()) + "\r\n"}}, &error))
        << error;
    std::optional<Frame> panel;
    ASSERT_TRUE(waitFor([&] { return (panel = chartRoadWindowSized(client, 250, 600, 300, 900)).has_value(); }, 30))
        << "the dropped library brought no inspector panel forward";
    pauseFor(1200);
    panel = chartRoadWindowSized(client, 250, 600, 300, 900);

    // Track, the first entity of the browser: the master group.
    const Frame groupList{panel->x + 4, panel->y + 206, 270, 60};
    const std::uint64_t emptyList = pictureFingerprint(client, groupList);
    client.moveTo(panel->x + 20, panel->y + 92);
    client.click();
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, groupList) != emptyList; }, 10))
        << "no master group listed";
    pauseFor(600);

    // A click on the empty page deselects the pie, so that only the drag's
    // highlight outlines it: two points of blue along its top edge.
    client.moveTo(window->x + 500, window->y + 600);
    client.click();
    const Frame topEdge{left + 40, top - 3, right - left - 80, 7};
    auto outlined = [&] {
        xvfb::Client::Picture p = client.picture(topEdge.x, topEdge.y, topEdge.width, topEdge.height);
        return std::count_if(p.pixels.begin(), p.pixels.end(),
                             [](std::uint32_t pixel) { return xvfb::near(pixel, 0x3366FF, 40); });
    };
    EXPECT_TRUE(waitFor([&] { return outlined() < 10; }, 10)) << "the pie stays selected";
    pauseFor(600);

    // The group dragged from the list onto the pie: the pie is outlined
    // while the pointer rests there; the drop opens the chooser of its two tokens.
    const std::uint64_t samplePie = pictureFingerprint(client, pieArea);
    chartRoadDrag(client, panel->x + 12, panel->y + 214, (left + right) / 2, (top + bottom) / 2, [&] {
        EXPECT_TRUE(waitFor([&] { return outlined() > (right - left - 80) / 2; }, 10))
            << "the pie under the pointer is not outlined";
        shoot("chart-2-hover.png");
    });
    std::optional<Frame> chooser;
    EXPECT_TRUE(waitFor([&] { return (chooser = chartRoadWindowSized(client, 370, 420, 330, 420)).has_value(); }, 20))
        << "no chooser";
    pauseFor(800);
    shoot("chart-3-chooser.png");
    ASSERT_TRUE(chooser);

    // From the fourth row on, up to ten rows at a time are selected (a
    // click, then a shift-click) and removed; then the first row (the
    // track's name): Artist and Album are left.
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
    for (int remaining = 25; remaining > 3;) {
        const int last = std::min(remaining - 1, 12);
        ASSERT_TRUE(removeRows(3, last)) << "the remove button took no rows with " << remaining << " left";
        remaining -= last - 2;
    }
    ASSERT_TRUE(removeRows(0, 0)) << "the name row stayed";
    pauseFor(400);
    shoot("chart-4-two-tokens.png");
    client.moveTo(chooser->x + 330, chooser->y + 316);
    client.click();
    ASSERT_TRUE(waitFor([&] { return !chartRoadWindowSized(client, 370, 420, 330, 420).has_value(); }, 20))
        << "OK left the chooser open";
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, pieArea) != samplePie; }, 10))
        << "the pie still shows its sample wedges";
    pauseFor(1500);
    shoot("chart-5-bound.png");

    // File > Merge Print...; the save sheet takes a name.
    ASSERT_TRUE(chooseMergePrint(client, program.views(), "chart")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    EXPECT_EQ(testsupport::pdfPageCount(pdf->string()), chartRoadTracks);
    // Every page: the wedges of the first three artists in the series colours.
    for (int page : {1, chartRoadTracks}) {
        SCOPED_TRACE(page);
        const auto pixels = testsupport::pdfPagePixels(pdf->string(), page);
        for (testsupport::PdfRgb wedge : {testsupport::PdfRgb{51, 102, 191}, {230, 115, 25}, {64, 166, 77}})
            EXPECT_GT(testsupport::pixelsNear(pixels, wedge), 100u) << wedge[0] << "," << wedge[1] << "," << wedge[2];
    }
    if (!shots) fs::remove_all(home);
}
