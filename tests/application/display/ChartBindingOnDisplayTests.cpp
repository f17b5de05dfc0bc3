// A report group bound to a pie chart in the real program on a private X
// server, as a person does it: the pie drawn with its tool box cell, a
// music library dropped from a file manager (another X client speaking
// XDND), the Track entity clicked in the model inspector that comes forward,
// its group dragged from the inspector's list onto the pie, two tokens kept
// in the chooser and OK, then File > Merge Print... writing one PDF page
// with the pie's wedges per artist.
#include "InspectorPanes.h"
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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr int chartRoadScreenWidth = 1280, chartRoadScreenHeight = 1024;
// What the program published last, for a failure to show what it found.
std::string chartRoadPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
    const published_views::Views& views = program.views();
    std::optional<Frame> page = views.waitForControl("Chart.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(page) << "no page shows";
    ASSERT_TRUE(views.waitForPart("", "MenuBarView", "File")) << "no menu bar";

    // The tool box (Window > Tool Box, Control-4), its pie chart cell, then
    // a drag on the page: a new pie shows sample wedges.
    const std::string pieCell = ns::metaclassCast<ZNRGraphic>(ZNRPieChart::classObject())->graphicName();
    client.moveTo(page->x + page->width / 2, page->y + page->height / 2);
    client.tapWith("Control_L", "4");
    std::optional<Frame> cell = views.waitForPart("Tools", "QVToolBoxMatrix", pieCell);
    ASSERT_TRUE(cell) << "the tool box shows no " << pieCell << " cell\n" << chartRoadPublished(views);
    published_views::clickIn(client, *cell);
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        std::optional<published_views::Control> matrix = views.control("Tools", "QVToolBoxMatrix");
        return matrix && matrix->value == pieCell;
    })) << "the " << pieCell << " cell was not chosen";
    const int left = page->x + 40, top = page->y + 40, right = page->x + 300, bottom = page->y + 300;
    const Frame pieArea{left + 20, top + 20, right - left - 40, bottom - top - 40};
    const std::uint64_t emptyPage = pictureFingerprint(client, pieArea);
    published_views::drag(client, {left, top}, {right, bottom});
    ASSERT_TRUE(waitFor([&] { return pictureFingerprint(client, pieArea) != emptyPage; }, 10)) << "no pie was drawn";
    shoot("chart-1-drawn.png");

    // The library dropped by another program on the page below the pie.
    ASSERT_TRUE(xdnd::dropAt(server.name(), (left + right) / 2, bottom + 120,
                             {{"text/uri-list", xdnd::fileURI(library.string()) + "\r\n"}}, &error))
        << error;
    // Track, an entity of the browser in the inspector that comes forward: the master group.
    std::optional<inspector_panes::PublishedPanel> panel;
    ASSERT_TRUE(waitFor(
        [&] {
            panel = inspector_panes::publishedPanel(views);
            return panel && panel->window.title.ends_with("Model Inspector");
        },
        30))
        << "the dropped library brought no inspector panel forward with its model inspector\n"
        << chartRoadPublished(views);
    const std::string inspector = panel->window.title;
    std::optional<Frame> track = views.waitForPart(inspector, "NSMatrix", "Track");
    ASSERT_TRUE(track) << "the inspector shows no Track entity\n" << chartRoadPublished(views);
    published_views::clickIn(client, *track);
    std::optional<published_views::Control> groups;
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        groups = views.control(inspector, "KLTCustomMatrix");
        return groups && !groups->parts.empty();
    })) << "no master group listed\n" << chartRoadPublished(views);
    const Frame group = groups->parts.front().frame;

    // A click on the empty page deselects the pie, so that only the drag's
    // highlight outlines it: two points of blue along its top edge.
    client.moveTo(page->x + page->width - 60, page->y + page->height - 60);
    client.click();
    const Frame topEdge{left + 40, top - 3, right - left - 80, 7};
    auto outlined = [&] {
        xvfb::Client::Picture p = client.picture(topEdge.x, topEdge.y, topEdge.width, topEdge.height);
        return std::count_if(p.pixels.begin(), p.pixels.end(),
                             [](std::uint32_t pixel) { return xvfb::near(pixel, 0x3366FF, 40); });
    };
    EXPECT_TRUE(waitFor([&] { return outlined() < 10; }, 10)) << "the pie stays selected";

    // The group dragged from the list onto the pie: the pie is outlined
    // while the pointer rests there; the drop opens the chooser of its tokens.
    const std::uint64_t samplePie = pictureFingerprint(client, pieArea);
    published_views::drag(client, {group.x + 12, published_views::middle(group).second},
                          {(left + right) / 2, (top + bottom) / 2}, [&] {
                              EXPECT_TRUE(waitFor([&] { return outlined() > (right - left - 80) / 2; }, 10))
                                  << "the pie under the pointer is not outlined";
                              shoot("chart-2-hover.png");
                          });
    ASSERT_TRUE(views.waitForKeyWindow("Choose Attributes")) << "no chooser\n" << chartRoadPublished(views);
    shoot("chart-3-chooser.png");

    // The rows shown, top down, and the chosen ones.
    auto shownRows = [&] { return views.partNames("Choose Attributes", "KLTDragInsertionTableView"); };
    auto rowFrame = [&](const std::string& name) {
        return views.partNamed("Choose Attributes", "KLTDragInsertionTableView", name);
    };
    auto chosenRows = [&] { return views.valueOf("Choose Attributes", "KLTDragInsertionTableView"); };
    // Chooses the rows `first` to `last` (a click, then a shift-click) and removes them.
    auto removeRows = [&](const std::string& first, const std::string& last) {
        std::optional<Frame> row = rowFrame(first);
        if (!row) return false;
        published_views::clickIn(client, *row);
        if (last != first) {
            if (!(row = rowFrame(last))) return false;
            client.keyDown("Shift_L");
            published_views::clickIn(client, *row);
            client.keyUp("Shift_L");
        }
        if (!views.waitUntil([&](const std::vector<published_views::Window>&) {
                const std::string chosen = chosenRows();
                return chosen.starts_with(first) && chosen.ends_with(last);
            }))
            return false;
        std::optional<Frame> remove = views.waitForControl("Choose Attributes", "removeAction:");
        if (!remove) return false;
        published_views::clickIn(client, *remove);
        return views.waitUntil([&](const std::vector<published_views::Window>&) { return !rowFrame(first); });
    };
    // The tokens' second and third rows (the artist and the album) stay:
    // from the fourth row on, every row shown is removed, then the first
    // (the track's name).
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) { return shownRows().size() > 3; }))
        << chartRoadPublished(views);
    const std::vector<std::string> kept{shownRows()[1], shownRows()[2]};
    for (std::vector<std::string> rows = shownRows(); rows.size() > 3; rows = shownRows())
        ASSERT_TRUE(removeRows(rows[3], rows.back())) << "the remove button took no rows\n" << chartRoadPublished(views);
    ASSERT_TRUE(removeRows(shownRows().front(), shownRows().front())) << "the name row stayed";
    EXPECT_EQ(shownRows(), kept);
    shoot("chart-4-two-tokens.png");
    std::optional<Frame> ok = views.waitForControl("Choose Attributes", "OK");
    ASSERT_TRUE(ok);
    published_views::clickIn(client, *ok);
    ASSERT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        return std::none_of(windows.begin(), windows.end(),
                            [](const published_views::Window& w) { return w.title == "Choose Attributes"; });
    })) << "OK left the chooser open";
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, pieArea) != samplePie; }, 10))
        << "the pie still shows its sample wedges";
    shoot("chart-5-bound.png");

    // File > Merge Print...; the save sheet takes a name.
    ASSERT_TRUE(chooseMergePrint(client, views, "chart")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    // The pie shows all the tracks at once: one page, not one a track.
    EXPECT_EQ(testsupport::pdfPageCount(pdf->string()), 1);
    // The wedges of the first three artists in the series colours.
    const auto pixels = testsupport::pdfPagePixels(pdf->string(), 1);
    for (testsupport::PdfRgb wedge : {testsupport::PdfRgb{51, 102, 191}, {230, 115, 25}, {64, 166, 77}})
        EXPECT_GT(testsupport::pixelsNear(pixels, wedge), 100u) << wedge[0] << "," << wedge[1] << "," << wedge[2];
    if (!shots) program.endAndRemove(home);
}
