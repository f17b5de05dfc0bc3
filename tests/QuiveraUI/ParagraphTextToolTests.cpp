// Text boxes made and edited with the paragraph-text tool, shapes' text
// edited in place, and the field editor handed back when editing ends:
// typed text reaches the graphic as one named undo step, never lost.
#include "TextToolFixture.h"

#include "QuiveraUI/tools/ZNRDocument+QVGraphicTool.h"

#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "appkit/Application.h"
#include "appkit/TextStorage.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"

using namespace ns;

namespace {

// Selects the tool for the first use. The tool box goes back to the selection tool once the text
// tool has been used, so tests that make another box select it by name again.
struct ParagraphText : TextToolFixture {
    ParagraphText() { box->selectToolNamed("ParagraphText"); }

    // Autosizing is turned off before the bounds are set, so the text cannot resize the box. The
    // undo history is cleared last; a test can then expect an empty action name if its own steps
    // record nothing.
    Ref<ZNRParagraphText> addText(Rect bounds, const std::string& text) {
        auto graphic = make<ZNRParagraphText>();
        graphic->setAutosizeToText(false);
        graphic->setBounds(bounds);
        graphic->setAttributedString(AttributedString::with(text, nullptr).get());
        page(0)->addGraphic(graphic.get());
        undo()->removeAllActions();
        return graphic;
    }
    // Null when nothing is being edited, which tests use to tell that a session has started.
    ZNRShape* edited() const { return dynamicCast<ZNRShape>(document->editingGraphic()); }
    void deleteBackward(int times) {
        for (int i = 0; i < times; ++i) harness.typeKey(window.get(), BackspaceCharacter);
    }
};

// Follows one session from click to undo. The click makes the box and puts the shared field editor
// into the page view as first responder. Typing goes to the window's own undo manager, and ending
// the session writes the text to the graphic as a single step in the document's.
TEST_F(ParagraphText, AClickMakesAnEmptyAutosizingBoxThatTakesWhatIsTypedAsOneStep) {
    harness.click(window.get(), at({100, 100}));
    ASSERT_TRUE(isEditing());
    Ref<ZNRShape> made(edited());
    // Hides the fixture's tool box of the same name, which is why the tool box is reached through
    // this further down.
    auto* box = dynamicCast<ZNRPlainRectangle>(made.get());
    ASSERT_TRUE(box);
    // Compares the class itself, since the cast above would also accept a subclass.
    EXPECT_EQ(made->isa(), ZNRPlainRectangle::classObject()) << "the tool's text box is the engine's plain rectangle";
    EXPECT_TRUE(box->autosizeToText());
    EXPECT_EQ(box->bounds().size, (Size{180, 48}));
    EXPECT_EQ(box->numberOfStyles(), 0u);
    EXPECT_FALSE(box->shadow());
    EXPECT_EQ(fieldEditor()->string(), "");
    EXPECT_EQ(window->firstResponder(), fieldEditor());
    EXPECT_EQ(fieldEditor()->superview(), view(0));
    EXPECT_TRUE(this->box->isSelectionToolSelected()) << "the tool was used; editing goes on without it";

    harness.typeText(window.get(), "Hello");
    EXPECT_TRUE(ZNRDocumentGraphicToolEditingTextIsDirty(document.get(), textTool.get()));
    EXPECT_TRUE(documentWindow->editTextUndoManager()->canUndo()) << "typing is the window's, not the document's";
    endEditing();

    EXPECT_FALSE(isEditing());
    EXPECT_EQ(textOf(made.get()), "Hello");
    EXPECT_EQ(undo()->undoActionName(), "set Text text");
    EXPECT_EQ(fieldEditor()->string(), "P") << "the shared editor keeps none of the text";
    EXPECT_FALSE(fieldEditor()->superview());
    EXPECT_FALSE(documentWindow->editTextUndoManager()->canUndo()) << "the next editing starts a fresh history";
    EXPECT_EQ(window->firstResponder(), view(0));

    undo()->undo();
    EXPECT_EQ(textOf(made.get()), "") << "one step takes the whole typing back";
    // Undoing the typing empties the box but does not take it off the page.
    EXPECT_EQ(made->layer(), page(0)->selectedLayer());
}

// Whether a box survives depends on how it was made. A clicked box left empty is removed, while a
// dragged one stays even with its text deleted. The last column is the expected name of the undo
// step; null means the name is not checked.
TEST_F(ParagraphText, SessionsEndingEmptyOrUntypedNameTheirStepOrLeaveNothing) {
    struct Case {
        const char* what;
        bool drag;
        const char* typed;
        // Backspaces sent after the typing. Three remove "abc" letter by letter, but one is enough
        // for the default text of a dragged box, because all of it is selected.
        int deletes;
        bool kept;
        const char* text;
        const char* undoName;
    };
    const Case cases[] = {
        {"a click with nothing typed leaves no box", false, "", 0, false, "", nullptr},
        {"a click, typing, then deleting it all leaves no box", false, "abc", 3, false, "", "remove Text text"},
        {"a drag ended without typing keeps its text and names nothing", true, "", 0, true, "New Text",
         "create Text"},
        {"a drag typed over replaces the selected default text", true, "Xy", 0, true, "Xy", "set Text text"},
        {"a drag with its text deleted keeps an empty box", true, "", 1, true, "", "remove Text text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew for each row, because the boxes kept by earlier rows stay on the page.
        const std::size_t before = graphicCount();
        box->selectToolNamed("ParagraphText");
        if (c.drag)
            postDrag({100, 100}, {220, 160});
        else
            harness.click(window.get(), at({100, 100}));
        // Lets the posted events be handled before the editing is looked at.
        harness.runUntilIdle();
        ASSERT_TRUE(isEditing());
        // The reference keeps the box alive after it has been removed from the page, so its layer
        // can still be asked for below.
        Ref<ZNRShape> made(edited());
        if (c.drag) {
            EXPECT_EQ(fieldEditor()->string(), "New Text");
            EXPECT_EQ(fieldEditor()->selectedRange(), (Range{0, 8})) << "the first key replaces it";
            // The drag from 100, 100 to 220, 160 spans 120 by 60, and the box takes exactly that
            // size.
            EXPECT_EQ(made->bounds().size, (Size{120, 60}));
        }
        harness.typeText(window.get(), c.typed);
        deleteBackward(c.deletes);
        endEditing();

        EXPECT_FALSE(isEditing());
        EXPECT_EQ(graphicCount(), before + (c.kept ? 1 : 0));
        // A graphic taken off the page has no layer, so this confirms that it was this box that
        // went or stayed, which the count alone does not show.
        EXPECT_EQ(made->layer() != nullptr, c.kept);
        if (c.kept) {
            EXPECT_EQ(textOf(made.get()), c.text);
        }
        // Clicked boxes are left out because they size themselves to their text.
        if (c.kept && c.drag) {
            EXPECT_EQ(made->bounds().size, (Size{120, 60})) << "a dragged box keeps its size";
        }
        if (c.undoName) {
            EXPECT_EQ(undo()->undoActionName(), c.undoName);
        }
        EXPECT_FALSE(ZNRDocumentIsGraphicToolEditingNewGraphic(document.get(), textTool.get()));
    }
}

// All three presses start at 110, 110, inside the existing text. What differs is how long the
// button is held and whether the mouse moves: a quick click edits the text, and a long press or a
// drag makes a new box on top of it.
TEST_F(ParagraphText, AClickOnTextEditsItWhileAHoldOrADragThereMakesANewBox) {
    Ref<ZNRParagraphText> existing = addText({{100, 100}, {120, 30}}, "Hello");

    harness.click(window.get(), at({110, 110}));
    ASSERT_TRUE(isEditing());
    EXPECT_EQ(edited(), existing.get());
    EXPECT_EQ(graphicCount(), 1u);
    EXPECT_EQ(fieldEditor()->string(), "Hello");
    endEditing();
    EXPECT_EQ(textOf(existing.get()), "Hello");
    EXPECT_EQ(undo()->undoActionName(), "") << "ending without typing names no step";

    // Held for longer than the click interval: the press creates instead.
    box->selectToolNamed("ParagraphText");
    harness.postMouse(EventType::LeftMouseDown, window.get(), at({110, 110}));
    // The release is not posted together with the press, so the tool has to wait for it. The clock
    // check below confirms that at least the click interval went by.
    harness.thenUser([&](Window*) { harness.postMouse(EventType::LeftMouseUp, window.get(), at({110, 110})); });
    const TimeInterval pressed = harness.clock().now();
    harness.runUntilIdle();
    EXPECT_GE(harness.clock().now() - pressed, QVParagraphTextTool::clickOnTextInterval);
    ASSERT_TRUE(isEditing());
    EXPECT_NE(edited(), existing.get());
    EXPECT_EQ(graphicCount(), 2u);
    endEditing();
    EXPECT_EQ(graphicCount(), 1u) << "the untyped new box goes";

    box->selectToolNamed("ParagraphText");
    postDrag({110, 110}, {200, 180});
    harness.runUntilIdle();
    ASSERT_TRUE(isEditing());
    EXPECT_NE(edited(), existing.get());
    EXPECT_EQ(textOf(existing.get()), "Hello");
    endEditing();
}

// Neither way calls endEditing, so the text can reach the graphic only through the tool's or the
// window's own reaction. Saving comes first because closing takes the window away.
TEST_F(ParagraphText, TypedTextIsCommittedWhenTheDocumentIsSavedOrTheWindowCloses) {
    for (bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "saving");
        box->selectToolNamed("ParagraphText");
        harness.click(window.get(), at({100, 100}));
        Ref<ZNRShape> made(edited());
        ASSERT_TRUE(made);
        harness.typeText(window.get(), "Kept");
        // The save is stood for by its notification alone; no file is written.
        if (closing)
            window->close();
        else
            NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentWillSaveNotification, document.get());
        EXPECT_FALSE(isEditing());
        EXPECT_EQ(textOf(made.get()), "Kept");
        EXPECT_EQ(undo()->undoActionName(), "set Text text");
    }
}

TEST_F(ParagraphText, StartingWhileAnotherOwnsTheEditingOrWithoutAGraphicIsRefused) {
    Ref<ZNRParagraphText> first = addText({{100, 100}, {120, 30}}, "One");
    Ref<ZNRParagraphText> second = addText({{100, 300}, {120, 30}}, "Two");
    EXPECT_THROW(textTool->editTextGraphicInPageView(nullptr, nullptr, view(0)), Exception);
    // Never added to a page, so it has no layer, and editing it is refused like a null graphic.
    auto loose = make<ZNRParagraphText>();
    EXPECT_THROW(textTool->editTextGraphicInPageView(nullptr, loose.get(), view(0)), Exception);

    textTool->editTextInGraphicInPageView(first.get(), view(0));
    ASSERT_EQ(edited(), first.get());
    // The same tool only passes a click on to the editor already running.
    textTool->editTextInGraphicInPageView(second.get(), view(0));
    EXPECT_EQ(edited(), first.get());
    // The field editor's delegate marks who owns the editing. Handing it to the recording tool
    // makes the text tool's next start an attempt to take over from another owner.
    fieldEditor()->setDelegate(tool.get());
    EXPECT_THROW(textTool->editTextInGraphicInPageView(second.get(), view(0)), Exception);
    // Given back before the session is ended, so that the tool that began the editing is also the
    // one to finish it.
    fieldEditor()->setDelegate(textTool.get());
    endEditing();
    EXPECT_FALSE(isEditing());
}

// Three ways to ask for editing are tried on one rectangle: a double-click with Command held,
// which is refused, the Edit Text action, and a plain double-click.
TEST_F(ParagraphText, APlainDoubleClickOrEditTextEditsAShapesText) {
    Ref<ZNRGraphic> shape = add(0, {{100, 100}, {100, 60}});
    dynamicCast<ZNRShape>(shape.get())->setAttributedString(AttributedString::with("Label", nullptr).get());
    view(0)->setSelectedGraphic(shape.get());

    shapeTool->mouseDownGraphicInPageView(mouse(EventType::LeftMouseDown, {120, 120}, CommandKeyMask, 2).get(),
                                          shape.get(), view(0));
    EXPECT_FALSE(isEditing()) << "a modifier keeps the double-click from editing";

    // The action needs no mouse event. It selects all five characters of "Label", so typing "New"
    // replaces the text instead of adding to it.
    shapeTool->editTextActionInPageView(shape.get(), view(0));
    ASSERT_EQ(edited(), shape.get());
    EXPECT_EQ(fieldEditor()->selectedRange(), (Range{0, 5})) << "Edit Text selects the whole text";
    harness.typeText(window.get(), "New");
    endEditing();
    EXPECT_EQ(textOf(shape.get()), "New");
    EXPECT_EQ(undo()->undoActionName(), "set Rectangle text");

    // The release is queued before the press is delivered by hand, so that it is already there if
    // the tool waits for the button to come up.
    harness.postMouse(EventType::LeftMouseUp, window.get(), at({120, 120}), 0, 2);
    shapeTool->mouseDownGraphicInPageView(mouse(EventType::LeftMouseDown, {120, 120}, 0, 2).get(), shape.get(),
                                          view(0));
    EXPECT_EQ(edited(), shape.get());
    endEditing();
}

} // namespace
