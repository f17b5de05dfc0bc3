// The report sample in the real program on a private X server: the sample
// document opens in its window showing its heading and table, and File >
// Merge Print..., chosen from the menu bar as a person does (a click on the
// title, Down to the item, Return), writes its merged report to a PDF named
// in the save sheet.
#include "SampleDocumentOnDisplay.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

} // namespace

TEST(ReportSampleOnTheDisplay, TheSampleShowsItsReportAndMergePrintWritesItsPdf) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(fs::exists(sampleDocumentsFolder() / "Report.qvdoc")) << "the report is among the sample documents";
    fs::path home = freshHome("quivera-report-sample-");
    Program program;
    ASSERT_TRUE(startOnSample(program, server.name(), home, "Report.qvdoc"));
    std::optional<Frame> window = waitForSampleWindow(client);
    ASSERT_TRUE(window) << "no document window appeared";
    // The heading and the table's text are drawn on the page.
    auto inkOnPage = [&] {
        int dark = 0;
        for (int y = window->y + 60; y < window->y + window->height - 40; y += 2)
            for (int x = window->x + 40; x < window->x + window->width - 40; x += 2)
                dark += inkIsDark(client.pixel(x, y));
        return dark;
    };
    EXPECT_TRUE(waitFor([&] { return inkOnPage() > 200; }, 20)) << "the page shows no report";
    std::string shot = std::getenv("QUIVERA_REPORT_SAMPLE_SHOT") ? std::getenv("QUIVERA_REPORT_SAMPLE_SHOT")
                                                                 : (home / "report-sample.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, window->x, window->y, window->width, window->height, &error))
        << error;

    // The save sheet takes the name typed and Return; the merge then writes the file.
    ASSERT_TRUE(chooseMergePrint(client, program.views(), "merged")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    EXPECT_EQ(testsupport::pdfPageCount(pdf->string()), 1);
    auto lines = testsupport::pdfPageLines(pdf->string(), 1);
    ASSERT_GE(lines.size(), 3u);
    // The heading's state tokens, the line wrapped by its box.
    EXPECT_EQ(lines[0], "Orders per customer");
    EXPECT_EQ(
        lines[1] + " " + lines[2],
        "9 orders of Orders in 5 groups; sorted by customer ASC, grouped by customer, breaking on region.");
    const std::vector<std::string> rows{"No. Region Customer Running total",
                                        "1 North Alder & Co 14",
                                        "2 Harbour Books 73.5",
                                        "Region total 73.5",
                                        "3 South Bay Stationers 77",
                                        "4 Kiwi Crafts 109",
                                        "Region total 35.5",
                                        "5 West Otter Print 191",
                                        "Region total 82",
                                        "All regions 191"};
    for (const auto& row : rows)
        EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << "missing row: " << row;
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
}
