#include "appkit/Event.h"
#include "appkit/LayoutManager.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

namespace {

// A delegate that records what it is told and can refuse.
class Editor : public ns::Object {
    NS_OBJECT(Editor, ns::Object)
    static void describeClass(ns::ClassBuilder<Editor>& b) {
        NS_METHODS(b, textShouldBeginEditing, textShouldEndEditing, textDidBeginEditing, textDidChange,
                   textDidEndEditing, undoManagerForTextView)
            .method("textView:shouldChangeTextInRange:replacementString:", &Editor::shouldChange);
    }

public:
    bool textShouldBeginEditing(ns::Object*) { return allowBegin; }
    bool textShouldEndEditing(ns::Object*) { return allowEnd; }
    void textDidBeginEditing(ns::Notification*) { log.push_back("begin"); }
    void textDidChange(ns::Notification*) { log.push_back("change"); }
    void textDidEndEditing(ns::Notification* note) {
        auto* movement = ns::dynamicCast<ns::Number>(note->userInfo()->objectForKey(ns::NSTextMovementUserInfoKey));
        log.push_back("end " + std::to_string(movement ? movement->intValue() : -1));
    }
    ns::UndoManager* undoManagerForTextView(ns::Object*) { return undo.get(); }
    // Refuses changes that touch a "#".
    bool shouldChange(ns::TextView* view, ns::Range range, ns::String*) {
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
    void declare(ns::Array* types, ns::Object*) { declared = types->componentsJoinedByString(","); }
    void setString(std::string text, std::string type) { contents[type] = text; }
    ns::Ref<ns::Object> stringForType(std::string type) {
        auto found = contents.find(type);
        return found == contents.end() ? nullptr : ns::Ref<ns::Object>(ns::String::with(found->second));
    }
    ns::Ref<ns::Object> available(ns::Array* types) {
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
    explicit EditedView(std::string_view text) {
        view->setString(std::string(text));
        view->setDelegate(editor.get());
        view->setAllowsUndo(true);
    }
    // Each keystroke as its own undo group, as the events' run loop turns would make them.
    void asEvent(const std::function<void()>& action) {
        editor->undo->beginUndoGrouping();
        action();
        editor->undo->endUndoGrouping();
    }
};

} // namespace

TEST(TextView, TypingAndDeletingUndoAsOneStepUntilTheSelectionMoves) {
    EditedView text("Hello");
    for (const char* key : {" ", "w", "o", "x"})
        text.asEvent([&] { text.view->insertText(ns::String::with(key).get()); });
    text.asEvent([&] { text.view->deleteBackward(nullptr); }); // still the same run of typing
    text.asEvent([&] { text.view->insertText(ns::String::with("r").get()); });
    EXPECT_EQ(text.view->string(), "Hello wor");
    EXPECT_EQ(text.editor->undo->undoActionName(), "Typing");

    text.editor->undo->undo();
    EXPECT_EQ(text.view->string(), "Hello");
    EXPECT_FALSE(text.editor->undo->canUndo());
    text.editor->undo->redo();
    EXPECT_EQ(text.view->string(), "Hello wor");

    // Moving the insertion point starts a new step; deleting back past where
    // the typing began takes the older text into the same step.
    text.view->setSelectedRange({5, 0});
    text.asEvent([&] { text.view->deleteBackward(nullptr); });
    text.asEvent([&] { text.view->deleteBackward(nullptr); });
    text.asEvent([&] { text.view->insertText(ns::String::with("p!").get()); });
    EXPECT_EQ(text.view->string(), "Help! wor");
    text.editor->undo->undo();
    EXPECT_EQ(text.view->string(), "Hello wor");
    text.editor->undo->undo();
    EXPECT_EQ(text.view->string(), "Hello");
}

TEST(TextView, SurrogatePairsAreDeletedAndSteppedOverWhole) {
    EditedView text("a\U0001F600b");
    text.view->setSelectedRange({3, 0});
    text.view->moveLeft(nullptr);
    EXPECT_EQ(text.view->selectedRange(), (ns::Range{1, 0}));
    text.view->moveRightAndModifySelection(nullptr);
    EXPECT_EQ(text.view->selectedRange(), (ns::Range{1, 2}));
    text.view->setSelectedRange({3, 0});
    text.view->deleteBackward(nullptr);
    EXPECT_EQ(text.view->string(), "ab");
}

TEST(TextView, FieldEditorEndsEditingWithTheMovementCode) {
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
    kept.editor->allowEnd = false;
    kept.view->insertTab(nullptr);
    EXPECT_FALSE(kept.view->resignFirstResponder());
    EXPECT_TRUE(kept.editor->log.empty());
}

TEST(TextView, DelegateVetoesLeaveTheTextAlone) {
    EditedView text("ab#cd");
    text.editor->allowBegin = false;
    text.view->insertText(ns::String::with("x").get());
    EXPECT_EQ(text.view->string(), "ab#cd");
    EXPECT_TRUE(text.editor->log.empty());

    text.editor->allowBegin = true;
    text.view->setSelectedRange({2, 1});
    text.view->deleteBackward(nullptr); // touches the "#": refused
    text.view->setSelectedRange({5, 0});
    text.view->deleteBackward(nullptr);
    EXPECT_EQ(text.view->string(), "ab#c");
    EXPECT_EQ(text.editor->log, (std::vector<std::string>{"begin", "change"}));

    // Not editable: nothing is asked and nothing changes.
    text.view->setEditable(false);
    EXPECT_FALSE(text.view->shouldChangeTextInRange({0, 1}, nullptr));
    EXPECT_TRUE(text.view->isSelectable());
}

TEST(TextView, ClicksSelectCharactersWordsAndParagraphs) {
    EditedView text("one two\nthree four");
    ns::Rect two = text.view->layoutManager()->boundingRectForGlyphRange({4, 3}, text.view->textContainer());
    // Events carry window coordinates, y up; the view is flipped.
    float height = text.view->frame().size.height;
    ns::Point inTwo{ns::MidX(two), height - ns::MidY(two)};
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

    text.view->setSelectedRange({0, 5});
    EXPECT_TRUE(text.view->readSelectionFromPasteboardOfAnyType(board.get()));
    EXPECT_EQ(text.view->string(), "world world");
    EXPECT_FALSE(text.view->readSelectionFromPasteboard(board.get(), "NSColorPboardType"));

    // Keys become commands through the key bindings.
    text.view->keyDown(ns::Event::keyEvent(U'!').get());
    text.view->keyDown(ns::Event::keyEvent(ns::LeftArrowFunctionKey).get());
    text.view->keyDown(ns::Event::keyEvent(ns::BackspaceCharacter).get());
    EXPECT_EQ(text.view->string(), "worl! world");
    EXPECT_EQ(text.view->selectedRange(), (ns::Range{4, 0}));
}
