/*
 * Drives a text view the way a user and its clients do, and checks the resulting text, selection,
 * undo steps, delegate calls and drawing. A delegate supplies the undo manager, logs what it is
 * told and can veto edits through flags, and a small pasteboard object answers by selector. The
 * earlier tests call a view without a window directly; the later ones put the view in a key window
 * and mostly send it events through the harness. Fixtures are built inside each test, so nothing
 * carries over from one test to the next.
 */
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/LayoutManager.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// A delegate that records what it is told and can refuse.
class Editor : public ns::Object {
    NS_OBJECT(Editor, ns::Object)
    static void describeClass(ns::ClassBuilder<Editor>& b) {
        // The first six are registered under their own C++ names. The last has a selector of three
        // parts that no C++ name can spell, so it is bound by hand.
        NS_METHODS(b, textShouldBeginEditing, textShouldEndEditing, textDidBeginEditing, textDidChange,
                   textDidEndEditing, undoManagerForTextView)
            .method("textView:shouldChangeTextInRange:replacementString:", &Editor::shouldChange);
    }

public:
    // Both flags are read at the time of the call, so a test can change the answer halfway
    // through.
    bool textShouldBeginEditing(ns::Object*) { return allowBegin; }
    bool textShouldEndEditing(ns::Object*) { return allowEnd; }
    void textDidBeginEditing(ns::Notification*) { log.push_back("begin"); }
    void textDidChange(ns::Notification*) { log.push_back("change"); }
    void textDidEndEditing(ns::Notification* note) {
        auto* movement = ns::dynamicCast<ns::Number>(note->userInfo()->objectForKey(ns::NSTextMovementUserInfoKey));
        // A missing movement is logged as -1, which keeps it apart from a movement that is present
        // and 0.
        log.push_back("end " + std::to_string(movement ? movement->intValue() : -1));
    }
    // The pointer is borrowed: the delegate owns the undo manager and has to outlive the view's
    // use of it.
    ns::UndoManager* undoManagerForTextView(ns::Object*) { return undo.get(); }
    // Refuses changes that touch a "#".
    bool shouldChange(ns::TextView* view, ns::Range range, ns::String*) {
        // Looks at the text about to be replaced, not at the replacement, so typing a "#" passes
        // and so does an insertion at an empty range. With "ab#cd", {2, 1} yields "#" and is
        // refused, while {4, 1} yields "d" and is allowed. The range counts UTF-16 units but
        // indexes bytes here; the two agree for ASCII text, so keep to ASCII where a veto matters.
        return view->string().substr(range.location, range.length).find('#') == std::string::npos;
    }

    bool allowBegin = true, allowEnd = true;
    std::vector<std::string> log;
    ns::Ref<ns::UndoManager> undo = ns::make<ns::UndoManager>();
};
NS_DEFINE_CLASS(Editor)

// Answers the pasteboard's messages by selector, as the text view sends them.
class Board : public ns::Object {
    NS_OBJECT(Board, ns::Object)
    static void describeClass(ns::ClassBuilder<Board>& b) {
        b.method("declareTypes:owner:", &Board::declare)
            .method("setString:forType:", &Board::setString)
            .method("stringForType:", &Board::stringForType)
            .method("availableTypeFromArray:", &Board::available);
    }

public:
    // The types are joined with commas so that a test can compare the whole declaration as one
    // string. Declaring does not clear earlier contents.
    void declare(ns::Array* types, ns::Object*) { declared = types->componentsJoinedByString(","); }
    void setString(std::string text, std::string type) { contents[type] = text; }
    ns::Ref<ns::Object> stringForType(std::string type) {
        auto found = contents.find(type);
        return found == contents.end() ? nullptr : ns::Ref<ns::Object>(ns::String::with(found->second));
    }
    ns::Ref<ns::Object> available(ns::Array* types) {
        // The caller's order decides: the first type in its list that has contents wins, whatever
        // else the board holds.
        for (const auto& type : *types)
            if (contents.count(ns::dynamicCast<ns::String>(type.get())->string())) return type;
        return nullptr;
    }
    std::string declared;
    std::map<std::string, std::string> contents;
};
NS_DEFINE_CLASS(Board)

struct EditedView {
    ns::Ref<ns::TextView> view = ns::TextView::withFrame({{0, 0}, {300, 100}});
    ns::Ref<Editor> editor = ns::make<Editor>();
    // The text goes in before the delegate is attached, so the initial text leaves nothing in the
    // delegate's log or its undo manager.
    explicit EditedView(std::string_view text) {
        view->setString(std::string(text));
        view->setDelegate(editor.get());
        view->setAllowsUndo(true);
    }
    // Each keystroke as its own undo group, as the events' run loop turns would make them.
    void asEvent(const std::function<void()>& action) {
        // Whatever the view registers while the action runs lands inside this group, so typing
        // that undoes as one step must have been merged across groups by the view.
        editor->undo->beginUndoGrouping();
        action();
        editor->undo->endUndoGrouping();
    }
};

} // namespace

TEST(TextView, TypingAndDeletingUndoAsOneStepUntilTheSelectionMoves) {
    // The insertion point is not set here: the test relies on setString leaving it at the end of
    // "Hello".
    EditedView text("Hello");
    for (const char* key : {" ", "w", "o", "x"})
        text.asEvent([&] { text.view->insertText(ns::String::with(key).get()); });
    // Takes back the "x": "Hello wox" becomes "Hello wo", and the "r" that follows makes it "Hello
    // wor".
    text.asEvent([&] { text.view->deleteBackward(nullptr); }); // still the same run of typing
    text.asEvent([&] { text.view->insertText(ns::String::with("r").get()); });
    EXPECT_EQ(text.view->string(), "Hello wor");
    EXPECT_EQ(text.editor->undo->undoActionName(), "Typing");

    // Six groups were opened, for five insertions and one deletion, yet a single undo returns to
    // "Hello" and leaves nothing more to undo.
    text.editor->undo->undo();
    EXPECT_EQ(text.view->string(), "Hello");
    EXPECT_FALSE(text.editor->undo->canUndo());
    text.editor->undo->redo();
    EXPECT_EQ(text.view->string(), "Hello wor");

    // Moving the insertion point starts a new step; deleting back past where
    // the typing began takes the older text into the same step.
    text.view->setSelectedRange({5, 0});
    // From index 5 the two deletions remove "o" and "l", giving "Hel wor", and "p!" completes
    // "Help! wor". All three make one step.
    text.asEvent([&] { text.view->deleteBackward(nullptr); });
    text.asEvent([&] { text.view->deleteBackward(nullptr); });
    text.asEvent([&] { text.view->insertText(ns::String::with("p!").get()); });
    EXPECT_EQ(text.view->string(), "Help! wor");
    // The first undo takes back only the step made after the move; the second reaches the earlier
    // typing.
    text.editor->undo->undo();
    EXPECT_EQ(text.view->string(), "Hello wor");
    text.editor->undo->undo();
    EXPECT_EQ(text.view->string(), "Hello");
}

// In UTF-16 units "a" is at 0, the pair at 1 and 2, and "b" at 3. An insertion point at 2 would
// split the pair, so moving left from 3 has to land on 1.
TEST(TextView, SurrogatePairsAreDeletedAndSteppedOverWhole) {
    EditedView text("a\U0001F600b");
    text.view->setSelectedRange({3, 0});
    text.view->moveLeft(nullptr);
    EXPECT_EQ(text.view->selectedRange(), (ns::Range{1, 0}));
    text.view->moveRightAndModifySelection(nullptr);
    EXPECT_EQ(text.view->selectedRange(), (ns::Range{1, 2}));
    // Collapses the selection again, so that deleteBackward has to find both halves of the pair
    // itself instead of removing a selected range.
    text.view->setSelectedRange({3, 0});
    text.view->deleteBackward(nullptr);
    EXPECT_EQ(text.view->string(), "ab");
}

TEST(TextView, FieldEditorEndsEditingWithTheMovementCode) {
    // The actions are called directly, with no key event, so this covers the commands alone; the
    // window test below covers the keys that lead to them.
    struct Case {
        void (ns::TextView::*action)(ns::Object*);
        int movement;
    } cases[] = {{&ns::TextView::insertNewline, 16},
                 {&ns::TextView::insertTab, 17},
                 {&ns::TextView::insertBacktab, 18},
                 {&ns::TextView::cancelOperation, 0x17}};
    for (const Case& c : cases) {
        EditedView text("field");
        text.view->setFieldEditor(true);
        (text.view.get()->*c.action)(nullptr);
        // The log holds decimal numbers, so 0x17 appears as "end 23". There is no "begin" entry
        // because no text was changed before the end.
        EXPECT_EQ(text.editor->log, (std::vector<std::string>{"end " + std::to_string(c.movement)}));
        EXPECT_EQ(text.view->string(), "field");
    }

    // A plain text view inserts them; a delegate that will not end keeps editing.
    EditedView plain("x");
    plain.view->insertNewline(nullptr);
    plain.view->insertTab(nullptr);
    EXPECT_EQ(plain.view->string(), "x\n\t");
    EditedView kept("x");
    kept.view->setFieldEditor(true);
    // With the delegate refusing, neither the tab nor the attempt to resign may post an end, which
    // is why the log is still empty afterwards.
    kept.editor->allowEnd = false;
    kept.view->insertTab(nullptr);
    EXPECT_FALSE(kept.view->resignFirstResponder());
    EXPECT_TRUE(kept.editor->log.empty());
}

TEST(TextView, DelegateVetoesLeaveTheTextAlone) {
    EditedView text("ab#cd");
    // A refusal to begin drops the insertion before anything is logged.
    text.editor->allowBegin = false;
    text.view->insertText(ns::String::with("x").get());
    EXPECT_EQ(text.view->string(), "ab#cd");
    EXPECT_TRUE(text.editor->log.empty());

    text.editor->allowBegin = true;
    text.view->setSelectedRange({2, 1});
    text.view->deleteBackward(nullptr); // touches the "#": refused
    // An empty selection after the "d" deletes {4, 1}, which holds no "#", so the delegate lets it
    // through.
    text.view->setSelectedRange({5, 0});
    text.view->deleteBackward(nullptr);
    EXPECT_EQ(text.view->string(), "ab#c");
    // One "change" for two attempted deletions: the refused one posted none.
    EXPECT_EQ(text.editor->log, (std::vector<std::string>{"begin", "change"}));

    // Not editable: nothing is asked and nothing changes.
    text.view->setEditable(false);
    // The range covers "a", which the delegate would accept, so the refusal comes from the view
    // not being editable.
    EXPECT_FALSE(text.view->shouldChangeTextInRange({0, 1}, nullptr));
    EXPECT_TRUE(text.view->isSelectable());
}

TEST(TextView, ClicksSelectCharactersWordsAndParagraphs) {
    EditedView text("one two\nthree four");
    // The middle of "two" falls within its "w", well away from the word's edges, so the clicks do
    // not depend on rounding.
    ns::Rect two = text.view->layoutManager()->boundingRectForGlyphRange({4, 3}, text.view->textContainer());
    // Events carry window coordinates, y up; the view is flipped.
    float height = text.view->frame().size.height;
    ns::Point inTwo{ns::MidX(two), height - ns::MidY(two)};
    // The order of the cases matters, as each starts from the selection the last one left. The
    // triple click takes the paragraph with its line break, {0, 8}, and the shift-click then lands
    // inside that selection and leaves it as it is.
    struct Case {
        int clicks;
        unsigned flags;
        ns::Range selected;
    } cases[] = {{2, 0, {4, 3}}, {3, 0, {0, 8}}, {1, ns::ShiftKeyMask, {0, 8}}};
    for (const Case& c : cases) {
        text.view->mouseDown(
            ns::Event::mouseEvent(ns::EventType::LeftMouseDown, inTwo, c.flags, nullptr, c.clicks).get());
        EXPECT_EQ(text.view->selectedRange(), c.selected) << c.clicks;
    }
    // One point inside the right edge of "two" is nearer the end of the "o" than its start, so the
    // insertion point goes after it, at 7 and not 6.
    text.view->mouseDown(ns::Event::mouseEvent(ns::EventType::LeftMouseDown, {ns::MaxX(two) - 1, height - ns::MidY(two)}, 0,
                                               nullptr, 1)
                             .get());
    EXPECT_EQ(text.view->selectedRange(), (ns::Range{7, 0}));
}

TEST(TextView, PasteboardAndKeysGoThroughTheirSeams) {
    EditedView text("Hello world");
    auto board = ns::make<Board>();
    text.view->setSelectedRange({6, 5});
    EXPECT_TRUE(text.view->writeSelectionToPasteboard(board.get(), text.view->writablePasteboardTypes()));
    EXPECT_EQ(board->declared, "NSStringPboardType");
    EXPECT_EQ(board->contents["NSStringPboardType"], "world");

    // Pasting replaces the selected "Hello" with the "world" copied above, and leaves the
    // insertion point after it, at 5, where the keys below start.
    text.view->setSelectedRange({0, 5});
    EXPECT_TRUE(text.view->readSelectionFromPasteboardOfAnyType(board.get()));
    EXPECT_EQ(text.view->string(), "world world");
    // The board has no contents of this type, so the read reports failure.
    EXPECT_FALSE(text.view->readSelectionFromPasteboard(board.get(), "NSColorPboardType"));

    // Keys become commands through the key bindings.
    text.view->keyDown(ns::Event::keyEvent(U'!').get());
    // "world! world" has its insertion point at 6; the arrow moves it to 5, before the "!", and
    // backspace then removes the "d", leaving it at 4.
    text.view->keyDown(ns::Event::keyEvent(ns::LeftArrowFunctionKey).get());
    text.view->keyDown(ns::Event::keyEvent(ns::BackspaceCharacter).get());
    EXPECT_EQ(text.view->string(), "worl! world");
    EXPECT_EQ(text.view->selectedRange(), (ns::Range{4, 0}));
}

namespace {

// A text view filling a key window's content view, the first responder.
struct ViewInWindow {
    // Declared first because the window's initializer uses it; being first, it is also destroyed
    // last, after the window and the view.
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow({{100, 100}, {300, 100}});
    ns::Ref<ns::TextView> view = ns::TextView::withFrame({{0, 0}, {300, 100}});
    ns::Ref<Editor> editor = ns::make<Editor>();
    explicit ViewInWindow(std::string_view text) {
        view->setString(std::string(text));
        view->setDelegate(editor.get());
        window->contentView()->addSubview(view.get());
        window->makeFirstResponder(view.get());
    }
    // The middle of a character range, in the window's base coordinates (y up; the view is flipped).
    ns::Point windowPointIn(ns::Range range) const {
        // An empty range gives the insertion point's place, so {1, 0} means the boundary before
        // character 1, while {1, 1} means the middle of that character.
        ns::Rect box = view->layoutManager()->boundingRectForGlyphRange(range, view->textContainer());
        return view->convertPointToView({ns::MidX(box), ns::MidY(box)}, nullptr);
    }
    std::vector<std::string> fills() {
        ns::GraphicsContext* context = window->graphicsContext();
        // Clears what earlier drawing logged, so the result holds only the fills of the display
        // below. That display draws the view even if nothing is marked as needing it.
        context->clearOperationLog();
        context->setLogsOperations(true);
        view->display();
        std::vector<std::string> fills;
        for (const ns::DrawingOperation& operation : context->operationLog())
            if (operation.name == "fillRect") fills.push_back(operation.arguments[0]);
        return fills;
    }
};

} // namespace

TEST(TextViewInWindow, TheWindowsFieldEditorEndsEditingOnKeysWithTheirMovement) {
    ViewInWindow text("");
    // Only the window and the delegate are needed here; the field editor takes the view's place.
    text.view->removeFromSuperview();
    auto* editor = ns::dynamicCast<ns::TextView>(text.window->fieldEditor(true, text.editor.get()));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isFieldEditor());
    // Asking without permission to create, and for no client, still returns the editor made above.
    EXPECT_EQ(text.window->fieldEditor(false, nullptr), editor);
    editor->setFrame({{10, 10}, {200, 20}});
    editor->setDelegate(text.editor.get());
    text.window->contentView()->addSubview(editor);

    struct Case {
        char32_t key;
        unsigned flags;
        int movement;
    } cases[] = {{ns::CarriageReturnCharacter, 0, ns::ReturnTextMovement},
                 {ns::TabCharacter, 0, ns::TabTextMovement},
                 {ns::BackTabCharacter, ns::ShiftKeyMask, ns::BacktabTextMovement},
                 {ns::EscapeCharacter, 0, ns::CancelTextMovement}};
    for (const Case& c : cases) {
        // Needed in each round, since the previous one ended by handing first responder to the
        // window.
        ASSERT_TRUE(text.window->makeFirstResponder(editor));
        editor->setString("");
        // Cleared after the set-up, so that only the typing and the ending key are logged. Each
        // round then expects one "begin", a "change" for each letter of "ok", and one "end".
        text.editor->log.clear();
        text.harness.typeText(text.window.get(), "ok");
        text.harness.typeKey(text.window.get(), c.key, c.flags);
        EXPECT_EQ(editor->string(), "ok");
        // Taking the editor away after the end does not report a second end.
        text.window->makeFirstResponder(text.window.get());
        EXPECT_EQ(text.editor->log, (std::vector<std::string>{"begin", "change", "change", "end " + std::to_string(c.movement)}))
            << c.movement;
    }

    // Resigning without a key still reports the end, once.
    text.editor->log.clear();
    ASSERT_TRUE(text.window->makeFirstResponder(editor));
    text.window->makeFirstResponder(text.window.get());
    // The movement is present and 0, not the -1 of a missing one. Nothing was typed, so no "begin"
    // comes before it.
    EXPECT_EQ(text.editor->log, (std::vector<std::string>{"end 0"}));
}

TEST(TextViewInWindow, InsertionPointShowsOnlyInTheKeyWindowsFirstResponder) {
    ViewInWindow text("ab\ncd");
    text.view->setSelectedRange({1, 0});
    ns::Rect caret = text.view->insertionPointRect();
    EXPECT_EQ(caret.size.width, 1);
    EXPECT_GT(caret.origin.x, 0);
    EXPECT_GT(caret.size.height, 0);
    std::string drawn = ns::StringFromRect(caret);
    // Compares the printed rectangles exactly, so a caret drawn even slightly elsewhere counts as
    // not drawn.
    auto has = [&](const std::vector<std::string>& fills) {
        return std::find(fills.begin(), fills.end(), drawn) != fills.end();
    };
    EXPECT_TRUE(has(text.fills()));

    text.view->setSelectedRange({1, 1}); // a selection, no insertion point
    EXPECT_FALSE(has(text.fills()));
    // Each step puts back what the last one changed, so only one condition for showing the
    // insertion point is missing at a time.
    text.view->setSelectedRange({1, 0});
    text.view->setEditable(false);
    EXPECT_FALSE(has(text.fills()));
    text.view->setEditable(true);
    text.window->makeFirstResponder(text.window.get());
    EXPECT_FALSE(has(text.fills()));
    text.window->makeFirstResponder(text.view.get());
    // The reference is kept so that the second window stays open and key while the first one
    // draws. The view is first responder again by now, so only the key status is missing.
    auto other = text.harness.showWindow({{500, 100}, {100, 100}});
    EXPECT_FALSE(text.window->isKeyWindow());
    EXPECT_FALSE(has(text.fills()));
}

TEST(TextViewInWindow, DraggingSelectsThroughTheTrackingLoop) {
    ViewInWindow text("one two\nthree four");
    // A drag from inside "one" to inside "three" selects between the insertion points.
    ns::Point from = text.windowPointIn({1, 0});
    ns::Point to = text.windowPointIn({10, 0});
    text.harness.drag(text.window.get(), from, to);
    // Index 10 lies between the "h" and the "r" of "three", so the selection runs from 1 to 10,
    // nine characters.
    EXPECT_EQ(text.view->selectedRange(), (ns::Range{1, 9}));

    // A double-click drag selects whole words, backwards too.
    text.harness.postMouse(ns::EventType::LeftMouseDown, text.window.get(), text.windowPointIn({14, 1}), 0, 2);
    text.harness.postMouse(ns::EventType::LeftMouseDragged, text.window.get(), text.windowPointIn({5, 1}), 0, 2);
    text.harness.postMouse(ns::EventType::LeftMouseUp, text.window.get(), text.windowPointIn({5, 1}), 0, 2);
    text.harness.runUntilIdle();
    // The press is in "four", {14, 4}, and the drag ends in "two", {4, 3}. Both words stay whole,
    // so the selection runs from 4 to 18, fourteen characters.
    EXPECT_EQ(text.view->selectedRange(), (ns::Range{4, 14}));

    // The loop ends at the release: the next key goes to the view as usual.
    text.harness.typeKey(text.window.get(), U'X');
    // The "X" replaces the fourteen selected characters, which reach to the end of the text.
    EXPECT_EQ(text.view->string(), "one X");
}

TEST(TextViewInWindow, TextInputAnswersInScreenCoordinates) {
    ViewInWindow text("one two\nthree four");
    ns::Point onTwo = text.window->convertBaseToScreen(text.windowPointIn({4, 1}));
    EXPECT_EQ(text.view->characterIndexForPoint(onTwo), 4u);
    // A point far to the right of the line gives NotFound here, where the layout manager's own
    // lookup would settle on the line's last character.
    EXPECT_EQ(text.view->characterIndexForPoint({onTwo.x + 1000, onTwo.y}), ns::NotFound);

    // The first line's part of a range that runs on: "two" and its line break, not "three".
    ns::Rect rect = text.view->firstRectForCharacterRange({4, 8});
    EXPECT_TRUE(ns::PointInRect(onTwo, rect));
    // Character 10 is inside the requested range, which ends before 12, but it is on the second
    // line and so outside the rectangle.
    EXPECT_FALSE(ns::PointInRect(text.window->convertBaseToScreen(text.windowPointIn({10, 1})), rect));
}

namespace {

// A tall text view in a key window, drawn, with its text's lines at hand.
struct DrawnText {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow({{100, 100}, {240, 400}});
    ns::Ref<ns::TextView> view = ns::TextView::withFrame({{0, 0}, {240, 400}});
    explicit DrawnText(std::string_view text) {
        // Keeps the view at its full 400 points whatever the length of the text, so it goes on
        // filling the window that pixels() reads.
        view->setVerticallyResizable(false);
        view->setString(std::string(text));
        window->contentView()->addSubview(view.get());
        window->makeFirstResponder(view.get());
        // Draws once at the end of the set-up, so that a test does not start with these changes
        // waiting to be redrawn.
        window->display();
    }
    // The line holding the character, in the view's coordinates.
    ns::Rect lineOf(std::size_t index) const {
        // The layout manager answers in the container's coordinates; adding the container's origin
        // makes the result comparable with the view's invalid rectangles.
        ns::Rect line = view->layoutManager()->lineFragmentRectForGlyphAtIndex(index);
        ns::Point origin = view->textContainerOrigin();
        return ns::OffsetRect(line, origin.x, origin.y);
    }
    bool waitsToRedraw(ns::Rect rect) const {
        // The line is shrunk by one point at top and bottom, so a neighbour's dirty rectangle that
        // touches or barely overlaps it does not count. A line from 14 to 28 is tested as 15 to
        // 27, and a dirty area ending at 15 misses it.
        for (const ns::Rect& dirty : view->invalidRects())
            if (!ns::IsEmptyRect(ns::IntersectionRect(dirty, ns::InsetRect(rect, 0, 1)))) return true;
        return false;
    }
    std::vector<std::array<std::uint8_t, 4>> pixels() const {
        ns::GraphicsContext* context = window->graphicsContext();
        std::vector<std::array<std::uint8_t, 4>> all;
        // The bounds repeat the window's size, 240 by 400, and must change along with it.
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 240; ++x) all.push_back(context->pixelAt(x, y));
        return all;
    }
};

std::string numberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + (i % 3 ? " of the text\n" : "\n");
    return text;
}

} // namespace

// An edit redraws the lines whose layout it changed and leaves the others;
// what shows then is what drawing the whole view again shows.
TEST(TextViewInWindow, AnEditRedrawsOnlyTheLinesItChanged) {
    const std::string lines = numberedLines(16);
    const std::size_t line5 = lines.find("line 5"), line6 = lines.find("line 6");
    const std::string prose = "Words that wrap over several lines of the narrow view, then a line below.\nlast";
    struct Case {
        const char* what;
        std::string text;
        ns::Range selection;
        std::function<void(ns::TextView*)> edit;
        std::size_t changed, untouchedAbove, untouchedBelow; // characters on such lines
    } cases[] = {
        {"a letter typed inside a line", lines, {static_cast<unsigned>(line5 + 2), 0},
         [](ns::TextView* v) { v->insertText(ns::String::with("x").get()); }, line5, lines.find("line 2"),
         lines.find("line 12")},
        {"a letter deleted inside a line", lines, {static_cast<unsigned>(line5 + 2), 0},
         [](ns::TextView* v) { v->deleteBackward(nullptr); }, line5, lines.find("line 1"), lines.find("line 9")},
        {"a joined line moves the ones below", lines, {static_cast<unsigned>(line6), 0},
         [](ns::TextView* v) { v->deleteBackward(nullptr); }, line5, lines.find("line 3"), ns::NotFound},
        {"the selection moving to another line", lines, {static_cast<unsigned>(line5), 4},
         [&](ns::TextView* v) { v->setSelectedRange({static_cast<unsigned>(lines.find("line 11")), 4}); }, line5,
         lines.find("line 2"), lines.find("line 14")},
        {"a word rewrapping a paragraph", prose, {0, 0},
         [](ns::TextView* v) { v->insertText(ns::String::with("Long ").get()); }, 0, ns::NotFound,
         ns::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnText text(c.text);
        text.view->setSelectedRange(c.selection);
        // Flushes the redraw caused by setting the selection, so that only the edit's own invalid
        // areas are seen below.
        text.window->displayIfNeeded();
        // The rectangles are taken before the edit, while the indexes still fit the text.
        ns::Rect above = c.untouchedAbove == ns::NotFound ? ns::Rect{} : text.lineOf(c.untouchedAbove);
        ns::Rect below = c.untouchedBelow == ns::NotFound ? ns::Rect{} : text.lineOf(c.untouchedBelow);
        ns::Rect changed = text.lineOf(c.changed);
        c.edit(text.view.get());
        // Has to come before the next display, which uses up the invalid rectangles.
        EXPECT_TRUE(text.waitsToRedraw(changed));
        if (c.untouchedAbove != ns::NotFound) {
            EXPECT_FALSE(text.waitsToRedraw(above));
        }
        if (c.untouchedBelow != ns::NotFound) {
            EXPECT_FALSE(text.waitsToRedraw(below));
        }
        text.window->displayIfNeeded();
        // Taken after drawing only what the edit marked, then compared with a full redraw. A line
        // wrongly left out would still show its old pixels here and differ.
        auto partly = text.pixels();
        text.view->setNeedsDisplay(true);
        text.window->displayIfNeeded();
        EXPECT_TRUE(partly == text.pixels()) << "the lines redrawn differ from the whole view drawn again";
    }
}
