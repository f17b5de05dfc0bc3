// A new chart in the real program on a private X server, drawn with its tool
// box cell as a person does: before it has data it shows sample figures with
// a caption saying so, and the chart leaves the caption's lines clear: none
// of the chart's colours lies among the caption's text.
#include "ProgramOnDisplay.h"
#include "ScreenReading.h"
#include "ToolBoxOnDisplay.h"

#include "QuiveraEngineReporting/charts/ZNR2DGraph.h"
#include "QuiveraEngineReporting/charts/ZNRPieChart.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The colours the charts give their series and wedges.
constexpr std::array<std::uint32_t, 8> chartPalette{0x3366BF, 0xE6731A, 0x40A64D, 0xCC3340,
                                                    0x8C66B3, 0x8C5940, 0xE68CBF, 0x808080};

bool chartColoured(std::uint32_t pixel) {
    for (std::uint32_t colour : chartPalette)
        if (colour != 0x808080 && xvfb::near(pixel, colour, 24)) return true;
    return false;
}

struct ChartCase {
    const char* name;
    ns::Class* (*chartClass)();
};

std::ostream& operator<<(std::ostream& out, const ChartCase& c) { return out << c.name; }

struct ChartCaption : ::testing::TestWithParam<ChartCase> {};

TEST_P(ChartCaption, TheSampleChartLeavesItsCaptionClear) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    const std::filesystem::path home = freshHome("quivera-chart-caption-");
    const std::filesystem::path document = home / "Chart.qvdoc";
    ASSERT_TRUE(writeOnePageDocument(document));
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({document.string()})));
    std::optional<Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client, window, palette));

    const int row = graphicCellRow(GetParam().chartClass());
    client.moveTo(palette->x + palette->width / 2, palette->y + row * 30 + 15);
    client.click();
    client.sync();
    // Wider than tall, as a chart on a flyer is: the pie is as tall as it can be.
    const int left = window->x + 140, top = window->y + 160, right = left + 380, bottom = top + 150;
    client.moveTo(left, top);
    client.press(1);
    for (int step = 1; step <= 10; ++step)
        client.moveTo(left + (right - left) * step / 10, top + (bottom - top) * step / 10);
    client.release(1);
    client.sync();

    // Inside the chart, clear of its outline and selection handles.
    const int innerLeft = left + 8, innerRight = right - 8, innerTop = top + 4, innerBottom = bottom - 4;
    auto rowHas = [&](const xvfb::Client::Picture& picture, int y, bool (*wanted)(std::uint32_t)) {
        for (int x = innerLeft; x <= innerRight; ++x)
            if (wanted(picture.at(x, y))) return true;
        return false;
    };
    // The caption: the text rows nearest the chart's top edge.
    std::optional<std::pair<int, int>> caption;
    xvfb::Client::Picture picture;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            picture = client.picture(left, top, right - left + 1, bottom - top + 1);
            bool coloured = false;
            for (int y = innerTop; y <= innerBottom && !coloured; ++y) coloured = rowHas(picture, y, chartColoured);
            caption.reset();
            for (int y = innerTop; y <= innerTop + 30; ++y)
                if (rowHas(picture, y, inkIsDark)) caption = caption ? std::pair{caption->first, y} : std::pair{y, y};
            return coloured && caption.has_value();
        },
        30))
        << "no sample chart with a caption where the drag went";
    const char* shot = std::getenv("QUIVERA_CHART_CAPTION_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (home / "chart-caption.png").string(), &error)) << error;
    for (int y = caption->first; y <= caption->second; ++y)
        EXPECT_FALSE(rowHas(picture, y, chartColoured)) << "the chart is drawn on the caption's line " << y - top;

    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    program.endAndRemove(home);
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartCaption,
                         ::testing::Values(ChartCase{"BarGraph", &ZNR2DGraph::classObject},
                                           ChartCase{"PieChart", &ZNRPieChart::classObject}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
