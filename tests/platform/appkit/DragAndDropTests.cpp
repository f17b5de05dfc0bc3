/*
 * Runs whole drags from one window to another and checks what the destination, the source and the
 * session see on the way. A test gives the harness a script through duringDrags and then starts
 * the drag with dragFromLeft; the script runs inside that call and moves, rests and drops the
 * session. The script must therefore be set first, and anything wanted from the session is copied
 * out before it ends. The views and the source record the messages they get, and the tests compare
 * those records once the drag is over.
 */
#include "appkit/DragSession.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/LayoutManager.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/TextView.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// The drop view registers for this type and the pasteboard declares it; a drag finds the view as a
// destination only while the two agree.
const char* const itemType = "QVTestItemType";

// A destination that notes each message with the operation mask it saw.
class DropView : public ns::View {
    NS_OBJECT(DropView, ns::View)
    static void describeClass(ns::ClassBuilder<DropView>& b) {
        // The dragging messages are plain methods, not overrides, so registering them by name is
        // what lets a drag reach them.
        NS_METHODS(b, draggingEntered, draggingUpdated, draggingExited, draggingEnded,
                   prepareForDragOperation, performDragOperation, concludeDragOperation,
                   wantsPeriodicDraggingUpdates);
    }
    using ns::View::View;

public:
    unsigned draggingEntered(ns::DraggingInfo* info) { return note("entered", info); }
    unsigned draggingUpdated(ns::DraggingInfo* info) { return note("updated", info); }
    void draggingExited(ns::DraggingInfo* info) { note("exited", info); }
    void draggingEnded(ns::DraggingInfo* info) { note("ended", info); }
    // The comma operator logs the message, drops the mask that note returns and accepts.
    bool prepareForDragOperation(ns::DraggingInfo* info) { return note("prepare", info), true; }
    // The pasteboard is read even when the view is set to refuse, so dropped alone does not show
    // that a drop was accepted.
    bool performDragOperation(ns::DraggingInfo* info) {
        note("perform", info);
        dropped = info->draggingPasteboard()->stringForType(itemType)->string();
        return performs;
    }
    void concludeDragOperation(ns::DraggingInfo* info) { note("conclude", info); }
    bool wantsPeriodicDraggingUpdates() { return periodic; }

    // Only the message's name goes into log; the info is kept whole in last. The returned answer
    // matters to entered and updated, whose result is the operations this view would take.
    unsigned note(const char* what, ns::DraggingInfo* info) {
        log.push_back(what);
        last = info;
        return answer;
    }
    std::vector<std::string> log;
    ns::Ref<ns::DraggingInfo> last;
    // The result of a drag is what this shares with the source's mask. Copy, Generic and Move
    // there against Copy and Move here leaves Copy and Move, the 17 in the source's log.
    unsigned answer = ns::DragOperationCopy | ns::DragOperationMove;
    bool performs = true, periodic = true;
    std::string dropped;
};
NS_DEFINE_CLASS(DropView)

// Scrolls (notes) when a drag rests over it.
class ScrollingView : public ns::View {
    NS_OBJECT(ScrollingView, ns::View)
    static void describeClass(ns::ClassBuilder<ScrollingView>& b) {
        b.method("_autoscrollForDraggingInfo:timeDelta:", &ScrollingView::autoscroll);
    }
    using ns::View::View;

public:
    // Called on a view around the one under the pointer, with the time rested; the drop view
    // itself sits inside this one.
    void autoscroll(ns::DraggingInfo*, double delta) { rests.push_back(delta); }
    std::vector<double> rests;
};
NS_DEFINE_CLASS(ScrollingView)

class Source : public ns::Object {
    NS_OBJECT(Source, ns::Object)
    static void describeClass(ns::ClassBuilder<Source>& b) {
        NS_METHODS(b, draggingSourceOperationMaskForLocal, ignoreModifierKeysWhileDragging)
            .method("draggedImage:beganAt:", &Source::began)
            .method("draggedImage:movedTo:", &Source::moved)
            .method("draggedImage:endedAt:operation:", &Source::ended);
    }

public:
    unsigned draggingSourceOperationMaskForLocal(bool) { return mask; }
    bool ignoreModifierKeysWhileDragging() { return ignoresModifiers; }
    // Logged points are the image's origin in screen coordinates, not the pointer's place in a
    // window.
    void began(ns::Image*, ns::Point at) { log.push_back("began " + ns::StringFromPoint(at)); }
    void moved(ns::Image*, ns::Point) { ++moves; }
    void ended(ns::Image*, ns::Point at, unsigned operation) {
        log.push_back("ended " + ns::StringFromPoint(at) + " " + std::to_string(operation));
    }
    unsigned mask = ns::DragOperationCopy | ns::DragOperationGeneric | ns::DragOperationMove;
    bool ignoresModifiers = false;
    std::vector<std::string> log;
    int moves = 0;
};
NS_DEFINE_CLASS(Source)

// Two windows: the source's at the left, the destination's at the right,
// whose drop view sits in a scrolling view.
struct TwoWindows {
    // Declared first because the windows below are made from it: members are built in this order
    // and destroyed in reverse.
    AppHarness harness;
    ns::Ref<ns::Window> left = harness.showWindow({{100, 100}, {200, 200}});
    ns::Ref<ns::Window> right = harness.showWindow({{400, 100}, {200, 200}});
    ns::Ref<ScrollingView> scroller = ns::make<ScrollingView>(ns::Rect{{0, 0}, {200, 200}});
    // Covers 50 to 150 both ways in the right window, so (60, 60) is over it and (10, 10) is only
    // over the scroller.
    ns::Ref<DropView> drop = ns::make<DropView>(ns::Rect{{50, 50}, {100, 100}});
    ns::Ref<ns::View> origin = ns::make<ns::View>(ns::Rect{{0, 0}, {200, 200}});
    ns::Ref<Source> source = ns::make<Source>();
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard);

    TwoWindows() {
        left->contentView()->addSubview(origin.get());
        right->contentView()->addSubview(scroller.get());
        scroller->addSubview(drop.get());
        drop->registerForDraggedTypes({itemType});
        // The types are declared before the data is set, as AppKit pasteboards expect.
        pasteboard->declareTypes({itemType}, nullptr);
        pasteboard->setString("item", itemType);
    }
    // The drag starts with a press at (20, 20) of the left window; the image's origin is 10 points below and
    // left.
    void dragFromLeft(unsigned modifiers = 0) {
        // The modifiers on this press give the drag its first operation mask, before the pointer
        // has moved.
        auto press = ns::Event::mouseEvent(ns::EventType::LeftMouseDown, {20, 20}, modifiers, left.get(), 1);
        // The final true asks for the image to slide back if the drag is refused.
        origin->dragImage(ns::make<ns::Image>(ns::Size{16, 16}).get(), {10, 10}, {0, 0}, press.get(),
                          pasteboard, source.get(), true);
    }
    ns::DragOperation lastOperation = ns::DragOperationNone;
};

} // namespace

TEST(DragAndDrop, ADragCrossesWindowsAndIsDroppedOnARegisteredView) {
    TwoWindows windows;
    int sequence = 0;
    windows.harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(windows.left.get(), {100, 100}); // over the source's own window: nothing registered
        EXPECT_EQ(session->destination(), nullptr);
        // Logs "entered"; the next move stays inside the view and logs "updated".
        session->moveTo(windows.right.get(), {60, 60});
        session->moveTo(windows.right.get(), {70, 60});
        // A rest has two effects: the drop view, which wants periodic updates, logs a second
        // "updated", and the scroller around it notes 0.25.
        windows.harness.restDuringDrag(session, 0.25);
        session->moveTo(windows.right.get(), {10, 10}); // off the drop view, still in the window
        // Coming back counts as a new entry, so "entered" appears twice in the log.
        session->moveTo(windows.right.get(), {100, 100});
        ns::DraggingInfo* info = session->info();
        EXPECT_EQ(info->draggingLocation(), (ns::Point{100, 100}));
        // The image keeps its offset from the press: grabbed at (20, 20) with its origin at (10,
        // 10), it stays 10 points behind the pointer on both axes.
        EXPECT_EQ(info->draggedImageLocation(), (ns::Point{90, 90}));
        EXPECT_EQ(info->draggingDestinationWindow(), windows.right.get());
        EXPECT_EQ(info->draggingSource(), windows.source.get());
        sequence = info->draggingSequenceNumber();
        windows.lastOperation = session->drop();
    });
    windows.dragFromLeft();

    EXPECT_EQ(windows.drop->log,
              (std::vector<std::string>{"entered", "updated", "updated", "exited", "entered", "prepare",
                                        "perform", "conclude", "ended"}));
    EXPECT_EQ(windows.drop->dropped, "item");
    EXPECT_EQ(windows.scroller->rests, (std::vector<double>{0.25}));
    EXPECT_EQ(windows.lastOperation, ns::DragOperationCopy | ns::DragOperationMove);
    ASSERT_EQ(windows.source->log.size(), 2u);
    EXPECT_EQ(windows.source->log[0],
              "began {110, 110}"); // the left window's content starts at the screen's (100, 100)
    // The right window starts at (400, 100) on the screen, so the image at (90, 90) in it ends at
    // (490, 190).
    EXPECT_EQ(windows.source->log[1], "ended {490, 190} 17");
    // One for each moveTo in the script; resting adds none.
    EXPECT_EQ(windows.source->moves, 5);
    EXPECT_GT(sequence, 0);
    EXPECT_EQ(ns::DragSession::current(), nullptr);

    // The next drag has the next number; with no script it ends at once, refused.
    windows.harness.duringDrags([&](ns::DragSession* session) {
        EXPECT_EQ(session->info()->draggingSequenceNumber(), sequence + 1);
    });
    windows.dragFromLeft();
    // The pointer did not move, so the drag ends where it began, with operation 0.
    EXPECT_EQ(windows.source->log.back(), "ended {110, 110} 0");
}

TEST(DragAndDrop, RefusalsEndWithNoOperationAndTheImageSlidesBack) {
    struct Case {
        const char* name;
        unsigned answer;
        bool performs;
        std::vector<std::string> log;
    } cases[] = {
        {"destination answers none", ns::DragOperationNone, true, {"entered", "exited", "ended"}},
        {"perform refuses", ns::DragOperationCopy, false, {"entered", "prepare", "perform", "ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoWindows windows;
        windows.drop->answer = c.answer;
        windows.drop->performs = c.performs;
        // Keeps the rest below from adding an "updated" to either expected log.
        windows.drop->periodic = false;
        bool slidBack = false;
        // slidBack is read inside the script, as the session is over once dragFromLeft returns.
        windows.harness.duringDrags([&](ns::DragSession* session) {
            session->moveTo(windows.right.get(), {60, 60});
            windows.harness.restDuringDrag(session, 1); // no periodic update wanted
            EXPECT_EQ(session->drop(), ns::DragOperationNone);
            slidBack = session->slidBack();
        });
        windows.dragFromLeft();
        // A destination that answers none gets "exited" at the drop and is not asked to prepare.
        // One that refuses in perform has no "conclude", yet both get "ended".
        EXPECT_EQ(windows.drop->log, c.log);
        EXPECT_TRUE(slidBack);
        // Compares just the end of the entry, whatever the point; the space makes sure the
        // operation is 0 and not a number that ends in 0.
        EXPECT_EQ(windows.source->log.back().substr(windows.source->log.back().size() - 2), " 0");
    }
}

TEST(DragAndDrop, ModifierKeysNarrowTheSourcesOperations) {
    using namespace ns;
    // Shift alone narrows nothing. Each of the other keys leaves one operation, and keys held
    // together leave the union of theirs.
    struct Case {
        unsigned modifiers;
        DragOperation expected;
    } cases[] = {
        {0, DragOperationEvery},
        {ShiftKeyMask, DragOperationEvery},
        {AlternateKeyMask, DragOperationCopy},
        {CommandKeyMask, DragOperationGeneric},
        {ControlKeyMask, DragOperationLink},
        {AlternateKeyMask | CommandKeyMask, DragOperationCopy | DragOperationGeneric},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragOperationMaskForModifiers(DragOperationEvery, c.modifiers), c.expected) << c.modifiers;

    // During a drag the mask follows the keys held at each move, unless the source ignores them.
    for (bool ignores : {false, true}) {
        TwoWindows windows;
        windows.source->ignoresModifiers = ignores;
        std::vector<DragOperation> masks;
        windows.harness.duringDrags([&](DragSession* session) {
            masks.push_back(session->info()->draggingSourceOperationMask());
            session->moveTo(windows.right.get(), {60, 60}, CommandKeyMask);
            masks.push_back(session->info()->draggingSourceOperationMask());
            // With Command held the source offers only Generic, which the drop view does not take,
            // so nothing is left. A source that ignores modifiers still offers all three, and Copy
            // and Move are shared.
            EXPECT_EQ(session->drop(), ignores ? (DragOperationCopy | DragOperationMove) : DragOperationNone);
        });
        windows.dragFromLeft(AlternateKeyMask);
        DragOperation all = windows.source->mask;
        // When modifiers count, the press with Alternate gives Copy and the move with Command
        // replaces it with Generic; the keys of the press do not linger.
        EXPECT_EQ(masks, ignores ? (std::vector<DragOperation>{all, all})
                                 : (std::vector<DragOperation>{DragOperationCopy, DragOperationGeneric}));
    }
}

TEST(DragAndDrop, TextViewsTakeDroppedTextWhereThePointerIs) {
    TwoWindows windows;
    // Declaring again replaces the item that TwoWindows put there, so this drag carries plain text
    // only.
    windows.pasteboard->declareTypes({ns::NSStringPboardType}, nullptr);
    windows.pasteboard->setString("XY", ns::NSStringPboardType);
    ns::Ref<ns::TextView> text = ns::TextView::withFrame({{0, 0}, {200, 200}});
    text->setString("ab");
    text->updateDragTypeRegistration();
    windows.drop->removeFromSuperview();
    windows.scroller->addSubview(text.get());

    // The point after "a": the middle of the second character's left half.
    ns::Rect box = text->layoutManager()->boundingRectForGlyphRange({1, 1}, text->textContainer());
    // One point in from the left edge of "b" is still in its left half, so the insertion point
    // falls before it, at index 1. The null view converts to window coordinates, which moveTo
    // takes.
    ns::Point target = text->convertPointToView({box.origin.x + 1, ns::MidY(box)}, nullptr);
    windows.harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(windows.right.get(), target);
        EXPECT_EQ(text->dropIndex(), 1u);
        EXPECT_EQ(session->drop(), ns::DragOperationCopy);
    });
    windows.dragFromLeft();
    EXPECT_EQ(text->string(), "aXYb");
    // The dropped text is left selected: two characters from index 1.
    EXPECT_EQ(text->selectedRange(), (ns::Range{1, 2}));
    // The drop index exists only during a drag over the view and is cleared when it ends.
    EXPECT_EQ(text->dropIndex(), ns::NotFound);

    // A view that cannot be edited takes nothing.
    text->setEditable(false);
    // The registration has to be refreshed after the change to editable, since the drag types
    // depend on it.
    text->updateDragTypeRegistration();
    windows.harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(windows.right.get(), target);
        EXPECT_EQ(session->drop(), ns::DragOperationNone);
    });
    windows.dragFromLeft();
    EXPECT_EQ(text->string(), "aXYb");
}

// A window the pointer passes through (a tip beside the pointer) hides
// nothing from a drag: the drop goes to the window below it; taking the
// pointer again, it covers that window as any window does.
TEST(DragAndDrop, AWindowThatIgnoresTheMouseLetsTheDropThrough) {
    TwoWindows windows;
    // On the screen the tip spans 440 to 520 by 140 to 180, so (470, 160) is inside it. In the
    // right window the same point is (70, 60), over the drop view.
    ns::Ref<ns::Window> tip = windows.harness.showWindow({{440, 140}, {80, 40}});
    ASSERT_TRUE(tip->isVisible());
    for (bool ignores : {true, false}) {
        SCOPED_TRACE(ignores ? "ignoring the mouse" : "taking the mouse");
        tip->setIgnoresMouseEvents(ignores);
        tip->orderFront(nullptr);
        windows.drop->log.clear();
        // Copied out of the script, because the session and its destination are gone by the time
        // of the check.
        ns::Window* under = nullptr;
        windows.harness.duringDrags([&](ns::DragSession* session) {
            session->moveToScreenPoint({470, 160}); // over the tip and the right window's drop view
            under = session->info()->draggingDestinationWindow();
            windows.lastOperation = session->drop();
        });
        windows.dragFromLeft();
        EXPECT_EQ(under, ignores ? windows.right.get() : tip.get());
        // The text arrives only while the tip ignores the mouse; otherwise the tip is the
        // destination window and the drop view gets nothing.
        EXPECT_EQ(windows.drop->dropped.empty(), !ignores);
        // Cleared so that the second round cannot pass or fail on the first round's text.
        windows.drop->dropped.clear();
    }
}
