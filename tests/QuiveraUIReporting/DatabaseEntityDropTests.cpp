// Report groups dropped on a page: the handler's answers while hovering, the
// table or matrix the document makes 0.1 s later, and the token chooser.
#include "../QuiveraUI/handlers/DropHandlerFixture.h"
#include "ReportingFixture.h"

#include "QuiveraUIReporting/DragHandlers/QVDragHandlerDatabaseEntity.h"
#include "QuiveraUIReporting/DragHandlers/QVTokenChooserController.h"
#include "QuiveraUIReporting/DragHandlers/ZNRDocument+ZNRMakeTable.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRIteratingContainer.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"
#include "appkit/Button.h"
#include "appkit/DragSession.h"
#include "appkit/Image.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Panel.h"
#include "foundation/runloop/UndoManager.h"

using namespace ns;

namespace {

// Shared set-up: one master group, Rentals, of entity Rental in the document, and a handler that
// gets the group's name from the pasteboard. Tests either go through the handler with hover() and
// drop(), or call the ZNRDocumentMake... functions directly, which skips the delay and the
// handler's choice between table and matrix.
struct DatabaseEntityDrop : DropHandlerFixture {
    Ref<KLTModel> model = rentalsTestModel();
    Ref<ZNRBaseReportGroup> rentals;
    QVDragHandlerDatabaseEntity* handler = nullptr;

    DatabaseEntityDrop() {
        rentals = Ref<ZNRBaseReportGroup>(ZNRInMemoryReportGroup::reportGroup("Rentals", "Rental").get());
        rentals->setModel(model.get());
        rentals->setIsMaster(true);
        ZNRDocumentAddReportGroup(document.get(), rentals.get());
        // The base class name is spelled out because the field `handler` hides the fixture's
        // function template of the same name.
        handler = DropHandlerFixture::handler<QVDragHandlerDatabaseEntity>();
        // Later expectations count on these margins, for instance the 36 subtracted from the page
        // width in the matrix test.
        page()->setLeftMargin(36);
        page()->setRightMargin(36);
        page()->setTopMargin(36);
        page()->setBottomMargin(36);
        // Comes last, so that undo names checked afterwards belong to the test's own actions and
        // not to the set-up.
        document->undoManager()->removeAllActions();
    }
    // Puts just the group's name on the pasteboard, not the group, so a name the document does not
    // know can be offered too. The type is declared first, as AppKit pasteboards want it before
    // data is set.
    void offer(const std::string& groupName) {
        pasteboard->declareTypes({QuiveraEngineReportGroupNamePasteboardType}, nullptr);
        pasteboard->setString(groupName, QuiveraEngineReportGroupNamePasteboardType);
    }
    // Looks through the top level of the selected layer; a table inside another graphic would not
    // be found. The Refs keep the tables alive while a test looks at them.
    std::vector<Ref<ZNRTable>> tables() const {
        std::vector<Ref<ZNRTable>> found;
        for (const auto& graphic : page()->selectedLayer()->graphics())
            if (auto* table = dynamicCast<ZNRTable>(graphic.get())) found.emplace_back(table);
        return found;
    }
    // The table made for a drop at `point` with the chooser ended by OK as it opens.
    ZNRTable* makeTableAt(Point point) {
        // The chooser runs inside the call below, which returns once it has ended, so the answer
        // has to be queued beforehand.
        harness.thenUserPresses("OK");
        return ZNRDocumentMakeTableWithLocation(document.get(), point, view(), model.get(), "Rental", "");
    }
    // Works out the columns' natural widths apart from the table code: each token's default length
    // is turned into a width for its value class, and its inset string is measured at that width
    // and scale 1. The width test uses the sum both to choose margins and to predict the table's
    // width.
    float naturalWidths(const std::vector<Ref<ZNRMergeToken>>& tokens) const {
        float sum = 0;
        for (const auto& token : tokens)
            sum += ZNRMergeToken::sizeForAttributedString(
                       ZNRMergeToken::attributedStringWithMergeTokenInset(token.get(), true).get(),
                       ZNRMergeToken::widthForWidth(token->defaultLength(), token->valueClassName()), 1.0f)
                       .width;
        return sum;
    }
};

TEST_F(DatabaseEntityDrop, HoveringOffersATableOrAMatrixAndRefusesWhatItCannotBind) {
    // The rectangle covers x 100 to 180 and y 100 to 160, the table x 300 to 420 and y 300 to 380.
    // So {120, 120} hits the first, {320, 320} the second, and {400, 600} neither.
    Ref<ZNRGraphic> rectangle = addFilled({{100, 100}, {80, 60}});
    Ref<ZNRTable> existing = make<ZNRTable>();
    existing->setBounds({{300, 300}, {120, 80}});
    page()->addGraphic(existing.get());
    // Copy is the answer over the empty page, where a drop makes a table, and also over an
    // iterating container. Generic is the answer over a plain graphic, which a drop turns into a
    // matrix.
    struct Case {
        const char* name;
        std::string group;
        Point point;
        DragOperation expected;
    } cases[] = {
        {"unknown group", "Nothing", {400, 600}, DragOperationNone},
        {"outside the key graphic", "Rentals", {-20, -20}, DragOperationNone},
        {"empty page", "Rentals", {400, 600}, DragOperationCopy},
        {"on an iterating container", "Rentals", {320, 320}, DragOperationCopy},
        {"on another graphic", "Rentals", {120, 120}, DragOperationGeneric},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        offer(each.group);
        EXPECT_EQ(hover(handler, each.point), each.expected);
        // Ends each hover, so that the next case does not start with what the last one left in the
        // handler.
        handler->deactivateInPageView(view());
    }
    offer("Rentals");
    hover(handler, {120, 120});
    EXPECT_EQ(handler->highlightedGraphics().size(), 1u);
    // The highlight is checked before deactivateInPageView, so it must be the exit itself that
    // clears it.
    handler->draggingExited(nullptr, view());
    EXPECT_TRUE(handler->highlightedGraphics().empty());
    handler->deactivateInPageView(view());
}

// The drop is accepted first and the table is made in runDelayedChanges, where the chooser opens
// too. That is why OK is queued between the two and not before the drop.
TEST_F(DatabaseEntityDrop, ADropMakesTheTableATenthOfASecondLaterAsOneNamedStep) {
    offer("Rentals");
    std::string undoName;
    ASSERT_TRUE(drop(handler, {300, 200}, 0, {}, &undoName));
    EXPECT_TRUE(tables().empty()) << "the drop itself changes nothing";
    harness.thenUserPresses("OK");
    runDelayedChanges();
    ASSERT_EQ(tables().size(), 1u);
    ZNRTable* table = tables()[0].get();
    // OK is pressed with the chooser's list untouched, so each standard token of the group becomes
    // a column.
    EXPECT_EQ(table->numberOfColumns(), rentals->standardMergeTokens().size());
    EXPECT_EQ(table->mergeDataSource(), rentals.get());
    EXPECT_EQ(page()->selectedGraphics(), ZNRGraphicList{table});
    UndoManager* undo = document->undoManager();
    // The name carries the entity, Rental, and not the group's name, Rentals.
    EXPECT_EQ(undo->undoActionName(), "create Table by dropping Rental report group");
    // A single undo takes the whole table away, which shows that its making was grouped into one
    // step.
    undo->undo();
    EXPECT_TRUE(tables().empty());
}

TEST_F(DatabaseEntityDrop, NothingIsMadeWhenTheDocumentOrPageViewClosedBeforeTheDeposit) {
    offer("Rentals");
    ASSERT_TRUE(drop(handler, {300, 200}));
    // Fetched and retained while the page view still exists, so that the page's graphics can be
    // examined after the view is gone.
    Ref<ZNRPage> shown(page());
    // Closes the page view between the accepted drop and the delayed deposit. No answer is queued,
    // as no chooser should open.
    documentView->removeFromSuperview();
    documentView = nullptr;
    runDelayedChanges();
    EXPECT_EQ(harness.answersLeft(), 0u);
    for (const auto& graphic : shown->selectedLayer()->graphics()) EXPECT_FALSE(dynamicCast<ZNRTable>(graphic.get()));
}

// The scale is 0.9 times the smaller of 1 and area / natural width. With an area of 500 and
// natural widths of 250 it is 0.9; with 250 and 500 it is 0.5 * 0.9 = 0.45.
TEST_F(DatabaseEntityDrop, ColumnsTakeNineTenthsOfTheirWidthsOrOfTheAreaAndTheTableIsCentred) {
    const std::vector<Ref<ZNRMergeToken>> tokens = rentals->standardMergeTokens();
    const float natural = naturalWidths(tokens);
    const float pageWidth = page()->bounds().size.width;
    // The second margin is solved from the area it should leave: pageWidth - 2 * margin = natural
    // / 2. The columns then need twice the room there is, and the table should come to 0.9 of the
    // area.
    struct Case {
        const char* name;
        float margin;
    } cases[] = {{"natural widths fit", 36}, {"natural widths too wide", (pageWidth - natural * 0.5f) / 2}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        page()->setLeftMargin(each.margin);
        page()->setRightMargin(each.margin);
        const float area = pageWidth - 2 * each.margin;
        // The x of 300 has no part in the expectations below: the table is centred between the
        // margins wherever it is dropped, and the y alone places it.
        ZNRTable* table = makeTableAt({300, 500});
        ASSERT_TRUE(table);
        const float expected = natural < area ? natural * 0.9f : area * 0.9f;
        // The far corner then goes to the grid, an eighth of an inch.
        EXPECT_NEAR(table->bounds().size.width, expected, 9.0f);
        // The expected origin is reckoned from the width the table ended up with, after the grid,
        // so one point of tolerance is enough here.
        EXPECT_NEAR(table->bounds().origin.x, each.margin + (area - table->bounds().size.width) / 2, 1.0f);
        // Pages count y upwards: the table hangs from the drop height.
        EXPECT_NEAR(table->bounds().origin.y + table->bounds().size.height, 500, 9.0f);
    }
    EXPECT_FLOAT_EQ(ZNRMakeTableWidthScale(500, 250), 0.9f);
    EXPECT_FLOAT_EQ(ZNRMakeTableWidthScale(250, 500), 0.45f);
}

TEST_F(DatabaseEntityDrop, AColumnIsAsWideAsItsHeadingWhileTheTableFitsTheArea) {
    // Numbers take few characters; their headings here take more.
    std::vector<Ref<ZNRMergeToken>> tokens;
    for (const char* key : {"customerId", "movieId", "rentalId"})
        tokens.emplace_back(ZNRDatabaseMergeToken::databaseMergeToken("Rental", key, ZNRValueClassNameNumber));
    const float pageWidth = page()->bounds().size.width;
    // Three columns share 90 points in the second case, 30 each on average, so headings may be
    // wider than their columns there and that check is left out.
    struct Case {
        const char* name;
        float areaWidth;
        bool headingsFit;
    } cases[] = {{"room for every heading", pageWidth - 72, true}, {"a narrow area", 90, false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        page()->setLeftMargin((pageWidth - each.areaWidth) / 2);
        page()->setRightMargin((pageWidth - each.areaWidth) / 2);
        // The tokens are passed in directly, so no chooser opens and no answer is queued.
        ZNRTable* table = ZNRDocumentMakeTableWithTokens(document.get(), {300, 500}, view(), rentals.get(), tokens);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->columns().size(), tokens.size());
        float total = 0;
        for (const auto& column : table->columns()) {
            total += column->bounds().size.width;
            if (each.headingsFit) {
                EXPECT_GE(column->bounds().size.width, column->header()->attributedString()->size().width)
                    << column->header()->attributedString()->string();
            }
        }
        // Holds in both cases: widening columns for their headings must not push the table past
        // the margins. The half point allows for rounding.
        EXPECT_LE(total, each.areaWidth + 0.5f);
    }
}

TEST_F(DatabaseEntityDrop, ATableEndsAtTheBottomMarginAndDroppedNearItStillShowsFiveRows) {
    const float bottom = page()->bottomMargin();
    // Leaves 4 points above the margin, too little for even one row, so the minimum height
    // decides.
    ZNRTable* table = makeTableAt({300, bottom + 4});
    ASSERT_TRUE(table);
    // With a row height of zero the height below would be just the header and five points, and
    // would prove nothing about rows.
    ASSERT_GT(table->rowHeight(), 0);
    // Each row counts one point more than its height. A header of 20 and rows of 14, for example,
    // would give 20 + 5 * 15 = 95.
    EXPECT_NEAR(table->bounds().size.height, table->headerHeight() + 5 * (table->rowHeight() + 1), 0.5f);
    // Pages count y upwards: a tall table ends at the bottom margin, whatever the top one.
    struct Margins {
        float top, bottom;
    } margins[] = {{36, 36}, {144, 18}, {18, 144}};
    // The uneven pairs tell the two margins apart. With top 144 and bottom 18 the table must end
    // near 18 and be about 482 high; a mix-up would end it near 144 with a height of 356.
    for (const Margins& each : margins) {
        SCOPED_TRACE(testing::Message() << "top " << each.top << ", bottom " << each.bottom);
        page()->setTopMargin(each.top);
        page()->setBottomMargin(each.bottom);
        ZNRTable* tall = makeTableAt({300, 500});
        ASSERT_TRUE(tall);
        EXPECT_NEAR(tall->bounds().origin.y, each.bottom, 9.0f);
        EXPECT_NEAR(tall->bounds().size.height, 500 - each.bottom, 9.0f);
    }
}

// Taking the model away leaves the group without standard tokens. There is then nothing to choose
// from, so no answer is queued, and the row number token becomes the one column.
TEST_F(DatabaseEntityDrop, AGroupWithoutStandardTokensGetsARowNumberColumnWithoutAsking) {
    rentals->setModel(nullptr);
    ZNRTable* table = ZNRDocumentMakeTableWithLocation(document.get(), {300, 200}, view(), nullptr, "Rental", "");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfColumns(), 1u);
    EXPECT_EQ(table->columnAtIndex(0)->header()->attributedString()->string(),
              ZNRReportGroupStateMergeToken::reportGroupRowNumberMergeTokenWithEntityName("Rental")->displayName());
}

TEST_F(DatabaseEntityDrop, CancelOrAnEmptyChoiceMakesNoTable) {
    // Queued by hand because makeTableAt would answer with OK. Cancel must give a null table and
    // also leave the page without one.
    harness.thenUserPresses("Cancel");
    EXPECT_FALSE(ZNRDocumentMakeTableWithLocation(document.get(), {300, 200}, view(), model.get(), "Rental", ""));
    EXPECT_TRUE(tables().empty());
}

// No answer is queued, since a matrix is made without the chooser. The rectangle itself lives on
// inside the matrix, which is found as its containing graphic, and it is the rectangle that ends
// up selected.
TEST_F(DatabaseEntityDrop, AGraphicBecomesAMatrixBoundToTheGroup) {
    Ref<ZNRGraphic> rectangle = addFilled({{100, 100}, {80, 60}});
    offer("Rentals");
    std::string undoName;
    ASSERT_TRUE(drop(handler, {120, 120}, 0, {}, &undoName));
    runDelayedChanges();
    auto* matrix = dynamicCast<ZNRIteratingContainer>(rectangle->containingGraphic());
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->mergeDataSource(), rentals.get());
    EXPECT_EQ(page()->selectedGraphics(), ZNRGraphicList{rectangle.get()});
    // As many cells as fit right of and below the graphic, within the
    // margins; the top left corner stays where the graphic was.
    auto* cells = dynamicCast<ZNRMatrix>(matrix);
    ASSERT_TRUE(cells);
    // The x of the right margin, from the 36 set in the fixture.
    const float right = page()->bounds().size.width - 36;
    // Whole cells of 80 between the graphic's left edge and the margin, the fraction dropped. On a
    // page 612 wide that would be (576 - 100) / 80 = 5.95, so 5 columns.
    EXPECT_EQ(cells->numberOfColumns(), static_cast<unsigned>((right - 100) / 80));
    EXPECT_EQ(cells->numberOfRows(), 2u); // 160 down to the margin at 36
    EXPECT_FLOAT_EQ(cells->bounds().origin.x, 100);
    // The origin is the lower left corner and moves down as rows are added, so the top edge,
    // origin plus height, is what must stay at 100 + 60 = 160.
    EXPECT_FLOAT_EQ(cells->bounds().origin.y + cells->bounds().size.height, 160);
    EXPECT_LE(cells->bounds().origin.x + cells->bounds().size.width, right);
    EXPECT_EQ(document->undoManager()->undoActionName(), "create Matrix by dropping Rental report group");
}

// The area ends at x 236, so from the graphic's left edge at 50 there are 186 points for a cell
// 300 wide. That makes no whole cell, yet one column is kept.
TEST_F(DatabaseEntityDrop, AMatrixOfAGraphicLargerThanTheAreaStaysOneCell) {
    auto* matrix = dynamicCast<ZNRMatrix>(page()->makeMatrixOfGraphic(addFilled({{50, 50}, {300, 200}}).get()).get());
    ASSERT_TRUE(matrix);
    ZNRMatrixFillArea(matrix, {{36, 36}, {200, 100}});
    EXPECT_EQ(matrix->numberOfRows(), 1u);
    EXPECT_EQ(matrix->numberOfColumns(), 1u);
    // With a single row the lower edge has not moved from where the graphic was.
    EXPECT_FLOAT_EQ(matrix->bounds().origin.y, 50);
}

TEST_F(DatabaseEntityDrop, WithoutAGroupForTheEntityTheAlertShowsAndTheGraphicStaysAsItWas) {
    Ref<ZNRGraphic> rectangle = addFilled({{100, 100}, {80, 60}});
    // Placing the rectangle may itself be undoable; clearing here lets canUndo at the end speak
    // for the refused matrix alone.
    document->undoManager()->removeAllActions();
    std::string message;
    // Runs while the alert is open, inside the call below. The text is read before OK is pressed,
    // because that press ends the alert.
    harness.thenUser([&](Window* alert) {
        message = AppHarness::fieldTextStartingWith(alert, "Can't");
        harness.pressButton(alert, "OK");
    });
    // Rentals is still the document's master, so Payment is not made one on the way and the call
    // gives up with the alert.
    EXPECT_FALSE(ZNRDocumentMakeMatrixWithGraphic(document.get(), rectangle.get(), view(), model.get(), "Payment", ""));
    EXPECT_EQ(message, "Can't determine the report group for Payment.\nMake a report group for this entity before "
                       "trying to build a table for it.");
    EXPECT_FALSE(dynamicCast<ZNRIteratingContainer>(rectangle->containingGraphic()));
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(DatabaseEntityDrop, WithoutAnyMasterGroupTheEntityBecomesTheMaster) {
    // Removes the fixture's Rentals master. With no group left, the call below makes one for
    // Payment and binds the table to it, instead of showing the alert of the test before.
    ZNRDocumentRemoveAllReportGroups(document.get());
    ZNRTable* table = ZNRDocumentMakeTableWithLocation(document.get(), {300, 200}, view(), model.get(), "Payment", "");
    ASSERT_TRUE(table);
    EXPECT_EQ(ZNRDocumentMasterEntityName(document.get()), "Payment");
    EXPECT_EQ(table->mergeDataSource(), ZNRDocumentMasterReportGroup(document.get()));
}

// ---- The chooser

// The database page made valid for every document, as a data-source plug-in's is for its own.
class ChooserTestDatabaseSource : public RentalsTestDatabaseSource {
    NS_OBJECT(ChooserTestDatabaseSource, RentalsTestDatabaseSource)
    static void describeClass(ns::ClassBuilder<ChooserTestDatabaseSource>&) {}
    bool isValidMergeTokenSourceForDocument(ZNRDocument*) override { return true; }

protected:
    ChooserTestDatabaseSource() = default;
};
NS_DEFINE_CLASS_UNLISTED(ChooserTestDatabaseSource)

struct TokenChooser : ReportingPageFixture {
    Ref<ChooserTestDatabaseSource> source = make<ChooserTestDatabaseSource>();
    Ref<QVTokenChooserController> chooser;

    TokenChooser() {
        rentals->setModel(source->testModel.get());
        // The manager is shared by the whole process, so the destructor has to take this source
        // out again. It is registered before the chooser is created.
        QVMergeTokenManager::sharedMergeTokenManager()->addMergeTokenSource(source.get());
        chooser = QVTokenChooserController::chooserControllerForReportGroup(rentals.get());
        // As delegate the document has a say in whether OK is enabled: it refuses an empty list.
        chooser->setDelegate(document.get());
    }
    ~TokenChooser() override {
        // Taken by reference, so the erasing works on the manager's own list. The source is
        // matched by identity, which leaves other sources in place.
        auto& sources = QVMergeTokenManager::sharedMergeTokenManager()->mergeTokenSources();
        std::erase_if(sources, [&](const Ref<QVMergeTokenSource>& each) { return each.get() == source.get(); });
    }
    std::string removeTitle() const { return chooser->removeButton()->title(); }
    bool okEnabled() const { return chooser->OKButton()->isEnabled(); }
    // `token` dragged from a palette window and dropped on the table's first row.
    bool dropToken(ZNRMergeToken* token) {
        chooser->window()->makeKeyAndOrderFront(nullptr);
        Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
        // Declaring no types empties the pasteboard of what an earlier drag left, before the token
        // writes its own.
        pasteboard->declareTypes({}, nullptr);
        token->writeToPasteboard(pasteboard);
        View* table = chooser->attributeTableView();
        DragOperation done = DragOperationNone;
        // The script is installed before the drag starts and runs inside DragSession::run. `done`
        // is therefore set by the time that call returns, and tells whether the table accepted the
        // drop.
        harness.duringDrags([&](DragSession* session) {
            session->moveTo(table->window(), table->convertPointToView({60, 3}, nullptr));
            done = session->drop();
        });
        Ref<Window> palette = harness.showWindow(Rect{{1400, 20}, {60, 60}});
        DragSession::run(make<Image>(Size{8, 8}).get(), palette.get(), {10, 10}, nullptr, pasteboard, nullptr, true);
        // Takes the script away again; it holds references to locals of this function.
        harness.duringDrags(nullptr);
        palette->close();
        return done != DragOperationNone;
    }
};

TEST_F(TokenChooser, TheRemoveButtonAndOKFollowTheListAndTheSelection) {
    const unsigned all = chooser->numberOfMergeTokens();
    // Two tokens are removed and the third is looked at, so there must be at least three.
    ASSERT_GT(all, 2u);
    // The button's title and OK's state are brought up to date here; the test calls it directly
    // instead of waiting for the window to do so.
    chooser->windowDidUpdate(nullptr);
    EXPECT_EQ(removeTitle(), "Remove all");
    EXPECT_TRUE(okEnabled());
    // The range is a location and a length: rows 0 and 1, replacing any earlier selection.
    chooser->attributeTableView()->selectRowIndexes(IndexSet::indexSetWithIndexesInRange({0, 2}).get(), false);
    chooser->windowDidUpdate(nullptr);
    EXPECT_EQ(removeTitle(), "Remove selection");
    const std::string third = chooser->mergeTokens()[2]->longDisplayName();
    chooser->removeAction(nullptr);
    ASSERT_EQ(chooser->numberOfMergeTokens(), all - 2);
    EXPECT_EQ(chooser->mergeTokens()[0]->longDisplayName(), third);
    // No windowDidUpdate comes between, so removeAction must refresh the title itself once the
    // selected rows are gone.
    EXPECT_EQ(removeTitle(), "Remove all");
    chooser->removeAction(nullptr);
    EXPECT_EQ(chooser->numberOfMergeTokens(), 0u);
    EXPECT_FALSE(okEnabled()) << "the document as delegate wants a token";
}

TEST_F(TokenChooser, RowsMoveAndLeaveByDragging) {
    std::vector<std::string> before;
    for (const auto& token : chooser->mergeTokens()) before.push_back(token->longDisplayName());
    // The last argument is the row's index after the move: a, b, c becomes b, c, a.
    chooser->tableViewDidMoveRow(nullptr, 0, 2);
    EXPECT_EQ(chooser->mergeTokens()[2]->longDisplayName(), before[0]);
    EXPECT_EQ(chooser->mergeTokens()[0]->longDisplayName(), before[1]);
    EXPECT_TRUE(chooser->tableViewRemoveRow(nullptr, 0));
    EXPECT_FALSE(chooser->tableViewRemoveRow(nullptr, 99)) << "logged, list unchanged";
    EXPECT_EQ(chooser->numberOfMergeTokens(), before.size() - 1);
}

TEST_F(TokenChooser, OnlyDatabaseTokensAreTakenOfAnyEntity) {
    const unsigned count = chooser->numberOfMergeTokens();
    // A Customer token goes into a chooser opened for Rental, so the entity is not what decides.
    // Dropped on the first row, it lands at index 0.
    EXPECT_TRUE(dropToken(ZNRDatabaseMergeToken::databaseMergeToken("Customer", "name", ZNRValueClassNameString).get()));
    EXPECT_EQ(chooser->mergeTokens()[0]->keyPath(), "name");
    // Fits the group's entity but is a plain merge token, so it is refused and the count below
    // grows by one, not two.
    EXPECT_FALSE(dropToken(ZNRMergeToken::mergeToken("Rental", "title", ZNRValueClassNameString).get()));
    EXPECT_EQ(chooser->numberOfMergeTokens(), count + 1);
}

TEST_F(TokenChooser, RunningPointsTheGroupPageAtTheGroupAndBackAfterwards) {
    // Starts the source on another group; otherwise neither the switch to rentals nor the return
    // could be seen.
    source->setReportGroup(customers.get());
    struct Case {
        const char* button;
        bool answer;
    } cases[] = {{"OK", true}, {"Cancel", false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        ZNRBaseReportGroup* shownWhileRunning = nullptr;
        // Reads the source's group while the panel is running, before the button ends it and the
        // old group is put back.
        harness.thenUser([&](Window* panel) {
            shownWhileRunning = source->staticReportGroup();
            harness.pressButton(panel, each.button);
        });
        EXPECT_EQ(chooser->chooseMergeTokens(), each.answer);
        EXPECT_EQ(shownWhileRunning, rentals.get());
        EXPECT_EQ(source->staticReportGroup(), customers.get());
        EXPECT_FALSE(chooser->isActive());
    }
    // Activation and deactivation come in pairs: a second activation without a deactivation
    // raises. The last line closes the pair that was opened here.
    chooser->activateDatabaseMergeTokenSourceForReportGroup(rentals.get());
    EXPECT_THROW(chooser->activateDatabaseMergeTokenSourceForReportGroup(rentals.get()), Exception);
    chooser->deactivateDatabaseMergeTokenSourceForReportGroup(rentals.get());
}

} // namespace
