// A bar chart of a report group's numbers shows the numbers: bars as tall as
// their values against the tallest, each value written above its bar and
// each category under it, on the screen and in print.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/charts/ZNR2DGraph.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/GraphicsContext.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include "support/PdfTools.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdint>

namespace {

ns::Ref<ns::Object> album(const char* name, double minutes) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(name).get(), "name");
    record->setObjectForKey(ns::Number::withDouble(minutes).get(), "minutes");
    return record;
}

struct AlbumsChart {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRInMemoryReportGroup> group = ZNRInMemoryReportGroup::reportGroup("Albums", "Album");
    ns::Ref<ZNR2DGraph> graph = ns::make<ZNR2DGraph>();

    AlbumsChart() {
        group->setIsMaster(true);
        group->setObjectArray({album("Blue", 72.1), album("Kind", 227.1), album("Low", 182.7)});
        ZNRDocumentAddReportGroup(document.get(), group.get());
        document->selectedPage()->setSize({300, 200});
        graph->setBounds({{0, 0}, {300, 200}});
        document->selectedPage()->addGraphic(graph.get());
        graph->setMergeDataSource(group.get());
        ZNR2DChartDataSource* source = graph->dataSources()->dataSource();
        source->setXMergeToken(ZNRMergeToken::mergeToken("Album", "name", ZNRValueClassNameString).get());
        source->setYMergeToken(ZNRMergeToken::mergeToken("Album", "minutes", ZNRValueClassNameNumber).get());
        source->setChartDataType(ZNRChartDataTypeSum);
    }
};

TEST(ChartValues, EachBarHasItsValueAndCategoryAndIsAsTallAsItsValue) {
    AlbumsChart chart;
    auto points = chart.graph->dataSources()->dataSource()->pointsForRecords(chart.group->fetchRecords(),
                                                                            chart.document.get());
    ASSERT_EQ(points.size(), 3u);
    const struct {
        const char* label;
        double value;
        const char* written;
    } expected[] = {{"Blue", 72.1, "72.1"}, {"Kind", 227.1, "227.1"}, {"Low", 182.7, "182.7"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].label, expected[i].label);
        EXPECT_DOUBLE_EQ(points[i].y, expected[i].value);
        EXPECT_EQ(points[i].valueLabel, expected[i].written);
    }

    // Drawn: each bar's height, measured up its middle in the series colour,
    // stands to the tallest as its value does.
    auto view = ZNRPageView::pageViewWithPage(chart.document->selectedPage());
    auto context = ns::GraphicsContext::contextWithPixelSize(300, 200);
    ns::GraphicsContext::saveGraphicsState();
    ns::GraphicsContext::setCurrentContext(context.get());
    view->drawRect(view->bounds());
    ns::GraphicsContext::restoreGraphicsState();
    auto barHeight = [&](int x) {
        int height = 0;
        for (int y = 0; y < 200; ++y) {
            std::array<std::uint8_t, 4> pixel = context->pixelAt(x, y);
            if (std::abs(pixel[0] - 51) <= 3 && std::abs(pixel[1] - 102) <= 3 && std::abs(pixel[2] - 191) <= 3) ++height;
        }
        return height;
    };
    // Three slots of 284 / 3 points from x = 8, each bar half a slot wide from the slot's quarter.
    const int tallest = barHeight(8 + 284 / 6 + 284 / 3);
    ASSERT_GT(tallest, 50);
    // Each bar's edge pixels may be partly covered: a few pixels either way.
    EXPECT_NEAR(barHeight(8 + 284 / 6), tallest * 72.1 / 227.1, 3);
    EXPECT_NEAR(barHeight(8 + 284 / 6 + 2 * 284 / 3), tallest * 182.7 / 227.1, 3);
}

TEST(ChartValues, ThePrintedChartWritesTheValuesAndCategories) {
    AlbumsChart chart;
    ScratchFolder folder;
    const std::string pdf = folder.path() + "/albums.pdf";
    std::string error;
    ASSERT_EQ(ZNRPrintDocumentToPDFFile(chart.document.get(), pdf, &error), ZNRMergePrinter::Result::printed) << error;
    const std::string text = testsupport::pdfPageText(pdf, 1, false);
    for (const char* word : {"72.1", "227.1", "182.7", "Blue", "Kind", "Low"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    EXPECT_EQ(text.find("72.09"), std::string::npos) << "no binary noise: " << text;
}

TEST(ChartValues, AChartOfTheMasterGroupMergePrintsItsPageOnceNotOncePerRecord) {
    // It plots all the records at once: printing it again for each record
    // would repeat the whole chart on as many pages.
    AlbumsChart chart;
    ScratchFolder folder;
    auto run = ZNRDocumentMergeRunWithParameters(chart.document.get(), nullptr);
    EXPECT_EQ(run->numberOfPageSets(), 1u);
    ZNRMergeRunRecordSource source(run.get());
    ZNRMergePrinter printer(chart.document.get(), &source);
    const std::string pdf = folder.path() + "/merged.pdf";
    ASSERT_EQ(printer.printToPDFFile(pdf), ZNRMergePrinter::Result::printed) << printer.lastError();
    ASSERT_EQ(testsupport::pdfPageCount(pdf), 1);
    const std::string text = testsupport::pdfPageText(pdf, 1, false);
    for (const char* word : {"72.1", "227.1", "182.7", "Blue", "Kind", "Low"}) {
        const std::size_t first = text.find(word);
        EXPECT_TRUE(first != std::string::npos && text.find(word, first + 1) == std::string::npos)
            << word << " once in " << text;
    }
}

} // namespace
