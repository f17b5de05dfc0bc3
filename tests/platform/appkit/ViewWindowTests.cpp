// Views and windows: coordinates, hit testing, the tree, drawing, autoresizing,
// frames and their saved form, key and main windows, closing.
#include "appkit/Application.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Panel.h"
#include "appkit/Screen.h"
#include "foundation/runloop/NotificationCenter.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Counts y downward from its top edge, against the upward y of a plain view. The conversion test
// needs both kinds in one chain.
class WindowTestFlippedView : public ns::View {
    NS_OBJECT(WindowTestFlippedView, ns::View)
    using ns::View::View;
    bool isFlipped() const override { return true; }
};
NS_DEFINE_CLASS(WindowTestFlippedView)

// Notes its moves and paints its bounds.
class RecordingView : public ns::View {
    NS_OBJECT(RecordingView, ns::View)
    using ns::View::View;
    // Without this the view could not become first responder, which both the moving and the mouse
    // test rely on.
    bool acceptsFirstResponder() override { return true; }
    // A null window means the view is being taken out. The matching "did" method has no argument
    // and looks at window(), which has already changed by then.
    void viewWillMoveToWindow(ns::Window* w) override { journal += w ? "willMoveIn " : "willMoveOut "; }
    void viewDidMoveToWindow() override { journal += window() ? "didMoveIn " : "didMoveOut "; }
    // Notes the rectangle asked for but fills the whole bounds, so keeping the paint inside the
    // dirty area is left to the clip.
    void drawRect(ns::Rect rect) override {
        journal += "draw" + ns::StringFromRect(rect) + " ";
        ns::RectFill(bounds());
    }
    // The point is noted in window coordinates, not the view's own: a press at {15, 15} on a view
    // placed at {10, 10} reads "down{15, 15}".
    void mouseDown(ns::Event* e) override { journal += "down" + ns::StringFromPoint(e->locationInWindow()) + " "; }
    void mouseDragged(ns::Event*) override { journal += "drag "; }
    void mouseUp(ns::Event*) override { journal += "up "; }
    // Words with a space after each, compared as one string, so order and number both count. Tests
    // clear it to drop what setting up has written.
    std::string journal;
};
NS_DEFINE_CLASS(RecordingView)

class CloseDelegate : public ns::Object {
    NS_OBJECT(CloseDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<CloseDelegate>& b) {
        // The window finds these methods by selector name. The journal shows the order in which
        // they are called.
        b.method("windowShouldClose:", &CloseDelegate::windowShouldClose)
            .method("windowWillClose:", &CloseDelegate::windowWillClose)
            .method("windowDidBecomeKey:", &CloseDelegate::windowDidBecomeKey)
            .method("windowDidResignKey:", &CloseDelegate::windowDidResignKey);
    }
    bool windowShouldClose(ns::Object*) { return allowClose; }
    void windowWillClose(ns::Object*) { journal += "willClose "; }
    void windowDidBecomeKey(ns::Object*) { journal += "becameKey "; }
    void windowDidResignKey(ns::Object*) { journal += "resignedKey "; }
    // Closing is refused until a test sets this.
    bool allowClose = false;
    std::string journal;
};
NS_DEFINE_CLASS(CloseDelegate)

} // namespace

TEST(ViewTest, ConversionsFollowFlippingScalingAndRotation) {
    auto root = ns::make<ns::View>(ns::MakeRect(0, 0, 200, 200));
    auto flipped = ns::make<WindowTestFlippedView>(ns::MakeRect(10, 20, 100, 50));
    auto scaled = ns::make<ns::View>(ns::MakeRect(5, 5, 40, 40));
    root->addSubview(flipped.get());
    flipped->addSubview(scaled.get());
    // Doubling the unit halves the bounds: the 40 by 40 frame now holds 20 by 20 units.
    scaled->scaleUnitSquareToSize({2, 2});
    EXPECT_EQ(scaled->bounds(), ns::MakeRect(0, 0, 20, 20));

    // The flipped view covers y 20 to 70 in the root, so its {0, 0} is at {10, 70}. The scaled
    // view's bottom is 5 + 40 = 45 down from there, at 70 - 45 = 25, and its left is at 10 + 5 =
    // 15. Its {10, 10} lies 20 further each way, at {35, 45}.
    struct Case {
        ns::View* view;
        ns::Point local;
        ns::Point inRoot;
    } cases[] = {
        {flipped.get(), {0, 0}, {10, 70}},   // a flipped view's origin is its top left
        {flipped.get(), {0, 50}, {10, 20}},
        {scaled.get(), {0, 0}, {15, 25}},    // an unflipped child of a flipped view starts at its bottom
        {scaled.get(), {10, 10}, {35, 45}},  // twice the units
    };
    // Each point is converted there and back, so that an error in one direction is not covered by
    // its opposite in the other. The tolerance allows for rounding.
    for (const Case& c : cases) {
        ns::Point p = c.view->convertPointToView(c.local, root.get());
        EXPECT_NEAR(p.x, c.inRoot.x, 1e-4) << ns::StringFromPoint(c.local);
        EXPECT_NEAR(p.y, c.inRoot.y, 1e-4) << ns::StringFromPoint(c.local);
        ns::Point back = c.view->convertPointFromView(c.inRoot, root.get());
        EXPECT_NEAR(back.x, c.local.x, 1e-4);
        EXPECT_NEAR(back.y, c.local.y, 1e-4);
    }
    // A size is scaled but not moved, and it stays positive although the flipped view turns y
    // over.
    EXPECT_EQ(scaled->convertSizeToView({10, 10}, root.get()), (ns::Size{20, 20}));
    auto rotated = ns::make<ns::View>(ns::MakeRect(0, 0, 10, 10));
    root->addSubview(rotated.get());
    // A quarter turn carries the view's x axis onto the root's y axis, so {1, 0} lands on {0, 1}.
    rotated->setBoundsRotation(90);
    ns::Point r = rotated->convertPointToView({1, 0}, root.get());
    EXPECT_NEAR(r.x, 0, 1e-4);
    EXPECT_NEAR(r.y, 1, 1e-4);
}

TEST(ViewTest, HitTestingFindsTheTopmostVisibleView) {
    auto root = ns::make<ns::View>(ns::MakeRect(0, 0, 100, 100));
    auto below = ns::make<ns::View>(ns::MakeRect(0, 0, 60, 60));
    // The two views share the square from 40 to 60. {50, 50} is in both, and the one added last
    // wins; {10, 10} is only in the lower one.
    auto above = ns::make<ns::View>(ns::MakeRect(40, 40, 60, 60));
    root->addSubview(below.get());
    root->addSubview(above.get());
    EXPECT_EQ(root->hitTest({50, 50}), above.get());
    EXPECT_EQ(root->hitTest({10, 10}), below.get());
    EXPECT_EQ(root->hitTest({200, 10}), nullptr);
    above->setHidden(true);
    EXPECT_EQ(root->hitTest({50, 50}), below.get());
    // Adding a view that is already a subview moves it in the order, here to the end, which is the
    // top.
    root->addSubview(below.get(), ns::WindowOrderingMode::Above, above.get());
    EXPECT_EQ(root->subviews().back().get(), below.get());
}

TEST(ViewTest, MovingBetweenWindowsTellsTheViewAndDropsTheFirstResponder) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    auto view = ns::make<RecordingView>(ns::MakeRect(0, 0, 10, 10));
    window->contentView()->addSubview(view.get());
    EXPECT_EQ(view->window(), window.get());
    ASSERT_TRUE(window->makeFirstResponder(view.get()));
    view->removeFromSuperview();
    EXPECT_EQ(view->journal, "willMoveIn didMoveIn willMoveOut didMoveOut ");
    EXPECT_EQ(view->window(), nullptr);
    // The window itself takes over as first responder, so it is not left pointing at a view that
    // has gone.
    EXPECT_EQ(window->firstResponder(), window.get());
    // A view can be added neither to itself nor, as the check below shows, to one of its own
    // descendants. Either would make a loop in the tree.
    EXPECT_THROW(view->addSubview(view.get()), ns::Exception) << "no cycles";
    auto child = ns::make<ns::View>(ns::MakeRect(0, 0, 1, 1));
    view->addSubview(child.get());
    EXPECT_THROW(child->addSubview(view.get()), ns::Exception);
}

TEST(ViewTest, DisplayDrawsDirtyAreasThroughTheWindowContext) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    // The context covers the whole window: 100 of content and 22 of title bar.
    auto context = ns::GraphicsContext::contextWithPixelSize(100, 122);
    context->setLogsOperations(true);
    window->setGraphicsContext(context.get());
    auto view = ns::make<RecordingView>(ns::MakeRect(10, 10, 50, 50));
    window->contentView()->addSubview(view.get());
    // The first display uses up the dirty areas left by showing the window and adding the view.
    // Clearing the journal after it leaves just the draw under test.
    window->displayIfNeeded();
    view->journal.clear();
    view->setNeedsDisplayInRect(ns::MakeRect(0, 0, 5, 5));
    view->setNeedsDisplayInRect(ns::MakeRect(20, 20, 5, 5));
    // {0, 0, 5, 5} and {20, 20, 5, 5} have the union {0, 0, 25, 25}, which is what drawRect gets.
    // The two rectangles are also kept apart, for the clip.
    EXPECT_EQ(view->invalidRect(), ns::MakeRect(0, 0, 25, 25));
    EXPECT_EQ(view->invalidRects().size(), 2u);
    harness.runUntilIdle(); // the run loop draws the windows before it would wait
    EXPECT_EQ(view->journal, "draw{{0, 0}, {25, 25}} ") << "once, clipped to both rectangles";
    EXPECT_FALSE(view->needsDisplay());
    // The focus taken for drawing has been given back.
    EXPECT_EQ(ns::View::focusView(), nullptr);
    bool filled = false;
    // The view's RectFill appears in the log as "fillRect", so the drawing went to the context
    // given to the window.
    for (const auto& op : context->operationLog()) filled |= op.name == "fillRect";
    EXPECT_TRUE(filled);
}

// Paints its bounds in one colour.
class PaintView : public ns::View {
    NS_OBJECT(PaintView, ns::View)
    static void describeClass(ns::ClassBuilder<PaintView>&) {}
    PaintView(ns::Rect frame, double red, double green) : ns::View(frame), red_(red), green_(green) {}

public:
    void drawRect(ns::Rect) override {
        // Blue is always 0 and alpha 1, so a pixel the view has painted shows exactly the red and
        // green it was made with.
        ns::Color::colorWithCalibratedRed(red_, green_, 0, 1)->setFill();
        ns::RectFillUsingOperation(bounds(), ns::CompositeSourceOver);
    }

private:
    double red_, green_;
};
NS_DEFINE_CLASS(PaintView)

TEST(ViewTest, AViewsClipEndsWithItsDrawingSoItsSiblingsShow) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    auto context = ns::GraphicsContext::contextWithPixelSize(100, 122);
    window->setGraphicsContext(context.get());
    // Red at {0, 0} and green at {50, 50} do not touch. If the first view's clip were still in
    // force, the second would leave no pixel at all.
    window->contentView()->addSubview(ns::make<PaintView>(ns::MakeRect(0, 0, 10, 10), 1, 0).get());
    window->contentView()->addSubview(ns::make<PaintView>(ns::MakeRect(50, 50, 10, 10), 0, 1).get());
    // Pixels take four bytes with green second, and rows run from the top. A point at height 55 in
    // a context 122 high is therefore in row 122 - 55 = 67.
    auto greenAt = [](ns::GraphicsContext* c, int x, int yFromTop) {
        ns::Ref<ns::BitmapImageRep> rep = c->bitmapImageRep();
        return rep->bitmapData()[yFromTop * rep->bytesPerRow() + x * 4 + 1];
    };
    window->display();
    EXPECT_EQ(greenAt(context.get(), 55, 122 - 55), 255) << "the second view drew outside the first one's clip";
    // The second pass catches a clip that outlives the first one and would cut the next display.
    window->display();
    EXPECT_EQ(greenAt(context.get(), 55, 122 - 55), 255);

    // Printing draws the tree the same way: a small page first must not cut the next one.
    auto page = ns::GraphicsContext::contextWithPixelSize(100, 100);
    // Both calls draw into the same context, the 10 by 10 area first. If its clip stayed, the
    // green square at 50 would be missing from the full page.
    window->contentView()->displayRectIgnoringOpacityInContext(ns::MakeRect(0, 0, 10, 10), page.get());
    window->contentView()->displayRectIgnoringOpacityInContext(ns::MakeRect(0, 0, 100, 100), page.get());
    // The page has no title bar, so the row is counted from 100, not 122.
    EXPECT_EQ(greenAt(page.get(), 55, 100 - 55), 255);
}

TEST(ViewTest, AutoresizingSharesTheChangeAndFrameChangesAreNotified) {
    auto root = ns::make<ns::View>(ns::MakeRect(0, 0, 100, 100));
    auto stretchy = ns::make<ns::View>(ns::MakeRect(10, 10, 80, 20));
    // The width takes all of the horizontal change, 80 + 100 = 180. The margin below takes the
    // vertical change, 10 + 50 = 60, and the height stays 20.
    stretchy->setAutoresizingMask(ns::ViewWidthSizable | ns::ViewMinYMargin);
    auto pinned = ns::make<ns::View>(ns::MakeRect(10, 10, 20, 20));
    // Both side margins may change but not the width. The 100 is split 10 to 70, so the left
    // margin grows by 12.5 to 22.5. No vertical flag is set, so y stays at 10.
    pinned->setAutoresizingMask(ns::ViewMinXMargin | ns::ViewMaxXMargin);
    root->addSubview(stretchy.get());
    root->addSubview(pinned.get());
    int notes = 0;
    auto observer = ns::make<ns::Object>();
    // Bound to `stretchy`, so the change of `pinned` in the same resize is not counted.
    ns::NotificationCenter::defaultCenter()->addObserver(observer.get(), ns::NSViewFrameDidChangeNotification,
                                                         stretchy.get(), [&](ns::Notification*) { ++notes; });
    root->setFrameSize({200, 150});
    EXPECT_EQ(stretchy->frame(), ns::MakeRect(10, 60, 180, 20));
    EXPECT_EQ(pinned->frame(), ns::MakeRect(22.5f, 10, 20, 20)); // margins of 10 and 70 share the 100 in proportion
    // The frame both moved and grew, yet that is one notification.
    EXPECT_EQ(notes, 1);
    stretchy->setPostsFrameChangedNotifications(false);
    stretchy->setFrameOrigin({0, 0});
    EXPECT_EQ(notes, 1);
    // The move made while notifications were off is not lost: turning them on again sends one for
    // it.
    stretchy->setPostsFrameChangedNotifications(true);
    EXPECT_EQ(notes, 2);
}

TEST(WindowTest, FramesContentRectsAndSavedFrames) {
    AppHarness harness;
    ns::Rect content = ns::MakeRect(100, 100, 300, 200);
    // The title bar adds 22 at the top. The origin is the lower left corner, so it does not move.
    EXPECT_EQ(ns::Window::frameRectForContentRect(content, ns::TitledWindowMask), ns::MakeRect(100, 100, 300, 222));
    EXPECT_EQ(ns::Window::frameRectForContentRect(content, ns::BorderlessWindowMask), content);
    auto window = ns::Window::withContentRect(content, ns::TitledWindowMask | ns::ResizableWindowMask);
    EXPECT_EQ(window->contentView()->frame(), ns::MakeRect(0, 0, 300, 200));
    // The window's frame comes first, then the screen's visible area, with a space after each
    // number.
    EXPECT_EQ(window->stringWithSavedFrame(), "100 100 300 222 0 0 1440 878 ");

    // Refused are an empty string, too few numbers, words, a width of zero, and five numbers,
    // which is neither a frame alone nor a frame with its screen. The check after the loop shows
    // that the window has not moved.
    for (const char* bad : {"", "1 2 3", "a b c d", "10 10 0 5", "1 2 3 4 5"})
        EXPECT_FALSE(window->setFrameFromString(bad)) << bad;
    EXPECT_EQ(window->frame(), ns::MakeRect(100, 100, 300, 222));
    EXPECT_TRUE(window->setFrameFromString("50 60 400 300 0 0 1440 878"));
    EXPECT_EQ(window->frame(), ns::MakeRect(50, 60, 400, 300));
    // The frame string counts the title bar, so the content gets 300 - 22 = 278.
    EXPECT_EQ(window->contentView()->frame().size, (ns::Size{400, 278}));

    EXPECT_TRUE(window->setFrameAutosaveName("Inspector"));
    auto other = ns::Window::withContentRect(content, ns::TitledWindowMask | ns::ResizableWindowMask);
    // A name in use by one window is refused to another, so two windows cannot save over each
    // other's frame.
    EXPECT_FALSE(other->setFrameAutosaveName("Inspector"));
    // Moving the window saves its frame under the name without a further call. The other window
    // then takes up both the new origin and the 400 by 300 size.
    window->setFrameOrigin({70, 80});
    EXPECT_TRUE(other->setFrameUsingName("Inspector"));
    EXPECT_EQ(other->frame(), ns::MakeRect(70, 80, 400, 300));

    // Replaces the screens with one whose visible area ends at 578. A frame at 500 that is 100
    // high would reach 600, so it is brought down to 478.
    ns::Screen::setScreens({{ns::MakeRect(0, 0, 800, 600), ns::MakeRect(0, 0, 800, 578)}});
    ns::Rect high = ns::MakeRect(0, 500, 100, 100);
    EXPECT_EQ(window->constrainFrameRect(high, ns::Screen::mainScreen()), ns::MakeRect(0, 478, 100, 100));
    EXPECT_EQ(window->convertBaseToScreen({1, 2}), (ns::Point{71, 82}));
}

// A saved frame from a wider screen, one beside this one, or a damaged file:
// the window opens whole on this screen, or the string is refused.
TEST(WindowTest, SavedFramesArePlacedOnThisScreen) {
    AppHarness harness; // one screen, visible frame 0 0 1440 878
    // Sizes are cut to the visible area and then the origin is moved inside it: x 3000 becomes
    // 1440 - 400 = 1040, and y 2000 becomes 878 - 300 = 578. Refused are values that are not
    // finite, and 1e39 and -1e300, which do not fit a float.
    struct Case {
        const char* saved;
        bool taken;
        ns::Rect expected;
    } cases[] = {
        {"10 20 17000 600 0 0 17000 900", true, ns::MakeRect(0, 20, 1440, 600)},
        {"0 0 1000000 1000000", true, ns::MakeRect(0, 0, 1440, 878)},
        {"3000 100 400 300 1440 0 1440 878", true, ns::MakeRect(1040, 100, 400, 300)},
        {"-900 -5000 400 300", true, ns::MakeRect(0, 0, 400, 300)},
        {"100 2000 400 300", true, ns::MakeRect(100, 578, 400, 300)},
        {"0 0 1e39 100", false, ns::MakeRect(100, 100, 300, 222)},
        {"0 0 nan 100", false, ns::MakeRect(100, 100, 300, 222)},
        {"0 0 inf 100", false, ns::MakeRect(100, 100, 300, 222)},
        {"-1e300 0 100 100", false, ns::MakeRect(100, 100, 300, 222)},
    };
    for (const Case& c : cases) {
        // A new window for each row, so a refused string can be seen to leave the frame it was
        // made with, 222 high with its title bar.
        auto window = ns::Window::withContentRect(ns::MakeRect(100, 100, 300, 200),
                                                  ns::TitledWindowMask | ns::ResizableWindowMask);
        EXPECT_EQ(window->setFrameFromString(c.saved), c.taken) << c.saved;
        EXPECT_EQ(window->frame(), c.expected) << c.saved;
    }
}

TEST(WindowTest, KeyMainOrderingAndClosing) {
    AppHarness harness;
    ns::Application* app = harness.app();
    auto delegate = ns::make<CloseDelegate>();
    auto first = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    // Set after the window was shown, so its first becoming key is not in the journal, which
    // starts with the second window taking key away.
    first->setDelegate(delegate.get());
    auto second = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    EXPECT_EQ(app->keyWindow(), second.get());
    EXPECT_EQ(delegate->journal, "resignedKey ");
    auto floating = ns::Panel::withContentRect(ns::MakeRect(0, 0, 50, 50), ns::TitledWindowMask | ns::UtilityWindowMask);
    floating->setFloatingPanel(true);
    floating->orderFront(nullptr);
    // Ordered front after the panel, yet it only reaches second place. The list runs from front to
    // back.
    first->orderFront(nullptr);
    ASSERT_EQ(app->orderedWindows().size(), 3u);
    EXPECT_EQ(app->orderedWindows()[0].get(), floating.get()); // floating stays above normal windows
    EXPECT_EQ(app->orderedWindows()[1].get(), first.get());
    first->orderWindow(ns::WindowOrderingMode::Below, second->windowNumber());
    EXPECT_EQ(app->orderedWindows()[2].get(), first.get());
    EXPECT_FALSE(floating->canBecomeMainWindow());

    // The delegate refuses, then allows; closing hands key to the next window.
    first->makeKeyAndOrderFront(nullptr);
    // The delegate still refuses, and the refusal leaves no word in the journal: windowWillClose:
    // is sent only for a close that goes ahead.
    first->performClose(nullptr);
    EXPECT_TRUE(first->isVisible());
    delegate->allowClose = true;
    first->performClose(nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(delegate->journal, "resignedKey becameKey willClose resignedKey ");
    // The floating panel is further to the front, but key goes to the ordinary window.
    EXPECT_EQ(app->keyWindow(), second.get());
    int beeps = ns::BeepCount();
    // This mask has no close button, so performClose beeps once and leaves the window open.
    auto unclosable = harness.showWindow(ns::MakeRect(0, 0, 10, 10), ns::TitledWindowMask);
    unclosable->performClose(nullptr);
    EXPECT_TRUE(unclosable->isVisible());
    EXPECT_EQ(ns::BeepCount(), beeps + 1);
}

TEST(WindowTest, MouseEventsGoToTheHitViewAndDragsFollowThePress) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    // Covers 10 to 30 each way, so the drag starts inside it and ends well outside.
    auto view = ns::make<RecordingView>(ns::MakeRect(10, 10, 20, 20));
    window->contentView()->addSubview(view.get());
    window->displayIfNeeded();
    // Drops the entries written by moving into the window and by the first drawing.
    view->journal.clear();
    harness.drag(window.get(), {15, 15}, {80, 80}, 2);
    // Two steps give two drag entries. The last points lie outside the view, but it still gets the
    // drags and the release because it took the press.
    EXPECT_EQ(view->journal, "down{15, 15} drag drag up ");
    EXPECT_EQ(window->firstResponder(), view.get());
    // The window stands at {0, 0}, so window and screen coordinates agree here.
    EXPECT_EQ(ns::Event::mouseLocation(), (ns::Point{80, 80}));
}

TEST(WindowTest, ChildWindowsMoveWithTheirParentAndTheWindowKeepsOneFieldEditor) {
    AppHarness harness;
    auto parent = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    auto child = ns::Window::withContentRect(ns::MakeRect(10, 10, 20, 20), ns::BorderlessWindowMask);
    parent->addChildWindow(child.get(), ns::WindowOrderingMode::Above);
    // The parent moves by {30, 40} and the child by the same amount, from {10, 10} to {40, 50}.
    parent->setFrameOrigin({30, 40});
    EXPECT_EQ(child->frame().origin, (ns::Point{40, 50}));
    EXPECT_EQ(child->parentWindow(), parent.get());
    // The field editor is made once, on the first request that may create it.
    EXPECT_EQ(child->fieldEditor(false, nullptr), nullptr);
    // True allows the editor to be made. Asking again with false answers the same object, so the
    // window keeps it between requests.
    auto* editor = parent->fieldEditor(true, nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(parent->fieldEditor(false, nullptr), editor);
    EXPECT_NE(parent->undoManager(), nullptr);
}
