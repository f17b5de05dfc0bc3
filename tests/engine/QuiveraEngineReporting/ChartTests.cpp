// Charts plot a report group's records through two tokens: which data types
// a pair of tokens allows, the points each type makes, what is drawn, and
// what survives archiving and undo.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/charts/ZNR2DGraph.h"
#include "QuiveraEngineReporting/charts/ZNRChartPlotPoints.h"
#include "QuiveraEngineReporting/charts/ZNRPieChart.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/GraphicsContext.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include "support/ArchiveForgery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Makes a record as a plain dictionary whose keys are the key paths the tokens ask for. The amount
// is made from decimal text and units from an int, so the records offer two different numeric
// classes next to a string. The dictionary stays mutable, which one test uses to take a field
// away.
ns::Ref<ns::Object> sale(const char* region, const char* amount, int units) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(region).get(), "region");
    record->setObjectForKey(ns::DecimalNumber::decimalNumberWithString(amount).get(), "amount");
    record->setObjectForKey(ns::Number::withInt(units).get(), "units");
    return record;
}

// The entity is always Sale. The value class matters as much as the key path, because it decides
// whether a chart may treat the token as a number.
ns::Ref<ZNRMergeToken> token(const char* keyPath, const char* valueClass) {
    return ZNRMergeToken::mergeToken("Sale", keyPath, valueClass);
}

// A document with one page and a master group of three sales, shared by most tests here. Grouped
// by region, North has two records with amounts 10.50 and 0.25, and South has one with amount 4.
// Counts are therefore 2 and 1, and sums 10.75 and 4. Page, charts and bitmap are all 200 by 100,
// so one point of the page is one pixel.
struct SalesDocument {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRInMemoryReportGroup> group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");

    SalesDocument() {
        group->setIsMaster(true);
        group->setObjectArray({sale("North", "10.50", 3), sale("South", "4", 1), sale("North", "0.25", 5)});
        ZNRDocumentAddReportGroup(document.get(), group.get());
        document->selectedPage()->setSize({200, 100});
    }
    template <class Chart>
    ns::Ref<Chart> chart() {
        // The chart fills the page and is bound to the sales group. It is left without tokens, so
        // a test sets the ones it needs.
        auto chart = ns::make<Chart>();
        chart->setBounds({{0, 0}, {200, 100}});
        document->selectedPage()->addGraphic(chart.get());
        chart->setMergeDataSource(group.get());
        return chart;
    }
    // Draws the whole page afresh into a new bitmap and returns one pixel of it, so any change to
    // the page shows up in the next call.
    Pixel drawnAt(int x, int y) {
        auto view = ZNRPageView::pageViewWithPage(document->selectedPage());
        auto context = ns::GraphicsContext::contextWithPixelSize(200, 100);
        // The current context is shared state; saving and restoring it keeps this drawing from
        // leaking into whatever is drawn later.
        ns::GraphicsContext::saveGraphicsState();
        ns::GraphicsContext::setCurrentContext(context.get());
        view->drawRect(view->bounds());
        ns::GraphicsContext::restoreGraphicsState();
        // Callers count y from the bottom of the page, while the bitmap counts rows from the top.
        // With 100 rows, y = 70 reads row 29 and y = 0 reads row 99.
        return context->pixelAt(x, 99 - y);
    }
};

TEST(Charts, EngineClassesAreFoundByName) {
    for (const char* name : {"ZNRChart", "ZNR2DGraph", "ZNRPieChart", "ZNR2DChartDataSource"})
        EXPECT_NE(ns::Class::named(name), nullptr) << name;
    // The check is a method of the class side, so the class found by name is cast to its metaclass
    // type first.
    auto* meta = ns::metaclassCast<ZNR2DChartDataSource>(ns::Class::named("ZNR2DChartDataSource"));
    EXPECT_TRUE(meta->classNameIsNumeric(ZNRValueClassNameNumber));
    EXPECT_TRUE(meta->classNameIsNumeric(ZNRValueClassNameDecimalNumber));
    EXPECT_FALSE(meta->classNameIsNumeric(ZNRValueClassNameString));
    EXPECT_FALSE(meta->classNameIsNumeric(ZNRValueClassNameDate));
}

TEST(Charts, DataTypesAllowedByTheTokens) {
    // A null class means that the token is left unset. The rows show the rule: Count is allowed
    // even without tokens, Sum needs a numeric Y, and X-Y needs both to be numeric. A date isn't
    // numeric, so the last row allows Sum through its Y but not X-Y.
    struct Case {
        const char* x;
        const char* y;
        bool count, sum, xy;
    } cases[] = {
        {nullptr, nullptr, true, false, false},
        {ZNRValueClassNameString, ZNRValueClassNameDecimalNumber, true, true, false},
        {ZNRValueClassNameNumber, ZNRValueClassNameDecimalNumber, true, true, true},
        {ZNRValueClassNameDecimalNumber, ZNRValueClassNameString, true, false, false},
        {ZNRValueClassNameDate, ZNRValueClassNameNumber, true, true, false},
    };
    for (const auto& c : cases) {
        // A new source for each row, so no token is left over from the row before.
        auto source = ns::make<ZNR2DChartDataSource>();
        if (c.x) source->setXMergeToken(token("x", c.x).get());
        if (c.y) source->setYMergeToken(token("y", c.y).get());
        EXPECT_EQ(source->isAllowedDataType(ZNRChartDataTypeCount), c.count) << (c.x ? c.x : "-");
        EXPECT_EQ(source->isAllowedDataType(ZNRChartDataTypeSum), c.sum) << (c.x ? c.x : "-");
        EXPECT_EQ(source->isAllowedDataType(ZNRChartDataTypeXY), c.xy) << (c.x ? c.x : "-");
        // Neither -1 nor 3 stands for a data type, so both are refused whatever the tokens are.
        EXPECT_FALSE(source->isAllowedDataType(-1));
        EXPECT_FALSE(source->isAllowedDataType(3));
    }
    auto source = ns::make<ZNR2DChartDataSource>();
    // The setter doesn't throw for an unknown type; the source stays at Count, which is also what
    // a new one starts with.
    source->setChartDataType(7);
    EXPECT_EQ(source->chartDataType(), ZNRChartDataTypeCount);
}

TEST(Charts, PointsPerDataType) {
    SalesDocument sales;
    auto records = sales.group->fetchRecords();
    auto source = ns::make<ZNR2DChartDataSource>();
    source->setXMergeToken(token("region", ZNRValueClassNameString).get());
    source->setYMergeToken(token("amount", ZNRValueClassNameDecimalNumber).get());

    // No type has been set, so this plots counts: the Y token is present but the amounts play no
    // part, and North gets 2 for its two records.
    auto points = source->pointsForRecords(records, sales.document.get());
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].label, "North");
    EXPECT_EQ(points[0].y, 2);
    EXPECT_EQ(points[1].label, "South");
    EXPECT_EQ(points[1].y, 1);

    source->setChartDataType(ZNRChartDataTypeSum);
    points = source->pointsForRecords(records, sales.document.get());
    ASSERT_EQ(points.size(), 2u);
    // 10.50 and 0.25 add up to 10.75 for North.
    EXPECT_DOUBLE_EQ(points[0].y, 10.75);
    EXPECT_DOUBLE_EQ(points[1].y, 4);

    // X-Y: one point per record, ordered along X; a record without numbers is left out.
    records.push_back(sale("East", "1", 0));
    // sale returns a MutableDictionary, which makes the cast valid. The record keeps units of 0,
    // so if it were not left out it would come first, at x = 0.
    static_cast<ns::MutableDictionary*>(records.back().get())->removeObjectForKey("amount");
    // X now has to be numeric for X-Y, so the region token gives way to units.
    source->setXMergeToken(token("units", ZNRValueClassNameNumber).get());
    source->setChartDataType(ZNRChartDataTypeXY);
    points = source->pointsForRecords(records, sales.document.get());
    ASSERT_EQ(points.size(), 3u);
    // Units come in the order 3, 1, 5 and must leave as 1, 3, 5. The y value of the last point,
    // 0.25, shows that each amount moved along with its own units.
    EXPECT_EQ(points[0].x, 1);
    EXPECT_EQ(points[1].x, 3);
    EXPECT_EQ(points[2].x, 5);
    EXPECT_DOUBLE_EQ(points[2].y, 0.25);
}

// Allows a difference of up to 40 in each of red, green and blue, and ignores alpha. North and
// South differ by 179 in red alone, so the tolerance can't confuse them.
bool near(Pixel p, Pixel want) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(p[i]) - int(want[i])) > 40) return false;
    return true;
}

TEST(Charts, PieWedgesAndBarsAreDrawnFromTheRecords) {
    // Two North records and one South: North's wedge takes two thirds clockwise
    // from the top, so the right half is North's colour and the lower left South's.
    SalesDocument sales;
    auto pie = sales.chart<ZNRPieChart>();
    pie->dataSource()->setXMergeToken(token("region", ZNRValueClassNameString).get());
    // North comes first in the plot and so has the first series colour; South has the second.
    const Pixel north{51, 102, 191, 255}, south{230, 115, 25, 255}, white{255, 255, 255, 255};
    // The pie's centre is at (100, 50). This point lies straight to the right, a quarter turn from
    // the top and well within North's 240 degrees.
    EXPECT_TRUE(near(sales.drawnAt(130, 50), north));
    // 25 left of the centre and 10 below it is about 248 degrees clockwise from the top, just past
    // the end of North's wedge at 240.
    EXPECT_TRUE(near(sales.drawnAt(75, 40), south));
    // The pie can't be wider than the page is high, so its left edge is no further out than x =
    // 50, and x = 5 is bare page.
    EXPECT_TRUE(near(sales.drawnAt(5, 50), white));

    // Bars: North's count (2) reaches twice as high as South's (1).
    sales.document->selectedPage()->removeGraphic(pie.get());
    // The pie was removed first, because both charts cover the whole page and would be drawn over
    // each other.
    auto graph = sales.chart<ZNR2DGraph>();
    graph->dataSources()->dataSource()->setXMergeToken(token("region", ZNRValueClassNameString).get());
    // Slots of 92 points from x = 8, bars of 46 from the slot's quarter; the plot is 84 high from y = 8.
    EXPECT_TRUE(near(sales.drawnAt(40, 70), north));
    // The second slot starts at 100 and its bar runs from 123 to 169, so x = 130 is inside South's
    // bar. The bar has North's colour because both belong to one series. At y = 30 the point is
    // within the bar; at y = 70 it is above it.
    EXPECT_TRUE(near(sales.drawnAt(130, 30), north));
    EXPECT_TRUE(near(sales.drawnAt(130, 70), white));
}

TEST(Charts, AChartWithNothingToPlotShowsSampleFiguresOnTheScreenButNotInPrint) {
    SalesDocument sales;
    struct Case {
        const char* what;
        // Each chart is made when its case runs and not when the table is built, because making it
        // also puts it on the shared page.
        std::function<ns::Ref<ZNRChart>()> make;
        // Inside the first sample wedge or bar.
        int x, y;
    };
    const Case cases[] = {
        {"a new pie", [&] { return ns::Ref<ZNRChart>(sales.chart<ZNRPieChart>()); }, 112, 56},
        {"a new graph", [&] { return ns::Ref<ZNRChart>(sales.chart<ZNR2DGraph>()); }, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ns::Ref<ZNRChart> chart = c.make();
        // sales.chart binds the chart to the sales group, so the binding is taken away again to
        // leave it with nothing to plot.
        chart->setMergeDataSource(nullptr);
        bool placeholder = false;
        // True asks for what the screen shows. The second argument reports whether the points are
        // samples, so a caller can tell them from real data.
        auto shown = chart->seriesToDraw(true, &placeholder);
        EXPECT_TRUE(placeholder);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_GT(shown.front().size(), 1u);
        // False asks for what is printed: the series hold no points, and the flag must be set back
        // to false, since it is still true from the call above.
        for (const auto& points : chart->seriesToDraw(false, &placeholder)) EXPECT_TRUE(points.empty());
        EXPECT_FALSE(placeholder);
        // Drawn: the first sample figure in the first series colour, where
        // a chart without data drew nothing but its frame.
        const Pixel first{51, 102, 191, 255};
        EXPECT_TRUE(near(sales.drawnAt(c.x, c.y), first));
        // Takes the chart off the page so that the next case's pixel isn't covered by it.
        sales.document->selectedPage()->removeGraphic(chart.get());
    }
    // With records to plot, the records are drawn, not the sample.
    auto pie = sales.chart<ZNRPieChart>();
    pie->dataSource()->setXMergeToken(token("region", ZNRValueClassNameString).get());
    // Starts as true, so the check below passes only if the call clears it.
    bool placeholder = true;
    auto shown = pie->seriesToDraw(true, &placeholder);
    EXPECT_FALSE(placeholder);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().size(), 2u) << "North and South";
}

TEST(Charts, ArchivesKeepTokensTypeAndTheGroupByName) {
    SalesDocument sales;
    auto graph = sales.chart<ZNR2DGraph>();
    graph->dataSources()->dataSource()->setXMergeToken(token("units", ZNRValueClassNameNumber).get());
    graph->dataSources()->dataSource()->setYMergeToken(token("amount", ZNRValueClassNameDecimalNumber).get());
    graph->dataSources()->dataSource()->setChartDataType(ZNRChartDataTypeXY);
    // A second source without tokens, so the copy has to restore the number of sources and still
    // give the configured one first.
    graph->dataSources()->addDataSource();

    auto data = ns::KeyedArchiver::archivedDataWithRootObject(graph.get());
    auto copy = ns::dynamicCast<ZNR2DGraph>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->dataSources()->numberOfDataSources(), 2u);
    auto* source = copy->dataSources()->dataSource();
    EXPECT_EQ(source->chartDataType(), ZNRChartDataTypeXY);
    ASSERT_TRUE(source->xMergeToken());
    // The copy has token objects of its own, so they are compared by value and not by pointer.
    EXPECT_TRUE(source->xMergeToken()->isEqual(token("units", ZNRValueClassNameNumber).get()));
    // The archive carries the group's name and not the group. The copy looks the group up once it
    // is on a page of a document that has one by that name, which is why the records appear only
    // after addGraphic.
    EXPECT_EQ(copy->mergeDataSourceName(), "Sales");
    EXPECT_EQ(copy->mergeDataSource(), nullptr);  // in no document yet
    sales.document->selectedPage()->addGraphic(copy.get());
    EXPECT_EQ(copy->mergeDataSource(), sales.group.get());
    EXPECT_EQ(copy->records().size(), 3u);

    // The pie keeps its data source in a different way from the graph, so its round trip is
    // checked separately.
    auto pie = sales.chart<ZNRPieChart>();
    auto pieCopy = ns::dynamicCast<ZNRPieChart>(ns::KeyedUnarchiver::unarchiveObjectWithData(
        ns::KeyedArchiver::archivedDataWithRootObject(pie.get()).get()));
    ASSERT_TRUE(pieCopy);
    EXPECT_EQ(pieCopy->mergeDataSourceName(), "Sales");
}

TEST(Charts, ChangesAreUndoneOnTheDocument) {
    SalesDocument sales;
    auto pie = sales.chart<ZNRPieChart>();
    ns::UndoManager* undo = sales.document->undoManager();
    // Making the document and the chart may have registered steps of their own; clearing them
    // leaves just the three made below.
    undo->removeAllActions();
    // Without grouping by event, the changes don't run together into one step, and each step has
    // to open and close its own group.
    undo->setGroupsByEvent(false);
    auto step = [&](auto change) {
        undo->beginUndoGrouping();
        change();
        undo->endUndoGrouping();
    };
    // Three steps, undone below in reverse order: the group comes back first, then the type
    // returns to Count, and last the Y token goes away.
    step([&] { pie->dataSource()->setYMergeToken(token("amount", ZNRValueClassNameDecimalNumber).get()); });
    step([&] { pie->dataSource()->setChartDataType(ZNRChartDataTypeSum); });
    step([&] { pie->setMergeDataSource(nullptr); });
    EXPECT_EQ(pie->mergeDataSource(), nullptr);
    undo->undo();
    EXPECT_EQ(pie->mergeDataSource(), sales.group.get());
    undo->undo();
    EXPECT_EQ(pie->dataSource()->chartDataType(), ZNRChartDataTypeCount);
    undo->undo();
    EXPECT_EQ(pie->dataSource()->yMergeToken(), nullptr);
    // One redo repeats the earliest step alone, which set the Y token.
    undo->redo();
    EXPECT_NE(pie->dataSource()->yMergeToken(), nullptr);
}

TEST(Charts, RelatedGroupsPlotTheItemsOfTheRecordBeingMerged) {
    SalesDocument sales;
    auto lines = ZNRInMemoryReportGroup::reportGroup("Lines", "Line");
    // The key path makes this a related group: it has no object array here, and its records are
    // what the record being merged holds under "lines".
    lines->setKeyPath("lines");
    ZNRDocumentAddReportGroup(sales.document.get(), lines.get());
    auto pie = sales.chart<ZNRPieChart>();
    pie->setMergeDataSource(lines.get());
    EXPECT_TRUE(pie->records().empty());  // no record outside a merge

    auto order = ns::make<ns::MutableDictionary>();
    auto items = ns::make<ns::MutableArray>();
    items->addObject(sale("West", "1", 1).get());
    items->addObject(sale("West", "2", 2).get());
    order->setObjectForKey(items.get(), "lines");
    // The order becomes the record being merged, and making its page set current is what lets the
    // chart find it.
    auto pageSet = ZNRMergePageSet::pageSet(sales.document.get(), 0, order.get());
    ZNRMergePageSet::setCurrentPageSetForDocument(sales.document.get(), pageSet.get());
    EXPECT_EQ(pie->records().size(), 2u);
    // The current page set is kept per document and outside this test's variables, so it is
    // cleared before pageSet and order go away.
    ZNRMergePageSet::setCurrentPageSetForDocument(sales.document.get(), nullptr);
}


TEST(Charts, RedrawsPlotTheRecordsOncePerChangeOfTheData) {
    SalesDocument sales;
    auto graph = sales.chart<ZNR2DGraph>();
    ZNR2DChartDataSource* source = graph->dataSources()->dataSource();
    source->setXMergeToken(token("region", ZNRValueClassNameString).get());
    auto categories = [&] {
        // Reads the labels the way the screen does. This too must be answered from the points
        // already plotted, or the counts below would be off.
        std::vector<std::string> labels;
        const auto series = graph->seriesToDraw(true);
        for (const auto& point : series.front()) labels.push_back(point.label);
        return labels;
    };
    // The first draw does the plotting, so the count is taken after it. The later checks look at
    // how far the count moves and not at its value.
    sales.drawnAt(0, 0);
    const std::uint64_t first = graph->numberOfPlottings();
    sales.drawnAt(0, 0);
    EXPECT_EQ(categories(), (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(graph->numberOfPlottings(), first) << "nothing changed, nothing is fetched again";

    // Each change of the data or of the chart's own binding is plotted once, and shows.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> shown;
    };
    // The order matters, since each change starts from the state the one before it left. The limit
    // of 1 cuts East and West down to East, its undo brings West back, and the units token then
    // labels the same two records 1 and 2.
    const Change changes[] = {
        {"new records", [&] { sales.group->setObjectArray({sale("East", "1", 1), sale("West", "2", 2)}); },
         {"East", "West"}},
        {"a fetch limit", [&] { sales.group->setFetchLimit(1); }, {"East"}},
        {"its undo", [&] { sales.group->undoManager()->undo(); }, {"East", "West"}},
        {"another X token", [&] { source->setXMergeToken(token("units", ZNRValueClassNameNumber).get()); }, {"1", "2"}},
    };
    for (const auto& change : changes) {
        // Two draws and one reading of the labels follow each change, yet the count may rise by
        // exactly one: zero would mean stale points, more would mean needless fetching.
        const std::uint64_t before = graph->numberOfPlottings();
        change.make();
        sales.drawnAt(0, 0);
        EXPECT_EQ(categories(), change.shown) << change.what;
        sales.drawnAt(0, 0);
        EXPECT_EQ(graph->numberOfPlottings(), before + 1) << change.what;
    }
}

TEST(Charts, ARelatedGroupIsPlottedForEachRecordMerged) {
    SalesDocument sales;
    auto lines = ZNRInMemoryReportGroup::reportGroup("Lines", "Line");
    lines->setKeyPath("lines");
    ZNRDocumentAddReportGroup(sales.document.get(), lines.get());
    auto pie = sales.chart<ZNRPieChart>();
    pie->setMergeDataSource(lines.get());
    pie->dataSource()->setXMergeToken(token("region", ZNRValueClassNameString).get());
    // The chart and the group stay the same in both passes and only the merged record changes.
    // Points kept from the first pass would show West where East is expected.
    for (const char* region : {"West", "East"}) {
        auto order = ns::make<ns::MutableDictionary>();
        auto items = ns::make<ns::MutableArray>();
        items->addObject(sale(region, "1", 1).get());
        order->setObjectForKey(items.get(), "lines");
        auto pageSet = ZNRMergePageSet::pageSet(sales.document.get(), 0, order.get());
        ZNRMergePageSet::setCurrentPageSetForDocument(sales.document.get(), pageSet.get());
        // Asks for the printed form, where no sample figures can stand in for missing records.
        EXPECT_EQ(pie->seriesToDraw(false).front().front().label, region);
        ZNRMergePageSet::setCurrentPageSetForDocument(sales.document.get(), nullptr);
    }
}

TEST(Charts, DamagedArchivesAreRefused) {
    auto text = ns::String::with("North");
    // Each entry names the class an archive claims to hold and writes its damaged contents: a data
    // type out of range, a string where a token belongs, an empty list of sources, a string where
    // a data source belongs, and a graph with nothing written at all.
    const std::vector<std::pair<ns::Class*, std::function<void(ns::Coder*)>>> forgeries = {
        {ZNR2DChartDataSource::classObject(), [](ns::Coder* c) { c->encodeInt(9, "ZNRChartDataType"); }},
        {ZNR2DChartDataSource::classObject(), [&](ns::Coder* c) { c->encodeObject(text.get(), "ZNRXMergeToken"); }},
        {ZNRChartDataSources::classObject(), [](ns::Coder* c) { c->encodeObject(ns::make<ns::MutableArray>().get(), "ZNRDataSources"); }},
        {ZNRPieChart::classObject(), [&](ns::Coder* c) { c->encodeObject(text.get(), "ZNRDataSource"); }},
        {ZNR2DGraph::classObject(), [](ns::Coder*) {}},
    };
    for (std::size_t i = 0; i < forgeries.size(); ++i) {
        SCOPED_TRACE(i);
        auto forgery = ns::make<ArchiveForgery>();
        forgery->as = forgeries[i].first;
        forgery->write = forgeries[i].second;
        auto data = ns::KeyedArchiver::archivedDataWithRootObject(forgery.get());
        // Archiving the forgery succeeds; the refusal has to come while reading, as an
        // ns::Exception and not as a half-filled chart.
        EXPECT_THROW(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()), ns::Exception);
    }
}

} // namespace

TEST(Charts, AnXYLineOfAMillionPointsKeepsWhatItsPixelsShow) {
    // A million points over 100 points of width, in order of x, y jumping about.
    const int count = 1000000;
    std::vector<ns::Point> points;
    points.reserve(count);
    // x rises steadily from 0 to just under 100, while y jumps between 0 and 99.9 in steps of 0.1.
    // The LL matters: 999999 times 7919 is nearly 8 billion, more than an int holds.
    for (int i = 0; i < count; ++i)
        points.push_back({100.0f * float(i) / float(count), float((i * 7919LL) % 1000) / 10.0f});
    const std::vector<ns::Point> line = ZNRChartLinePointsForColumns(points);
    const std::size_t columns = std::size_t(100 * ZNRChartPlotCellsPerPoint);
    // Four points per column leave room for where the line enters, its lowest and highest points,
    // and where it leaves.
    EXPECT_LE(line.size(), 4 * columns);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.front(), points.front());
    EXPECT_EQ(line.back(), points.back());
    // Every column still reaches its lowest and its highest point.
    auto column = [](const ns::Point& p) { return int(std::floor(p.x * ZNRChartPlotCellsPerPoint)); };
    // Maps each column to its lowest and highest y. A column's first point starts it with both set
    // to that y, and later points widen the range.
    auto reachOf = [&](const std::vector<ns::Point>& from) {
        std::map<int, std::pair<float, float>> reach;
        for (const ns::Point& p : from) {
            auto at = reach.try_emplace(column(p), p.y, p.y).first;
            at->second = {std::min(at->second.first, p.y), std::max(at->second.second, p.y)};
        }
        return reach;
    };
    // Comparing the maps checks two things at once: no column has been lost or added, and its
    // extremes are exactly the original ones.
    EXPECT_EQ(reachOf(line), reachOf(points));
    // Markers: one per cell the points fall in, none lost.
    EXPECT_LE(ZNRChartMarkerPointsForCells(points).size(), columns * std::size_t(100 * ZNRChartPlotCellsPerPoint));

    // A line that goes back and forth between columns is left as it is.
    std::vector<ns::Point> zigzag{{0, 0}, {10, 5}, {0, 10}, {10, 15}};
    // Here x goes from 10 back to 0, so merging points by column would change the path the line
    // takes.
    EXPECT_EQ(ZNRChartLinePointsForColumns(zigzag), zigzag);
    // The points at 1 and 1.1 share a cell and give one marker, the point at 5 gives another, and
    // the point whose x is not a number gives none, which makes two.
    EXPECT_EQ(ZNRChartMarkerPointsForCells({{1, 1}, {1.1f, 1.1f}, {5, 5}, {NAN, 2}}).size(), 2u);
}
