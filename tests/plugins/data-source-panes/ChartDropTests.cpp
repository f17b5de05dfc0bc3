// Report groups dropped on charts: which drags the chart handler takes, the
// two tokens chosen 0.1 s after the drop and how they bind the chart, and
// the bound chart printed over the group's records.
#include "DataSourcePanes.h"

#include "QuiveraUIReporting/DragHandlers/QVTokenChooserController.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRPrintMerge.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/charts/ZNR2DGraph.h"
#include "QuiveraEngineReporting/charts/ZNRPieChart.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "appkit/Button.h"
#include "appkit/Panel.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/TextField.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "support/PdfColours.h"

#include <algorithm>

using namespace ns;

namespace {

// A test offers the group's name on the pasteboard, hovers and drops, and then lets the delayed
// binding run, which opens the token chooser. The chooser's answer therefore has to be queued
// before the delayed work runs. The constructor gives the document a "Track" group made from the
// imported library, and the results are read from the chart's data source and the undo manager.
struct ChartDrops : DataSourcePanes {
    Ref<ZNRBaseReportGroup> tracks;
    // Looked up once the base fixture is built, as bases are constructed before members.
    QVDragOperationHandler* handler = handlerNamed("Entity handler");

    ChartDrops() {
        document->resourceWithNameOfTypeCreate(libraryFile("iTunes Music Library.xml"), library()->resourceTypeKey(),
                                               true, true);
        tracks = ZNRBaseReportGroup::reportGroupOfClass(Class::named(library()->reportGroupClassName()), "Track", "");
        ZNRDocumentAddReportGroup(document.get(), tracks.get());
        ZNRDocumentSetMasterEntityName(document.get(), "Track");
        // The set-up must not be left to undo, since tests check that the history is empty after a
        // cancel or after one undo.
        document->undoManager()->removeAllActions();
    }
    template <class Chart>
    Ref<Chart> place(Rect bounds) {
        // The returned reference keeps the chart alive even after the page has let go of it, so a
        // test that wants the chart freed must clear its own reference.
        Ref<Chart> chart = make<Chart>();
        chart->setBounds(bounds);
        page()->addGraphic(chart.get());
        return chart;
    }
    void offerGroup(const std::string& name) {
        // Only the group name type is declared, and the string under it is the name by which the
        // document's group is found.
        pasteboard->declareTypes({QuiveraEngineReportGroupNamePasteboardType}, nullptr);
        pasteboard->setString(name, QuiveraEngineReportGroupNamePasteboardType);
    }
    static QVTokenChooserController* chooserOf(Window* panel) {
        // Gives null for no panel, and also for a panel whose delegate is of another class.
        return panel ? dynamicCast<QVTokenChooserController>(panel->delegate()) : nullptr;
    }
    // The chooser keeps the tokens of these key paths, in this order, as a
    // person drags rows up and out; whether OK was enabled then.
    static bool keepTokens(QVTokenChooserController* chooser, const std::vector<std::string>& keyPaths) {
        // The index is both the key path looked for and the row it goes to. For {"plays",
        // "artist"}, plays moves to row 0, then artist is looked up again and moves to row 1. Rows
        // already placed stay put, because later moves end below them.
        for (std::size_t wanted = 0; wanted < keyPaths.size(); ++wanted) {
            // Fetched anew on each pass, since every move changes the order of the rows.
            const auto& tokens = chooser->mergeTokens();
            auto at = std::find_if(tokens.begin(), tokens.end(),
                                   [&](const auto& token) { return token->keyPath() == keyPaths[wanted]; });
            EXPECT_NE(at, tokens.end()) << keyPaths[wanted];
            // Stops here because the end iterator would give a row number past the last token.
            if (at == tokens.end()) return false;
            chooser->tableViewDidMoveRow(nullptr, at - tokens.begin(), static_cast<long>(wanted));
        }
        // The wanted tokens are now on top, so rows are taken off the bottom until just those are
        // left. The loop runs only while there are more rows than wanted, so the last row's number
        // can't fall below zero.
        while (chooser->numberOfMergeTokens() > keyPaths.size())
            chooser->tableViewRemoveRow(nullptr, static_cast<long>(chooser->numberOfMergeTokens()) - 1);
        return chooser->OKButton()->isEnabled();
    }
    // When the chooser opens, the person keeps `keyPaths` and presses OK.
    void thenChooses(std::vector<std::string> keyPaths) {
        // The key paths are captured by copy, since the answer runs when the chooser opens, after
        // this call has returned.
        harness.thenUser([this, keyPaths](Window* panel) {
            EXPECT_TRUE(keepTokens(chooserOf(panel), keyPaths));
            harness.pressButton(panel, "OK");
        });
    }
    // As the host does: the pointer rests there, then the drop.
    bool hoverAndDrop(Point point) {
        // The hover has to come first: the handler finds its chart there, and a drop without one
        // is refused.
        hover(handler, point);
        return drop(handler, point);
    }
    // Drops the group on the chart's middle and lets the binding run.
    bool dropOn(ZNRChart* chart, const std::string& group = "Track") {
        offerGroup(group);
        const Rect b = chart->bounds();
        // The middle of the bounds: a chart at (100, 100) sized 120 by 120 is hit at (160, 160).
        const bool performed = hoverAndDrop({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
        // Cleared between the drop and the delayed binding, so anything to undo afterwards comes
        // from the binding alone.
        document->undoManager()->removeAllActions();
        runDelayedChanges();
        return performed;
    }
    static ZNR2DChartDataSource* boundSource(ZNRChart* chart) {
        // A 2D graph reaches its source through dataSources(), a pie chart holds it directly. The
        // cast below is unchecked, so only these two kinds of chart may be passed in.
        if (auto* graph = dynamicCast<ZNR2DGraph>(chart)) return graph->dataSources()->dataSource();
        return static_cast<ZNRPieChart*>(chart)->dataSource();
    }
};

// "-" stands for no token, so a missing one shows up as a plain mismatch in the failure message.
std::string keyPathOf(const ZNRMergeToken* token) { return token ? token->keyPath() : "-"; }

TEST_F(ChartDrops, OnlyOneChartAloneInsideTheKeyGraphicIsTaken) {
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->priority(), 90u);
    // The pie covers 100 to 220 both ways, the graph 300 to 460 across and 100 to 220 down, and
    // the rectangle 100 to 180 by 400 to 460. The points (160, 160), (380, 160) and (120, 420)
    // below therefore each hit just one of them.
    Ref<ZNRPieChart> pie = place<ZNRPieChart>({{100, 100}, {120, 120}});
    Ref<ZNR2DGraph> graph = place<ZNR2DGraph>({{300, 100}, {160, 120}});
    Ref<ZNRGraphic> rectangle = addFilled({{100, 400}, {80, 60}});
    struct Case {
        const char* name;
        ZNRGraphicList selection;
        Point point;
        DragOperation expected;
    } cases[] = {
        {"one pie chart", {}, {160, 160}, DragOperationCopy},
        {"one 2D graph", {}, {380, 160}, DragOperationCopy},
        {"the pie selected alone", {pie.get()}, {160, 160}, DragOperationCopy},
        {"the pie selected with another graphic", {pie.get(), rectangle.get()}, {160, 160}, DragOperationNone},
        {"a rectangle", {}, {120, 420}, DragOperationNone},
        {"the empty page", {}, {500, 600}, DragOperationNone},
        {"outside the page", {}, {-20, -20}, DragOperationNone},
    };
    offerGroup("Track");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Set for every case, even when empty, so that no selection carries over from the case
        // before.
        page()->setSelectedGraphics(each.selection);
        EXPECT_EQ(hover(handler, each.point), each.expected);
        // A chart that is taken is the one graphic highlighted; a declined drag highlights
        // nothing.
        EXPECT_EQ(handler->highlightedGraphics().size(), each.expected == DragOperationNone ? 0u : 1u);
        // Ends the drag, so that the highlight of this case can't count in the next one.
        handler->deactivateInPageView(view());
    }
    page()->setSelectedGraphics({});

    // Inside a group being edited, the group is the key graphic: the chart
    // outside it is declined, the one inside taken.
    Ref<ZNRPieChart> inner = place<ZNRPieChart>({{100, 600}, {60, 60}});
    Ref<ZNRGraphic> group = page()->groupGraphics({inner});
    // Nothing is left selected after the grouping, so the key graphic alone decides what is taken.
    page()->setSelectedGraphics({});
    page()->setKeyGraphic(group.get());
    // The same point was taken in the first case above, so the key graphic is what makes the
    // difference. The second point, (130, 630), is the middle of the pie inside the group.
    EXPECT_EQ(hover(handler, {160, 160}), DragOperationNone);
    handler->deactivateInPageView(view());
    EXPECT_EQ(hover(handler, {130, 630}), DragOperationCopy);
    handler->deactivateInPageView(view());
    page()->setKeyGraphic(nullptr);

    // Other data is declined; so is a page view that shows no page.
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    // The text is the same group name, so it is the pasteboard type that gets the drag declined.
    pasteboard->setString("Track", NSStringPboardType);
    EXPECT_EQ(hover(handler, {160, 160}), DragOperationNone);
    offerGroup("Track");
    Ref<ZNRPageEditorView> pageless = make<ZNRPageEditorView>();
    // hover() takes no page view, so the handler is called directly with the one that has no page.
    dragAt({160, 160}, [&](DraggingInfo* info) {
        EXPECT_EQ(handler->draggingUpdated(info, document.get(), pageless.get(), {160, 160}), DragOperationNone);
    });
}

TEST_F(ChartDrops, ADropIsTakenOnlyWithTheGroupsNameFirstAndAfterAChartWasFound) {
    Ref<ZNRPieChart> pie = place<ZNRPieChart>({{100, 100}, {120, 120}});
    // Another type of the pasteboard's first: the handler's own type is not offered.
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    pasteboard->setString("Track", NSStringPboardType);
    EXPECT_FALSE(hoverAndDrop({160, 160}));
    offerGroup("Track");
    EXPECT_FALSE(hoverAndDrop({500, 600})) << "no chart under the drop";
    EXPECT_EQ(harness.answersLeft(), 0u);
    // Running the delayed work shows that neither refused drop left a binding waiting.
    runDelayedChanges();
    EXPECT_EQ(pie->mergeDataSource(), nullptr);
}

TEST_F(ChartDrops, TheChosenTokensBindTheChartWithANumberAsYAndTheNearestAllowedType) {
    // A number goes to Y wherever it stands in the list. Of two numbers the first becomes Y, so
    // {"year", "time"} gives X time and Y year, while two strings keep their order. The type
    // changes only when the pair doesn't suit it: XY with a string becomes Sum, and Sum without a
    // number becomes Count.
    struct Case {
        const char* name;
        bool graph;
        int typeBefore;
        std::vector<std::string> chosen;
        const char *x, *y;
        int typeAfter;
    } cases[] = {
        {"number then string: counting turns to summing the numbers", false, ZNRChartDataTypeCount,
         {"plays", "artist"}, "artist", "plays", ZNRChartDataTypeSum},
        {"string then number: counting turns to summing the numbers", true, ZNRChartDataTypeCount,
         {"artist", "plays"}, "artist", "plays", ZNRChartDataTypeSum},
        {"type XY, a string and a number", true, ZNRChartDataTypeXY, {"artist", "time"}, "artist", "time",
         ZNRChartDataTypeSum},
        {"type XY, two numbers", true, ZNRChartDataTypeXY, {"year", "time"}, "time", "year", ZNRChartDataTypeXY},
        {"type Sum, two strings", false, ZNRChartDataTypeSum, {"artist", "album"}, "artist", "album",
         ZNRChartDataTypeCount},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Both branches are converted to the common chart reference, as the conditional operator
        // needs one type for its two results.
        Ref<ZNRChart> chart = each.graph ? Ref<ZNRChart>(place<ZNR2DGraph>({{100, 100}, {160, 120}}))
                                         : Ref<ZNRChart>(place<ZNRPieChart>({{100, 100}, {120, 120}}));
        ZNR2DChartDataSource* source = boundSource(chart.get());
        // A type the tokens now bound allow, to start from.
        source->setXMergeToken(ZNRMergeToken::mergeToken("Track", "year", ZNRValueClassNameNumber).get());
        source->setYMergeToken(ZNRMergeToken::mergeToken("Track", "time", ZNRValueClassNameNumber).get());
        // Set after the tokens, because the bound tokens decide which types the source accepts.
        // The assertion makes sure that the case really starts from this type.
        source->setChartDataType(each.typeBefore);
        ASSERT_EQ(source->chartDataType(), each.typeBefore);
        thenChooses(each.chosen);
        ASSERT_TRUE(dropOn(chart.get()));
        EXPECT_EQ(harness.answersLeft(), 0u) << "the chooser did not open";
        EXPECT_EQ(keyPathOf(source->xMergeToken()), each.x);
        EXPECT_EQ(keyPathOf(source->yMergeToken()), each.y);
        EXPECT_EQ(source->chartDataType(), each.typeAfter);
        EXPECT_EQ(chart->mergeDataSource(), tracks.get());
        // One step undoes the whole binding.
        UndoManager* undo = document->undoManager();
        EXPECT_EQ(undo->undoActionName(), "bind " + chart->localizedNameForUndo() + " to Track report group");
        undo->undo();
        // Undo must bring back the earlier tokens and type as well as clear the group, and must
        // leave nothing more to undo. That shows the binding was recorded as one step.
        EXPECT_EQ(chart->mergeDataSource(), nullptr);
        EXPECT_EQ(keyPathOf(source->xMergeToken()), "year");
        EXPECT_EQ(source->chartDataType(), each.typeBefore);
        EXPECT_FALSE(undo->canUndo());
        // The next case places its chart on the same spot, so this one must not stay under the
        // pointer.
        page()->removeGraphic(chart.get());
    }
}

TEST_F(ChartDrops, TheChooserExplainsItselfAndTakesExactlyTwoTokens) {
    Ref<ZNRPieChart> pie = place<ZNRPieChart>({{100, 100}, {120, 120}});
    std::string annotation;
    std::vector<bool> okEnabled;
    harness.thenUser([&](Window* panel) {
        QVTokenChooserController* chooser = chooserOf(panel);
        annotation = chooser->annotationField()->stringValue();
        // A removed row doesn't come back, so each list is a shorter beginning of the one before
        // it. OK is disabled for three tokens, enabled for two and disabled again for one.
        for (auto keep : {std::vector<std::string>{"artist", "album", "plays"}, {"artist", "album"}, {"artist"}})
            okEnabled.push_back(keepTokens(chooser, keep));
        harness.pressButton(panel, "Cancel");
    });
    ASSERT_TRUE(dropOn(pie.get()));
    EXPECT_EQ(annotation, "1. Remove the attributes you don't need\n2. Add attributes from the Merge Panel\n"
                          "3. Drag into the required order");
    EXPECT_EQ(okEnabled, (std::vector<bool>{false, true, false}));
    // Cancelled: the chart is as it was and nothing is to undo.
    EXPECT_EQ(pie->mergeDataSource(), nullptr);
    EXPECT_EQ(pie->dataSource()->xMergeToken(), nullptr);
    // dropOn() cleared the history before the chooser opened, so a step found here could come only
    // from the cancelled binding.
    EXPECT_FALSE(document->undoManager()->canUndo());

    // Reached by name as well: the chooser opens for a group of the document only.
    Class* configuration = Class::named("ZNRChartReportConfiguration");
    ASSERT_TRUE(configuration);
    // No answer is queued for the unknown group, since no chooser may open for it. "Cancel" is
    // queued only after this call, and the final check shows that the chooser for "Track" used it.
    configuration->performSelector("configureReportingForReportGroup:chart:", String::with("Nothing").get(), pie.get());
    harness.thenUserPresses("Cancel");
    configuration->performSelector("configureReportingForReportGroup:chart:", String::with("Track").get(), pie.get());
    EXPECT_EQ(harness.answersLeft(), 0u);
}

TEST_F(ChartDrops, NothingHappensWhenTheChartOrItsGroupWentBeforeTheBinding) {
    struct Case {
        const char* name;
        // Takes the reference itself, so that a case can clear the test's own hold on the chart.
        std::function<void(Ref<ZNRPieChart>&)> meanwhile;
    } cases[] = {
        {"chart removed and freed",
         [&](Ref<ZNRPieChart>& pie) {
             page()->removeGraphic(pie.get());
             // The undo step of the removal still holds the chart. Only when the history and the
             // test's reference are both gone is it freed, and the next case leaves that step in
             // place to keep the chart alive.
             document->undoManager()->removeAllActions();
             pie = nullptr;
         }},
        {"chart removed, kept by its undo step", [&](Ref<ZNRPieChart>& pie) { page()->removeGraphic(pie.get()); }},
        {"group removed", [&](Ref<ZNRPieChart>&) { ZNRDocumentRemoveAllReportGroups(document.get()); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Ref<ZNRPieChart> pie = place<ZNRPieChart>({{100, 100}, {120, 120}});
        // Watches the chart without keeping it alive, so it reads null after the first case.
        Weak<ZNRPieChart> dropped(pie.get());
        offerGroup("Track");
        // dropOn() would run the binding at once, so the drop is made without it. The change then
        // falls between the drop and the delayed work.
        ASSERT_TRUE(hoverAndDrop({160, 160}));
        each.meanwhile(pie);
        EXPECT_NO_THROW(runDelayedChanges());
        EXPECT_EQ(harness.answersLeft(), 0u);
        // A chart that outlived the change must be as unbound as before the drop: no group and no
        // X token.
        if (ZNRPieChart* left = dropped.get()) {
            EXPECT_EQ(left->mergeDataSource(), nullptr);
            EXPECT_EQ(left->dataSource()->xMergeToken(), nullptr);
            page()->removeGraphic(left);
        }
        ZNRDocumentAddReportGroup(document.get(), tracks.get());
    }
}

TEST_F(ChartDrops, TheBoundPieIsPrintedOverTheGroupsRecords) {
    Ref<ZNRPieChart> pie = place<ZNRPieChart>({{100, 300}, {300, 300}});
    thenChooses({"artist", "album"});
    ASSERT_TRUE(dropOn(pie.get()));
    ASSERT_EQ(pie->mergeDataSource(), tracks.get());
    const std::size_t records = tracks->fetchRecords().size();
    // With a single record, one page would not tell a chart printed once from a chart printed for
    // each record.
    ASSERT_GT(records, 1u);
    const std::string pdf = folder.path() + "/merged.pdf";
    std::string error;
    // The printer's error text is added to the failure message if the result is not "printed".
    ASSERT_EQ(ZNRDocumentPrintMergedWithParametersToPath(document.get(), nullptr, pdf, &error),
              ZNRMergePrinter::Result::printed)
        << error;
    // The pie shows all the records at once: its page prints once, not once a record.
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
    // A wedge per artist: the first three series colours are printed, a
    // large share each.
    const auto pixels = testsupport::pdfPagePixels(pdf, 1);
    // An empty list means that the page gave no pixels at all, which is told apart here from
    // missing colours.
    ASSERT_FALSE(pixels.empty());
    // Each colour needs more than 200 near pixels, so a few blended ones along an edge are not
    // enough to pass for a wedge.
    for (testsupport::PdfRgb wedge : {testsupport::PdfRgb{51, 102, 191}, {230, 115, 25}, {64, 166, 77}})
        EXPECT_GT(testsupport::pixelsNear(pixels, wedge), 200u) << wedge[0] << "," << wedge[1] << "," << wedge[2];
}

} // namespace
