// The pieces a document window is built of: the clip view that keeps a small
// document centred on whole points, the window's own Undo for its field
// editor and the sheets that guard Undo at the saved state and discarding
// the undo stack, zooming with Option and the wheel, and "Show Rulers".
#include "QuiveraUI/documents/window/QVDocumentClipView.h"
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/Event.h"
#include "appkit/MenuItem.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ns;

namespace {

// The clip view has to keep the document view alive itself, as the reference made here ends with
// the statement. No scrolling is done, so the tests see the position that setting the document
// view gives.
Ref<QVDocumentClipView> clipShowing(Size clip, Size doc) {
    Ref<QVDocumentClipView> clipView = make<QVDocumentClipView>(Rect{{0, 0}, clip});
    clipView->setDocumentView(make<View>(Rect{{0, 0}, doc}).get());
    return clipView;
}

TEST(DocumentClipView, ADocumentAtLeastTwoPointsSmallerIsCentredOnWholePoints) {
    // The origin is minus half the spare width, cut to a whole point: 301 - 100 = 201 gives -100,
    // and 102 - 100 = 2 gives -1. One spare point, as in 101 - 100, is too little to centre, and a
    // wider document starts at 0.
    struct Case {
        float clipWidth, docWidth, x;
    } cases[] = {{301, 100, -100}, {101, 100, 0}, {102, 100, -1}, {300, 1000, 0}};
    for (const Case& c : cases) {
        Ref<QVDocumentClipView> clip = clipShowing({c.clipWidth, 100}, {c.docWidth, 100});
        EXPECT_EQ(clip->centerOrigin().x, c.x) << c.clipWidth << " / " << c.docWidth;
        EXPECT_EQ(clip->bounds().origin.x, c.x) << c.clipWidth << " / " << c.docWidth;
    }
    // An empty document is not centred. By the rule above it would otherwise land at (-150, -150).
    EXPECT_EQ(clipShowing({300, 300}, {0, 0})->centerOrigin(), (Point{0, 0}));
}

TEST(DocumentClipView, ScrollingToTheStartOfAnAxisLandsOnItsCentredPosition) {
    // Wider than the clip view, shorter than it: x scrolls, y stays centred.
    Ref<QVDocumentClipView> clip = clipShowing({300, 200}, {1000, 100});
    // The x of -40 is before the start and becomes 0. The y asked for is ignored, since the
    // document is shorter than the clip view and stays at -(200 - 100) / 2 = -50.
    clip->scrollToPoint({-40, 30});
    EXPECT_EQ(clip->bounds().origin, (Point{0, -50}));
    clip->scrollToPoint({250, 0});
    EXPECT_EQ(clip->bounds().origin, (Point{250, -50}));
    // Limited to the last position that still fills the clip view, 1000 - 300 = 700.
    clip->scrollToPoint({5000, 0});
    EXPECT_EQ(clip->bounds().origin, (Point{700, -50}));
}

TEST(DocumentClipView, ResizingRoundsAFractionalScrollUnlessScrolledOnBothAxesOfALargerDocument) {
    Ref<QVDocumentClipView> narrow = clipShowing({300, 200}, {1000, 100});
    // The fraction is cut off, not rounded to the nearest: 10.6 becomes 10 on the resize. The new
    // height also moves the centred axis to -(220 - 100) / 2 = -60.
    narrow->scrollToPoint({10.6f, 0});
    narrow->setFrameSize({300, 220});
    EXPECT_EQ(narrow->bounds().origin, (Point{10, -60}));

    Ref<QVDocumentClipView> large = clipShowing({300, 200}, {1000, 1000});
    // Here the document is larger on both axes and scrolled on both, so the resize leaves the
    // exact position alone.
    large->scrollToPoint({10.6f, 20.6f});
    large->setFrameSize({310, 210});
    EXPECT_EQ(large->bounds().origin, (Point{10.6f, 20.6f}));

    // Moving the clip view is not a resize.
    narrow->scrollToPoint({10.6f, 0});
    narrow->setFrameOrigin({5, 5});
    EXPECT_EQ(narrow->bounds().origin.x, 10.6f);
}

TEST(DocumentClipView, TurningOrScalingTheClipViewRecentresTheDocument) {
    // Scaled up twice, the clip view shows 150 x 100 units: the page no
    // longer fits across, so its left edge comes to the clip view's edge,
    // and it stays centred up and down with the smaller margins.
    Ref<QVDocumentClipView> scaled = clipShowing({300, 200}, {200, 50});
    // The margins before scaling: (300 - 200) / 2 = 50 across and (200 - 50) / 2 = 75 up and down.
    ASSERT_EQ(scaled->bounds().origin, (Point{-50, -75}));
    scaled->scaleUnitSquareToSize({2, 2});
    EXPECT_EQ(scaled->bounds().origin, (Point{0, -25}));

    // A turn leaves the bounds' size, so a fractional scroll is put back on whole points.
    Ref<QVDocumentClipView> turned = clipShowing({300, 200}, {1000, 100});
    turned->scrollToPoint({10.6f, 0});
    turned->setBoundsRotation(90);
    EXPECT_EQ(turned->bounds().origin, (Point{10, -50}));
}

// A new document in its window, as the user gets it from File > New.
class DocumentWindowChrome : public testing::Test {
protected:
    void SetUp() override {
        document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        ASSERT_TRUE(document);
        controller = dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        ASSERT_TRUE(controller);
        window = dynamicCast<QVDocumentWindow>(controller->window());
        ASSERT_TRUE(window);
        // Lets work put off by opening the window finish, so each test starts from a settled
        // window.
        harness.runUntilIdle();
    }
    void TearDown() override {
        if (document) document->close();
    }
    // One undoable and redoable step on the document, as a command makes it.
    void documentStep(int* counter) {
        // The counter stands in for the document's content. The explicit group makes each call one
        // undo step, and the change count is raised separately, since the undo prompt depends on
        // whether the document is at its saved state.
        UndoManager* undo = document->undoManager();
        undo->beginUndoGrouping();
        change(counter, 1);
        undo->endUndoGrouping();
        document->updateChangeCount(DocumentChangeType::Done);
    }
    // Registers its own opposite each time it runs. Undoing a step of 1 calls this with -1, which
    // registers 1 again, and that becomes the redo. The block keeps a pointer to the caller's
    // counter, so the counter has to outlive any undo or redo made with it.
    void change(int* counter, int delta) {
        *counter += delta;
        document->undoManager()->registerUndoWithTarget(document,
                                                        [this, counter, delta] { change(counter, -delta); });
    }
    // The user answers the sheet the window shows.
    void answerSheet(const std::string& button) {
        // The action that shows a sheet returns before it is answered. The button is therefore
        // pressed here, and the run loop is emptied so that the answer takes effect before the
        // test goes on.
        Window* sheet = window->attachedSheet();
        ASSERT_TRUE(sheet);
        harness.pressButton(sheet, button);
        harness.runUntilIdle();
        EXPECT_EQ(window->attachedSheet(), nullptr);
    }
    static Ref<MenuItem> item(const std::string& title, const char* action) {
        return make<MenuItem>(title, SEL(action), "");
    }

    AppHarness harness;
    ZNRDocument* document = nullptr;
    ZNRDocumentWindowController* controller = nullptr;
    QVDocumentWindow* window = nullptr;
};

TEST_F(DocumentWindowChrome, TheWindowIsTheDocumentNibsClassAndOwnsOneFieldEditorWithItsOwnUndo) {
    EXPECT_TRUE(dynamicCast<ZNRDocumentWindow>(window));
    // Must be asked before the editor is used: passing false only looks, and nothing has made the
    // undo manager yet.
    EXPECT_EQ(window->editTextUndoManagerCreating(false), nullptr);
    ZNRMergeTokenTextView* editor = window->editTextView();
    ASSERT_TRUE(editor);
    EXPECT_EQ(window->editTextView(), editor);
    EXPECT_TRUE(editor->isEditable() && editor->allowsUndo());
    UndoManager* own = window->editTextUndoManagerCreating(true);
    ASSERT_TRUE(own);
    EXPECT_EQ(window->editTextUndoManager(), own);
    EXPECT_NE(own, document->undoManager());
    // Zero levels means that the number of steps is not limited.
    EXPECT_EQ(own->levelsOfUndo(), 0);
}

TEST_F(DocumentWindowChrome, UndoGoesToTheFieldEditorOnlyWhileItEditsAndAllowsUndo) {
    int count = 0;
    documentStep(&count);
    ZNRMergeTokenTextView* editor = window->editTextView();
    // The editor has to be in the window's view tree before it can become first responder.
    window->contentView()->addSubview(editor);
    ASSERT_TRUE(window->makeFirstResponder(editor));
    EXPECT_EQ(window->undoManager(), window->editTextUndoManager());

    editor->insertText(String::with("abc").get());
    harness.runUntilIdle();
    Ref<MenuItem> undo = item("Undo", "undo:");
    EXPECT_TRUE(window->validateMenuItem(undo.get()));
    EXPECT_EQ(undo->title(), window->editTextUndoManager()->undoMenuItemTitle());
    // Puts the document at its saved state, where undoing one of its own steps would ask first.
    // The undo that follows goes to the editor and so must not show the sheet.
    document->updateChangeCount(DocumentChangeType::Cleared);
    window->undo(undo.get());
    EXPECT_EQ(window->attachedSheet(), nullptr) << "the editor's steps never go past the document's save";
    EXPECT_EQ(editor->string(), "");
    EXPECT_EQ(count, 1) << "the document's step stays";

    // Refusing undo sends the window back to the document's manager even while the editor still
    // has the keyboard.
    editor->setAllowsUndo(false);
    EXPECT_EQ(window->undoManager(), document->undoManager());
    editor->setAllowsUndo(true);
    // Making the window its own first responder ends the editing, the other way back to the
    // document's manager.
    window->makeFirstResponder(window);
    EXPECT_EQ(window->undoManager(), document->undoManager());
}

TEST_F(DocumentWindowChrome, UndoAndRedoItemsTakeTheManagersTitlesOrFallBackDisabled) {
    // The titles are deliberately out of date, so the plain "Undo" and "Redo" found below must
    // have been set by validation.
    Ref<MenuItem> undo = item("Undo Something", "undo:"), redo = item("Redo Something", "redo:"),
                  discard = item("Discard", "removeAllUndoActions:");
    EXPECT_FALSE(window->validateMenuItem(undo.get()));
    EXPECT_EQ(undo->title(), "Undo");
    EXPECT_FALSE(window->validateMenuItem(redo.get()));
    EXPECT_EQ(redo->title(), "Redo");
    EXPECT_FALSE(window->validateMenuItem(discard.get()));

    int count = 0;
    documentStep(&count);
    // The name given to the step becomes part of the menu title, so "Undo" turns into "Undo Move",
    // and the same name carries over to the redo.
    document->undoManager()->setActionName("Move");
    EXPECT_TRUE(window->validateMenuItem(undo.get()));
    EXPECT_EQ(undo->title(), "Undo Move");
    EXPECT_TRUE(window->validateMenuItem(discard.get()));
    window->undo(undo.get());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(window->validateMenuItem(redo.get()));
    EXPECT_EQ(redo->title(), "Redo Move");
    window->redo(redo.get());
    EXPECT_EQ(count, 1);
}

TEST_F(DocumentWindowChrome, ItemsWithoutOurValidatorTakeThePlatformWindowsAnswer) {
    Ref<MenuItem> close = item("Close", "performClose:"), zoom = item("Zoom", "performZoom:"),
                  other = item("Other", "noSuchAction:");
    EXPECT_TRUE(window->validateMenuItem(close.get()));
    EXPECT_TRUE(window->validateMenuItem(other.get()));
    // Clears just these two bits and leaves the rest of the style. Closing depends on the first
    // and zooming on the second, while an action the window does not know stays enabled.
    window->setStyleMask(window->styleMask() & ~(ClosableWindowMask | ResizableWindowMask));
    EXPECT_FALSE(window->validateMenuItem(close.get()));
    // Calls the fallback directly by its selector. The answer comes back as a boxed object and has
    // to be unpacked into a bool.
    EXPECT_FALSE(fromObject<bool>(window->performSelector("validateMenuItemFailedBySelector:", zoom.get()).get()));
    EXPECT_TRUE(window->validateMenuItem(other.get()));
}

TEST_F(DocumentWindowChrome, UndoPastTheLastSaveAsksFirst) {
    int count = 0;
    documentStep(&count);
    documentStep(&count);
    // Marks the document as saved with two steps still on the stack. The counter then goes 2,
    // still 2 after Cancel, 1 after the confirmed undo, and 0 after the last one, which no longer
    // starts from the saved state and so does not ask.
    document->updateChangeCount(DocumentChangeType::Cleared);
    Ref<MenuItem> undo = item("Undo Move", "undo:");

    window->undo(undo.get());
    answerSheet("Cancel");
    EXPECT_EQ(count, 2) << "Cancel leaves the document";
    EXPECT_TRUE(document->undoManager()->canUndo());

    window->undo(undo.get());
    answerSheet("Continue with undo");
    EXPECT_EQ(count, 1) << "one step, not all";

    // With changes since the save, Undo runs at once.
    window->undo(undo.get());
    harness.runUntilIdle();
    EXPECT_EQ(count, 0);
}

TEST_F(DocumentWindowChrome, UndoWithNothingToUndoDoesNotAsk) {
    // A new document is also at its saved state, so only the empty undo stack keeps the sheet
    // away.
    window->undo(item("Undo", "undo:").get());
    EXPECT_EQ(window->attachedSheet(), nullptr);
}

TEST_F(DocumentWindowChrome, DiscardingAllUndoAsksAndCancelKeepsTheStack) {
    int count = 0;
    documentStep(&count);
    window->removeAllUndoActions(nullptr);
    answerSheet("Cancel");
    EXPECT_TRUE(document->undoManager()->canUndo());

    window->removeAllUndoActions(nullptr);
    answerSheet("Discard Undos");
    EXPECT_FALSE(document->undoManager()->canUndo());
    // Discarding forgets the steps without taking them back, so the change itself remains.
    EXPECT_EQ(count, 1);
}

class OptionWheel : public DocumentWindowChrome {
protected:
    Point middle() {
        QVDocumentScrollView* scroll = controller->scrollView();
        // The middle of the visible area in window coordinates, as events need them; middle() then
        // cuts it to whole points.
        Rect r = scroll->contentView()->convertRectToView(scroll->contentView()->bounds(), nullptr);
        return {std::floor(r.origin.x + r.size.width / 2), std::floor(r.origin.y + r.size.height / 2)};
    }
    void zoomTo(float zoom) {
        controller->setDocumentZoomTo(zoom);
        harness.runUntilIdle();
    }
    void postWheel(float deltaY, unsigned modifiers) {
        // Only queues the event, behind those already waiting. Nothing is handled until the run
        // loop runs, which is how a test lines up several turns for one zoom step.
        harness.app()->postEvent(Event::scrollWheelEvent(middle(), 0, deltaY, modifiers, window).get(),
                                 false);
    }
};

TEST_F(OptionWheel, QueuedTurnsWithOptionMakeOneZoomStep) {
    struct Case {
        std::vector<float> deltas;
        float zoom;
    } cases[] = {{{4}, 1.1f}, {{1, 1, 1}, 1.075f}, {{-2}, 0.95f}};
    // Each unit of wheel travel changes the zoom by 2.5 percent: 4 gives 1.1 and -2 gives 0.95.
    // Three queued turns of 1 are added up first and give 1.075; taken one by one they would give
    // about 1.0769, well outside the tolerance.
    for (const Case& c : cases) {
        zoomTo(1.0f);
        for (float delta : c.deltas)
            postWheel(delta, AlternateKeyMask);
        harness.runUntilIdle();
        EXPECT_NEAR(controller->documentZoom(), c.zoom, 1e-5) << c.deltas.size() << " turns";
    }
}

TEST_F(OptionWheel, ATurnWithoutOptionEndsTheGatheringAndIsDropped) {
    zoomTo(1.0f);
    postWheel(1, AlternateKeyMask);
    postWheel(1, AlternateKeyMask);
    // Had the plain turn been ignored without ending the gathering, the three Option turns would
    // have added up to 3 and given 1.075 instead of 1.05 x 1.025 = 1.07625.
    postWheel(-8, 0);
    postWheel(1, AlternateKeyMask);
    harness.runUntilIdle();
    // The first two join; the plain turn goes; the last is a zoom step of its own.
    EXPECT_NEAR(controller->documentZoom(), 1.05f * 1.025f, 1e-5);
}

TEST_F(OptionWheel, ThePointUnderThePointerStaysUnlessAGraphicIsSelected) {
    zoomTo(2.0f);
    ZNRDocumentView* view = controller->documentView();
    // The pointer stays at one place in the window, so converting that place before and after the
    // zoom tells whether the same spot of the document is still under it.
    Point before = view->convertPointFromView(middle(), nullptr);
    postWheel(4, AlternateKeyMask);
    harness.runUntilIdle();
    ASSERT_NEAR(controller->documentZoom(), 2.2f, 1e-5);
    Point after = view->convertPointFromView(middle(), nullptr);
    EXPECT_NEAR(after.x, before.x, 1.0);
    EXPECT_NEAR(after.y, before.y, 1.0);
}

TEST_F(OptionWheel, WithAGraphicSelectedTheControllerZoomsByItsOwnRule) {
    ZNRPage* page = document->selectedPage();
    ASSERT_TRUE(page);
    Ref<ZNRRectangle> rectangle = make<ZNRRectangle>();
    rectangle->setBounds(Rect{{72, 72}, {120, 80}});
    page->addGraphic(rectangle.get());
    // The rectangle has to be on the page before it can be selected. This selection is what sends
    // the zoom down the controller's own path.
    page->setSelectedGraphic(rectangle.get());
    ASSERT_FALSE(page->selectedGraphics().empty());
    zoomTo(1.0f);
    postWheel(4, AlternateKeyMask);
    harness.runUntilIdle();
    // The factor is the same as without a selection. Only the zoom is checked here, not which
    // point stays in place.
    EXPECT_NEAR(controller->documentZoom(), 1.1f, 1e-5);
}

TEST_F(DocumentWindowChrome, ShowRulersIsCheckedWhileTheyShowAndTogglesBoth) {
    QVDocumentScrollView* scroll = controller->scrollView();
    Ref<MenuItem> rulers = item("Rulers", "toggleRuler:");
    EXPECT_TRUE(scroll->validateMenuItem(rulers.get()));
    // Validation replaces the title the item was made with. Whether the rulers show is told by the
    // check mark.
    EXPECT_EQ(rulers->title(), "Show Rulers");
    ASSERT_EQ(rulers->state(), OnState);

    scroll->toggleRuler(rulers.get());
    // One toggle clears both rulers and the visible flag together, and the second toggle below
    // must bring all three back.
    EXPECT_FALSE(scroll->hasHorizontalRuler() || scroll->hasVerticalRuler() || scroll->rulersVisible());
    // Toggling does not refresh the check mark by itself here, so the item is validated again
    // before its state is read.
    scroll->validateMenuItem(rulers.get());
    EXPECT_EQ(rulers->state(), OffState);

    scroll->toggleRuler(rulers.get());
    EXPECT_TRUE(scroll->hasHorizontalRuler() && scroll->hasVerticalRuler() && scroll->rulersVisible());
}

} // namespace
