// The document view's own commands: the page commands with their undo names
// and menu states, paging from the keyboard, the grid commands, scrolling
// while a drag rests near the edge, and clicks between pages.
#include "PageEditorFixture.h"

#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/commands/ZNRDocumentView+MenuValidation.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/tools/QVTool.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "appkit/Application.h"
#include "appkit/ClipView.h"
#include "appkit/Cursor.h"
#include "appkit/DragSession.h"
#include "appkit/Image.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"

#include <functional>

using namespace ns;

namespace {

// The title just repeats the selector name. The tests in this file look at the validator's answer
// and at the item's state, not at its title.
Ref<MenuItem> itemFor(const char* action) {
    return MenuItem::itemWithTitle(action, SEL(action));
}

// Asks with a throwaway item, so a state the validator sets on it is lost. Tests that check the
// state keep an item of their own and call the validator directly.
bool enables(ZNRDocumentView* view, const char* action) {
    return ZNRDocumentViewValidateMenuItem(view, itemFor(action).get());
}

// The general pasteboard is shared by all cases. Declaring another type replaces what it held, so
// a page copied earlier cannot enable pastePage: in a later case.
void clearPasteboard() {
    Pasteboard::generalPasteboard()->declareTypes({"public.utf8-plain-text"}, nullptr);
}

// The pasteboard answers with the first of the offered types it holds, or with an empty string
// when it holds none. Only the declared type is checked, not the data behind it.
bool pasteboardHoldsPage() {
    return !Pasteboard::generalPasteboard()
                ->availableTypeFromArray({QuiveraEnginePagePasteboardType})
                .empty();
}

// A document of some pages in a view of its own.
struct Pages {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Ref<ZNRDocumentView> view;
    Pages(int count, unsigned selected, bool locked) {
        // A new document already has one page, so the loop adds count - 1 more: for a count of 3
        // it runs with p = 1 and p = 2.
        for (int p = 1; p < count; ++p)
            document->addPage();
        // Set once all pages exist, so the number asked for is there to select and adding a page
        // can no longer move the selection. Page numbers count from 1.
        document->setSelectedPageNumber(selected);
        view = ZNRDocumentView::documentViewWithDocument(document.get(), true);
        // The lock comes last, so adding the pages and choosing one are never subject to it.
        document->setLocked(locked);
        // With grouping by event off, the undo manager opens no group by itself. Each group is
        // then exactly the one that perform opens and closes, and a registration outside such a
        // group is an error.
        document->undoManager()->setGroupsByEvent(false);
    }
    // Runs the action in an undo step of its own and answers the step's name.
    std::string perform(const char* action) {
        UndoManager* undo = document->undoManager();
        undo->beginUndoGrouping();
        // This empty step gives the group something to undo even when the action registers nothing
        // itself, so reading the name does not depend on that.
        undo->registerUndoWithTarget(document.get(), [] {});
        view->performSelector(SEL(action), nullptr);
        undo->endUndoGrouping();
        // Read after the group is closed, when the step is on top of the undo stack. An action
        // that sets no name gives an empty string, as the copyPage: row expects.
        return undo->undoActionName();
    }
};

// The rows show two rules at work. A locked document refuses to add, insert, cut or paste a page,
// but still lets the user copy one and move between pages. Deleting and cutting also need a second
// page, so that the document is never left without one.
TEST(DocumentViewPageCommands, EachIsEnabledWhenItCanWorkAndNamesItsUndoStep) {
    struct Case {
        const char* action;
        int pages;
        unsigned selected;
        bool locked, pageOnPasteboard;
        bool enabled;
        // This and the two fields after it are read only for enabled rows. Disabled rows skip the
        // action, and their empty name and zeros are fillers.
        const char* undoName;
        std::size_t pagesAfter;
        // Tells where the command leaves the user. From page 1 of 2, addPage: ends on page 2 of 3;
        // from page 2 of 2, insertPage: stays on number 2 of 3; deletePage: on page 2 of 2 falls
        // back to page 1.
        unsigned selectedAfter;
    } cases[] = {
        {"addPage:", 2, 1, false, false, true, "add page", 3, 2},
        {"addPage:", 2, 1, true, false, false, "", 0, 0},
        {"insertPage:", 2, 2, false, false, true, "insert page", 3, 2},
        {"insertPage:", 2, 2, true, false, false, "", 0, 0},
        {"duplicatePage:", 2, 1, false, false, true, "duplicate page", 3, 2},
        {"deletePage:", 2, 2, false, false, true, "delete page", 1, 1},
        {"deletePage:", 1, 1, false, false, false, "", 0, 0},
        {"cutPage:", 2, 1, false, false, true, "cut page", 1, 1},
        {"cutPage:", 1, 1, false, false, false, "", 0, 0},
        {"cutPage:", 2, 1, true, false, false, "", 0, 0},
        {"copyPage:", 2, 2, true, false, true, "", 2, 2},
        {"pastePage:", 2, 1, false, true, true, "paste page", 3, 2},
        {"pastePage:", 2, 1, false, false, false, "", 0, 0},
        {"pastePage:", 2, 1, true, true, false, "", 0, 0},
        {"selectFirstPage:", 2, 2, false, false, true, "select first page", 2, 1},
        {"selectFirstPage:", 2, 1, false, false, false, "", 0, 0},
        {"selectPreviousPage:", 2, 2, true, false, true, "select previous page", 2, 1},
        {"selectPreviousPage:", 2, 1, false, false, false, "", 0, 0},
        {"selectNextPage:", 2, 1, true, false, true, "select next page", 2, 2},
        {"selectNextPage:", 2, 2, false, false, false, "", 0, 0},
        {"selectLastPage:", 3, 1, false, false, true, "select last page", 3, 3},
        {"selectLastPage:", 1, 1, false, false, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.action << " on page " << c.selected << " of " << c.pages
                     << (c.locked ? ", locked" : "") << (c.pageOnPasteboard ? ", page copied" : ""));
        // Made anew for each row and declared before the pages, so the document and its view are
        // destroyed while the harness still stands.
        AppHarness harness;
        Pages pages(c.pages, c.selected, c.locked);
        clearPasteboard();
        // Copies through the document rather than the copyPage: command, so the paste rows do not
        // depend on that command. It has to follow the clearing, which would otherwise wipe the
        // page.
        if (c.pageOnPasteboard) pages.document->copySelectedPage();
        EXPECT_EQ(enables(pages.view.get(), c.action), c.enabled);
        if (!c.enabled) continue;
        EXPECT_EQ(pages.perform(c.action), c.undoName);
        EXPECT_EQ(pages.document->numberOfPages(), c.pagesAfter);
        EXPECT_EQ(pages.document->selectedPageNumber(), c.selectedAfter);
    }
}

TEST(DocumentViewPageCommands, CutAndCopyPutThePageOnThePasteboardAndTilingFollowsTheItem) {
    AppHarness harness;
    Pages pages(2, 2, false);
    clearPasteboard();
    pages.perform("cutPage:");
    EXPECT_TRUE(pasteboardHoldsPage());
    EXPECT_EQ(pages.document->numberOfPages(), 1u);

    Ref<MenuItem> tile = itemFor("setTilePagesVertically:");
    // The item starts without a check mark and validation sets it, so the state read next shows
    // that a new view tiles its pages vertically.
    EXPECT_TRUE(ZNRDocumentViewValidateMenuItem(pages.view.get(), tile.get()));
    EXPECT_EQ(tile->state(), OnState);
    // The item goes along as the sender and is still On here; afterwards the view no longer tiles
    // vertically.
    pages.view->performSelector("setTilePagesVertically:", tile.get());
    EXPECT_FALSE(pages.view->tileVertically());
    // The state is brought up to date by validation, so it has to run again before the check mark
    // is read.
    ZNRDocumentViewValidateMenuItem(pages.view.get(), tile.get());
    EXPECT_EQ(tile->state(), OffState);
}

TEST(DocumentViewGridCommands, EachToggleIsAnUndoStepNamedForWhatItDid) {
    AppHarness harness;
    Pages pages(1, 1, false);
    // The grid is switched on as a starting point without leaving an undo step. Grouping by event
    // is off, so registering here, outside a group, would fail. The enable call below must balance
    // this one.
    pages.document->undoManager()->disableUndoRegistration();
    pages.document->setGridEnabled(true);
    pages.document->undoManager()->enableUndoRegistration();
    pages.document->setPostsSelectionNotifications(true);
    int posted = 0;
    Ref<Object> observer = make<Object>();
    // Only this document's posts are counted. The block writes to the local counter by reference,
    // so the observer has to be removed before the test ends.
    NotificationCenter::defaultCenter()->addObserver(observer.get(),
                                                     ZNRDocumentDidChangeSelectionNotification,
                                                     pages.document.get(), [&](Notification*) { ++posted; });
    struct Step {
        const char* action;
        const char* undoName;
        // The state expected after the step. The steps run on one document and build on each
        // other, starting with the grid enabled and hidden: showing it in the third step leaves
        // enabled as the second step set it.
        bool enabled, visible;
    } steps[] = {
        {"toggleGridEnabled:", "disable grid", false, false},
        {"toggleGridEnabled:", "enable grid", true, false},
        {"toggleGridVisible:", "show grid", true, true},
        {"toggleGridVisible:", "hide grid", true, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(pages.perform(s.action), s.undoName);
        EXPECT_EQ(pages.document->gridEnabled(), s.enabled);
        EXPECT_EQ(pages.document->gridVisible(), s.visible);
        // Fresh items for every step, so a check mark can only come from the validation that
        // follows.
        Ref<MenuItem> enabled = itemFor("toggleGridEnabled:"), visible = itemFor("toggleGridVisible:");
        EXPECT_TRUE(ZNRDocumentViewValidateMenuItem(pages.view.get(), enabled.get()));
        EXPECT_TRUE(ZNRDocumentViewValidateMenuItem(pages.view.get(), visible.get()));
        EXPECT_EQ(enabled->state(), s.enabled ? OnState : OffState) << s.undoName;
        EXPECT_EQ(visible->state(), s.visible ? OnState : OffState) << s.undoName;
    }
    // Four toggles and four posts in all. A toggle that posted twice or not at all would upset the
    // total.
    EXPECT_EQ(posted, 4);
    NotificationCenter::defaultCenter()->removeObserver(observer.get());
}

TEST(DocumentViewGridCommands, EditingTheGridRegionSelectsTheGridLayerOnce) {
    AppHarness harness;
    Pages pages(1, 1, false);
    ZNRPage* page = pages.document->selectedPage();
    // The page has its grid layer from the start. The command selects that layer rather than
    // having to make it first.
    ASSERT_TRUE(page->layerOfClass(ZNRGridLayer::classObject()));
    ASSERT_TRUE(enables(pages.view.get(), "editGridRegion:"));
    EXPECT_EQ(pages.perform("editGridRegion:"), "edit grid");
    EXPECT_TRUE(page->selectedLayer()->isKindOfClass(ZNRGridLayer::classObject()));
    EXPECT_FALSE(enables(pages.view.get(), "editGridRegion:")) << "already on the grid layer";
    // Moves the clock on and empties the run loop, so that work put off by the command can finish
    // while the document and harness still exist.
    harness.clock().advance(0.1);
    harness.runUntilIdle();
}

// The document view pages through the document with the standard paging actions;
// a page view keeps Page Up and Page Down to scroll through its own page.
TEST_F(PageEditorFixture, PagingActionsWalkThePagesAndBeepAtTheEnds) {
    // The steps follow one another on the fixture's two pages. Stepping past an end beeps once and
    // stays put: pageUp: on page 1, scrollPageDown: on page 2. Jumping to an end where the
    // document already is stays silent, as the last step shows.
    struct Step {
        const char* action;
        unsigned page;
        int beeps;
    } steps[] = {
        {"scrollToBeginningOfDocument:", 1, 0}, {"pageUp:", 1, 1},
        {"pageDown:", 2, 0},                    {"scrollPageDown:", 2, 1},
        {"moveToBeginningOfDocument:", 1, 0},   {"scrollPageUp:", 1, 1},
        {"moveToEndOfDocument:", 2, 0},         {"scrollToEndOfDocument:", 2, 0},
    };
    for (const Step& s : steps) {
        // The count runs on through the whole test, so each step is judged by the difference.
        int before = BeepCount();
        documentView->performSelector(SEL(s.action), nullptr);
        EXPECT_EQ(document->selectedPageNumber(), s.page) << s.action;
        EXPECT_EQ(BeepCount() - before, s.beeps) << s.action;
    }
    // Home and End typed on a page view reach the document view.
    ASSERT_TRUE(window->makeFirstResponder(view(1)));
    // The last step above left the document on page 2, so Home has a page to leave, and End then
    // has one to return to.
    harness.typeKey(window.get(), HomeFunctionKey);
    EXPECT_EQ(document->selectedPageNumber(), 1u);
    harness.typeKey(window.get(), EndFunctionKey);
    EXPECT_EQ(document->selectedPageNumber(), 2u);
}

TEST_F(PageEditorFixture, AClickBetweenPagesReachesTheToolBoxAsTheDocumentViewsOwn) {
    Rect first = documentView->rectForPageView(view(0));
    // In the spacing below the first page (the document view is flipped).
    Point between = documentView->convertPointToView({MidX(first), MaxY(first) + 4}, nullptr);
    // Drops whatever the tool recorded during setup, so the single call expected below can only
    // come from this click.
    tool->calls.clear();
    harness.click(window.get(), between);
    ASSERT_EQ(tool->calls.size(), 1u);
    EXPECT_EQ(tool->calls[0], "mouseDown:inDocumentView:");
    EXPECT_EQ(tool->lastView, documentView.get());
    Ref<Event> press = Event::mouseEvent(EventType::RightMouseDown, between, 0, window.get(), 1);
    EXPECT_FALSE(documentView->performSelector("menuForEvent:", press.get())) << "no menu of its own";
}

// A tool that only shows the open hand.
class HandCursorTool : public QVTool {
    NS_OBJECT(HandCursorTool, QVTool)
    struct Meta : QVTool::Meta {
        // The test registers and selects the tool under this same string, so the three have to
        // agree.
        std::string toolName() const override { return "Hand Cursor"; }
        std::string toolDisplayName() const override { return "Hand Cursor"; }
    };
    static void describeClass(ClassBuilder<HandCursorTool>&) {}
    bool isToolBoxTool() const override { return true; }
    Cursor* cursor() const override { return Cursor::openHandCursor(); }

protected:
    // Protected, so the tool is created through make, like the framework's other objects.
    HandCursorTool() = default;
};
NS_DEFINE_CLASS(HandCursorTool)

TEST_F(PageEditorFixture, TheToolsCursorCoversTheVisiblePartOfTheDocumentView) {
    Rect first = documentView->rectForPageView(view(0));
    Point between{MidX(first), MaxY(first) + 4};
    // The first check needs cursor rectangles built for the tool that is current now, before the
    // hand is registered.
    window->resetCursorRects();
    EXPECT_EQ(documentView->cursorAtPoint(between), nullptr) << "the recording tool has no cursor";
    Ref<HandCursorTool> hand = make<HandCursorTool>();
    QVToolBox::toolBox()->registerTool("Hand Cursor", hand.get());
    QVToolBox::toolBox()->selectToolNamed("Hand Cursor");
    // As the tool box tells the current document's view.
    documentView->performSelector("documentDidSelectTool:", hand.get());
    EXPECT_EQ(documentView->cursorAtPoint(between), Cursor::openHandCursor());
    QVToolBox::toolBox()->selectSelectionTool();
    // The second way a view learns of the tool: on becoming the selected document it has to take
    // up the current one, here the selection tool, and let go of the open hand.
    documentView->performSelector("documentDidBecomeSelected");
    EXPECT_EQ(documentView->cursorAtPoint(between), nullptr);
}

// An untitled document of two pages in its window, zoomed.
class DocumentViewAutoscroll : public testing::Test {
protected:
    void SetUp() override {
        // The program's page views, as the framework sets them up at launch.
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        ASSERT_TRUE(document);
        document->addPage();
        controller = dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        ASSERT_TRUE(controller);
        // A fixed frame gives a visible area of known size, smaller than the zoomed document, so
        // there is room to scroll.
        controller->window()->setFrame({{100, 100}, {500, 500}}, false);
        harness.runUntilIdle();
    }
    void TearDown() override {
        // TearDown runs even when an assertion stops SetUp, so the document may still be null.
        if (document) document->close();
        // The class is a static setting shared by all document views, so it is put back for the
        // tests that run later.
        ZNRDocumentView::setPageViewClass(ZNRPageView::classObject());
    }
    ZNRDocumentView* view() const { return controller->documentView(); }
    // The pointer rests `inset` screen points inside the bottom edge of what shows.
    Rect visibleAfterRestingAt(float inset) {
        Window* window = controller->window();
        // A null view means window coordinates. There y grows upward, so the origin is the bottom
        // edge and adding the inset moves the pointer up into the view.
        Rect shown = view()->convertRectToView(view()->visibleRect(), nullptr);
        Point at{MidX(shown), shown.origin.y + inset};
        Rect after;
        // Only stores the block. It runs inside dragImage below, which does not return until the
        // drag ends, so it has to be set up first.
        harness.duringDrags([&](DragSession* session) {
            session->moveTo(window, at);
            harness.restDuringDrag(session, 0.05);
            // Measured while the drag is still going on; cancelling it then lets dragImage return.
            after = view()->visibleRect();
            session->cancel();
        });
        Ref<Pasteboard> pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
        pasteboard->declareTypes({"public.utf8-plain-text"}, nullptr);
        Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, at, 0, window, 1);
        Ref<Object> source = make<Object>();
        view()->dragImage(make<Image>(Size{8, 8}).get(), view()->convertPointFromView(at, nullptr), {0, 0},
                          press.get(), pasteboard.get(), source.get(), false);
        return after;
    }

    AppHarness harness;
    ZNRDocument* document = nullptr;
    ZNRDocumentWindowController* controller = nullptr;
};

TEST_F(DocumentViewAutoscroll, At400PercentADragRestingNearTheEdgeScrollsEightScreenPointsPastIt) {
    struct Case {
        float inset;
        bool locked;
        // At zoom 4 an inset of 5 screen points is 1.25 document units, so the expected scroll is
        // 8 - 1.25 = 6.75 units, which is 27 points on the screen.
        float scrolled; // document units
    } cases[] = {
        {5, false, 8 - 5.0f / 4}, // the square reaches 32 / 4 units below the pointer
        {10, false, 0},           // outside the 8-point band
        {5, true, 0},             // a locked document never scrolls under a drag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inset << " points inside" << (c.locked ? ", locked" : ""));
        document->setLocked(c.locked);
        // Zoom and scroll are set again for each case because the one before may have moved the
        // view. The scroll follows the zoom, so a shift caused by zooming cannot upset it.
        controller->setDocumentZoomTo(4);
        controller->setDocumentScrollTo({400, 800});
        // Reads the position really reached instead of relying on {400, 800}, so the check holds
        // even if the scroll was limited.
        Rect before = view()->visibleRect();
        Rect after = visibleAfterRestingAt(c.inset);
        EXPECT_NEAR(after.origin.y - before.origin.y, c.scrolled, 0.01);
        EXPECT_EQ(after.origin.x, before.origin.x);
    }
}

TEST_F(DocumentViewAutoscroll, PageDownTypedOnAPageScrollsThroughItAndStopsAtItsEnd) {
    controller->setDocumentZoomTo(2);
    document->setSelectedPageNumber(1);
    controller->scrollSelectedPageViewToVisible();
    Window* window = controller->window();
    // The page view must have the keyboard. If the document view had it, Page Down would go to the
    // next page instead of scrolling.
    ASSERT_TRUE(window->makeFirstResponder(controller->selectedPageView()));
    float top = view()->visibleRect().origin.y;
    harness.typeKey(window, PageDownFunctionKey);
    EXPECT_GT(view()->visibleRect().origin.y, top) << "first through the page";
    for (int i = 0; i < 10; ++i)
        harness.typeKey(window, PageDownFunctionKey);
    EXPECT_EQ(document->selectedPageNumber(), 1u) << "the page's end is as far as it goes";
    ZNRPageView* page = controller->selectedPageView();
    // The page view is not flipped, so its lowest y is its bottom edge. Showing it means the page
    // was scrolled to its very end.
    EXPECT_EQ(MinY(page->visibleRect()), MinY(page->bounds()));
}

} // namespace
