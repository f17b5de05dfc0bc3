// The event step every loop shares (send, then draw what the event dirtied),
// views' dirty rectangles and the clip that follows them, and the mouse
// tracker with the drawing it gets before each wait.
#include "appkit/Application.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/DirtyRects.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MouseTracker.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Colour = std::array<int, 3>;

// The colour of a window's pixel at a point of its content (base coordinates).
Colour pixelOf(ns::Window* window, ns::Point point) {
    ns::Ref<ns::BitmapImageRep> rep = window->graphicsContext()->bitmapImageRep();
    int row = rep->pixelsHigh() - 1 - static_cast<int>(point.y);
    const std::uint8_t* p = rep->bitmapData() + row * rep->bytesPerRow() + static_cast<int>(point.x) * 4;
    return {p[0], p[1], p[2]};
}

constexpr Colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};

// Red, green once clicked; the release ends the application's run.
class ToggleView : public ns::View {
    NS_OBJECT(ToggleView, ns::View)
    static void describeClass(ns::ClassBuilder<ToggleView>&) {}
    using ns::View::View;

public:
    void drawRect(ns::Rect) override {
        ++draws;
        (on ? ns::Color::greenColor() : ns::Color::redColor())->setFill();
        ns::RectFill(bounds());
    }
    void mouseDown(ns::Event*) override {
        on = !on;
        setNeedsDisplay(true);
    }
    void mouseUp(ns::Event*) override { ns::App()->stop(nullptr); }
    bool on = false;
    int draws = 0;
};
NS_DEFINE_CLASS(ToggleView)

// A 10-point square that a drag moves (tracked inside mouseDown). Each draw
// paints all of its bounds, in red at first and then blue, so what the clip
// let through shows in the pixels.
class SquareView : public ns::View {
    NS_OBJECT(SquareView, ns::View)
    static void describeClass(ns::ClassBuilder<SquareView>&) {}
    using ns::View::View;

public:
    ns::Rect square() const { return ns::MakeRect(at.x, at.y, 10, 10); }
    void drawRect(ns::Rect rect) override {
        journal += "draw" + ns::StringFromRect(rect) + "x" + std::to_string(rectsBeingDrawn().size()) + " ";
        (drawnOnce ? ns::Color::blueColor() : ns::Color::redColor())->setFill();
        drawnOnce = true;
        ns::RectFill(bounds());
        ns::Color::greenColor()->setFill();
        ns::RectFill(square());
    }
    void mouseDown(ns::Event*) override {
        journal += "down ";
        ns::MouseTracker()
            .onDrag([&](ns::Event* drag) {
                journal += "drag ";
                setNeedsDisplayInRect(square());
                at = convertPointFromView(drag->locationInWindow(), nullptr);
                setNeedsDisplayInRect(square());
                return true;
            })
            .onUp([&](ns::Event*) {
                journal += "up ";
                return false;
            })
            .track();
    }
    ns::Point at{10, 10};
    bool drawnOnce = false;
    std::string journal;
};
NS_DEFINE_CLASS(SquareView)

// Notes the rectangles it is asked to draw.
class NotingView : public ns::View {
    NS_OBJECT(NotingView, ns::View)
    static void describeClass(ns::ClassBuilder<NotingView>&) {}
    using ns::View::View;

public:
    void drawRect(ns::Rect rect) override { drawn.push_back(rect); }
    std::vector<ns::Rect> drawn;
};
NS_DEFINE_CLASS(NotingView)

} // namespace

TEST(EventStepTest, AClickThroughTheApplicationsRunRedrawsTheViewItDirtied) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    auto toggle = ns::make<ToggleView>(ns::MakeRect(0, 0, 40, 30));
    window->contentView()->addSubview(toggle.get());
    window->displayIfNeeded();
    ASSERT_EQ(pixelOf(window.get(), {20, 15}), red);
    int drawsBefore = toggle->draws;

    harness.postMouse(ns::EventType::LeftMouseDown, window.get(), {20, 15});
    harness.postMouse(ns::EventType::LeftMouseUp, window.get(), {20, 15});
    harness.app()->run();
    EXPECT_EQ(toggle->draws, drawsBefore + 1);
    EXPECT_EQ(pixelOf(window.get(), {20, 15}), green) << "the run loop drew what the click changed";
    EXPECT_FALSE(toggle->needsDisplay());
}

TEST(EventStepTest, AModalSessionDrawsAfterEachEvent) {
    AppHarness harness;
    auto panel = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    auto toggle = ns::make<ToggleView>(ns::MakeRect(0, 0, 40, 30));
    panel->contentView()->addSubview(toggle.get());
    panel->displayIfNeeded();
    // The press is handled, and drawn, before the scripted user looks.
    harness.postMouse(ns::EventType::LeftMouseDown, panel.get(), {20, 15});
    Colour seen{};
    harness.thenUser([&](ns::Window* modal) {
        seen = pixelOf(modal, {20, 15});
        harness.app()->stopModal();
    });
    harness.app()->runModalForWindow(panel.get());
    EXPECT_EQ(seen, green);
}

TEST(EventStepTest, ATrackingLoopDrawsWhatEachDragMovedBeforeItWaits) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    auto view = ns::make<SquareView>(ns::MakeRect(0, 0, 100, 100));
    window->contentView()->addSubview(view.get());
    window->displayIfNeeded();
    view->journal.clear();

    // The first drag is queued with the press; the second and the release
    // come only once the loop waits, as a person's would.
    harness.postMouse(ns::EventType::LeftMouseDown, window.get(), {15, 15});
    harness.postMouse(ns::EventType::LeftMouseDragged, window.get(), {60, 60});
    harness.thenUser([&](ns::Window*) {
        EXPECT_EQ(pixelOf(window.get(), {65, 65}), green) << "the square is drawn where the first drag left it";
        harness.postMouse(ns::EventType::LeftMouseDragged, window.get(), {62, 60});
    });
    harness.thenUser([&](ns::Window*) { harness.postMouse(ns::EventType::LeftMouseUp, window.get(), {62, 60}); });
    harness.runUntilIdle();
    EXPECT_EQ(harness.answersLeft(), 0u);
    // Two squares far apart are two rectangles, drawn under one clip; two
    // that overlap are one.
    EXPECT_EQ(view->journal, "down drag draw{{10, 10}, {60, 60}}x2 drag draw{{60, 60}, {12, 10}}x1 up ");

    // Only the squares were painted: between them the first draw's red stays.
    EXPECT_EQ(pixelOf(window.get(), {15, 15}), blue) << "where the square was";
    EXPECT_EQ(pixelOf(window.get(), {35, 35}), red) << "between the squares, outside the clip";
    EXPECT_EQ(pixelOf(window.get(), {70, 65}), green) << "where the square is";
}

TEST(EventStepTest, AViewsDirtyAreaIsAFewRectangles) {
    struct Case {
        const char* name;
        std::vector<ns::Rect> added;
        std::vector<ns::Rect> expected;
    };
    auto square = [](float x, float y) { return ns::MakeRect(x, y, 10, 10); };
    std::vector<ns::Rect> nine, eight;
    for (int i = 0; i < 9; ++i) nine.push_back(square(i * 20.0f, 0));
    eight.assign(nine.begin(), nine.begin() + 8);
    const Case cases[] = {
        {"disjoint", {square(0, 0), square(50, 50)}, {square(0, 0), square(50, 50)}},
        {"edges touching stay apart", {square(0, 0), square(10, 0)}, {square(0, 0), square(10, 0)}},
        {"overlapping join", {square(0, 0), square(5, 5)}, {ns::MakeRect(0, 0, 15, 15)}},
        {"inside one already there", {ns::MakeRect(0, 0, 30, 30), square(5, 5)}, {ns::MakeRect(0, 0, 30, 30)}},
        {"around one already there", {square(5, 5), square(50, 50), ns::MakeRect(0, 0, 30, 30)},
         {square(50, 50), ns::MakeRect(0, 0, 30, 30)}},
        {"a join that reaches a third", {square(0, 0), square(20, 0), ns::MakeRect(8, 0, 14, 5)},
         {ns::MakeRect(0, 0, 30, 10)}},
        {"empty ones are nothing", {ns::MakeRect(5, 5, 0, 10), square(0, 0)}, {square(0, 0)}},
        {"up to the bound", eight, eight},
        {"over the bound, one box", nine, {ns::MakeRect(0, 0, 170, 10)}},
    };
    for (const Case& c : cases) {
        ns::DirtyRects dirty;
        for (const ns::Rect& r : c.added) dirty.add(r);
        EXPECT_EQ(dirty.rects(), c.expected) << c.name;
    }
    EXPECT_LE(eight.size(), ns::DirtyRects::MaximumCount);
    EXPECT_GT(nine.size(), ns::DirtyRects::MaximumCount);
}

TEST(EventStepTest, SubviewsDrawTheirOwnDirtyAreasBesideTheirSuperviews) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 200, 200));
    auto parent = ns::make<NotingView>(ns::MakeRect(0, 0, 200, 200));
    auto child = ns::make<NotingView>(ns::MakeRect(100, 100, 100, 100));
    auto grandchild = ns::make<NotingView>(ns::MakeRect(0, 0, 50, 50));
    window->contentView()->addSubview(parent.get());
    parent->addSubview(child.get());
    child->addSubview(grandchild.get());
    window->displayIfNeeded();
    for (NotingView* v : {parent.get(), child.get(), grandchild.get()}) v->drawn.clear();

    // The parent redraws a corner the child overlaps; the child's own
    // dirty area elsewhere must not be lost with it.
    parent->setNeedsDisplayInRect(ns::MakeRect(90, 90, 20, 20));
    child->setNeedsDisplayInRect(ns::MakeRect(80, 80, 10, 10));
    window->displayIfNeeded();
    EXPECT_EQ(child->drawn, (std::vector<ns::Rect>{ns::MakeRect(0, 0, 90, 90)}));
    EXPECT_FALSE(child->needsDisplay());

    // A dirty grandchild under a parent that redraws elsewhere.
    grandchild->drawn.clear();
    parent->setNeedsDisplayInRect(ns::MakeRect(0, 0, 10, 10));
    grandchild->setNeedsDisplayInRect(ns::MakeRect(0, 0, 5, 5));
    window->displayIfNeeded();
    EXPECT_EQ(grandchild->drawn.size(), 1u);
    EXPECT_FALSE(grandchild->needsDisplay());
}

TEST(EventStepTest, TheMouseTrackerEndsAtTheReleaseOrWhenAHandlerSays) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    ns::Application* app = harness.app();
    // Without handlers: drags are passed over, the release ends it, a key stays queued.
    harness.postMouse(ns::EventType::LeftMouseDragged, window.get(), {1, 1});
    harness.postKey(window.get(), U'k');
    harness.postMouse(ns::EventType::LeftMouseUp, window.get(), {2, 2});
    ns::Ref<ns::Event> ended = ns::MouseTracker().track();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->type(), ns::EventType::LeftMouseUp);
    EXPECT_EQ(app->eventQueue().count(), 2u) << "the key's press and release wait for the application";
    app->discardEventsMatchingMask(ns::AnyEventMask, nullptr);

    // A handler that answers false ends it with its event; periodic events
    // and others asked for reach their handlers.
    harness.postMouse(ns::EventType::LeftMouseDragged, window.get(), {3, 3});
    app->postEvent(ns::Event::otherEvent(ns::EventType::Periodic, {}, 0, nullptr, 0, 0, 0).get(), false);
    harness.postKey(window.get(), U'q');
    harness.postMouse(ns::EventType::LeftMouseDragged, window.get(), {4, 4});
    std::string seen;
    ended = ns::MouseTracker()
                .onDrag([&](ns::Event*) {
                    seen += "drag ";
                    return true;
                })
                .onPeriodic([&](ns::Event*) {
                    seen += "periodic ";
                    return true;
                })
                .on(ns::KeyDownMask, [&](ns::Event* key) {
                    seen += "key ";
                    return key->characters() != "q";
                })
                .track();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->type(), ns::EventType::KeyDown);
    EXPECT_EQ(seen, "drag periodic key ");
    app->discardEventsMatchingMask(ns::AnyEventMask, nullptr);
}
