// The windowing layer's side of the display: which display a process gets,
// the coordinate conversion, which rectangles a window hands the display
// after drawing, and the display's own events applied through the queue.
#include "appkit/Application.h"
#include "appkit/DragSession.h"
#include "appkit/DraggingInfo.h"
#include "appkit/EventSource.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Screen.h"
#include "appkit/Window.h"
#include "appkit/display/DisplayBackend.h"
#include "appkit/display/DisplayEvents.h"
#include "appkit/display/HeadlessDisplay.h"
#include "appkit/display/ScreenCoordinates.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "support/AppHarness.h"
#include "support/LoadedObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each case writes all three variables, removing those that are null, so no case depends on what
// an earlier one left behind.
TEST(DisplayBackendTest, TheEnvironmentChoosesTheDisplay) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* headless;
        bool wantsDisplay;
    };
    // Either display variable is enough by itself, the headless variable overrides a display that
    // is there, and an empty DISPLAY counts the same as none.
    for (const Case& c : {Case{":0", nullptr, nullptr, true}, Case{nullptr, "wayland-0", nullptr, true},
                          Case{":0", nullptr, "1", false}, Case{nullptr, nullptr, nullptr, false},
                          Case{"", nullptr, nullptr, false}}) {
        // The last argument of setenv makes it replace an existing value; without it the second
        // ":0" or the empty string could leave an older value standing.
        auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
        set("DISPLAY", c.display);
        set("WAYLAND_DISPLAY", c.wayland);
        set("QUIVERA_HEADLESS", c.headless);
        EXPECT_EQ(ns::DisplayBackend::environmentWantsDisplay(), c.wantsDisplay)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.headless ? c.headless : "-");
    }
}

TEST(DisplayBackendTest, TestProgramsRunHeadlessWhateverTheDisplay) {
    // A display is named here so that the headless result cannot be put down to an environment
    // without one.
    setenv("DISPLAY", ":0", 1);
    ns::DisplayBackend::install(nullptr);
    EXPECT_TRUE(ns::DisplayBackend::current().isHeadless());
}

TEST(DisplayBackendTest, AProcessWithoutADisplayLoadsNoDisplayLibrary) {
    ns::DisplayBackend::install(nullptr);
    ASSERT_TRUE(ns::DisplayBackend::current().isHeadless());
    // Looks for the names as substrings, so a path in front or a version number behind does not
    // hide a library. Loaded objects belong to the process, so a library brought in by anything
    // earlier in the same run fails this too.
    for (const std::string& name : loadedObjects())
        for (const char* display : {"libnsappkit_sdl", "libSDL2", "libpulse", "libwayland"})
            EXPECT_EQ(name.find(display), std::string::npos) << name << " is loaded";
}

// A view that counts its drawings.
class DrawCountingView : public ns::View {
    NS_OBJECT(DrawCountingView, ns::View)
    using ns::View::View;

public:
    // Counts calls rather than noting a flag, so that a second drawing can be told from the first.
    int drawings = 0;
    void drawRect(ns::Rect) override { ++drawings; }
};
NS_DEFINE_CLASS(DrawCountingView)

TEST(DisplayBackendTest, AHeadlessRunThatDrawsNoWindowsLeavesItsViewsUndrawnUntilItDrawsAgain) {
    auto headless = std::make_unique<ns::HeadlessDisplay>();
    // install takes over the unique_ptr, so this plain pointer is kept to switch drawing on and
    // off later. It is good for as long as the display stays installed.
    ns::HeadlessDisplay* display = headless.get();
    ns::DisplayBackend::install(std::move(headless));
    AppHarness harness;
    display->setDrawsWindows(false);
    auto window = harness.showWindow(ns::MakeRect(0, 0, 300, 200));
    auto view = ns::make<DrawCountingView>(ns::MakeRect(10, 10, 50, 50));
    window->contentView()->addSubview(view.get());
    harness.runUntilIdle();
    // Even an explicit display, which does not wait for a view to be dirty, draws nothing while
    // the switch is off.
    window->display();
    EXPECT_EQ(view->drawings, 0);

    display->setDrawsWindows(true);
    // Marked dirty again, so the result does not hang on whether the skipped drawing left the view
    // dirty.
    view->setNeedsDisplay(true);
    window->displayIfNeeded();
    EXPECT_EQ(view->drawings, 1);
    // Nothing is dirty by now, yet display draws the view again, unlike displayIfNeeded.
    window->display();
    EXPECT_EQ(view->drawings, 2);
}

TEST(DisplayBackendTest, CoordinatesFlipBetweenBottomLeftPointsAndTopLeftPixels) {
    struct Case {
        // The first screen's place on the desktop in pixels, measured from the top left, while
        // global is in points measured from the bottom left of that screen.
        ns::Rect primary;
        float scale;
        ns::Rect global;
        ns::Rect display;
    };
    // In each case x is primary.x + global.x * scale, and y is primary.y + primary.height -
    // (global.y + global.height) * scale. The flip uses the rectangle's top edge, because the
    // origin changes from its bottom corner to its top one. With two pixels per point: x = 10 * 2
    // = 20, y = 1800 - (0 + 100) * 2 = 1600. With the offset screen: y = 200 + 900 - 10 = 1090.
    const Case cases[] = {
        // A window 50 high whose bottom is 100 up the screen has its top 150 down from the top.
        {ns::MakeRect(0, 0, 1920, 1080), 1, ns::MakeRect(100, 100, 200, 50), ns::MakeRect(100, 930, 200, 50)},
        // Points are doubled on a display of two pixels per point.
        {ns::MakeRect(0, 0, 2880, 1800), 2, ns::MakeRect(10, 0, 100, 100), ns::MakeRect(20, 1600, 200, 200)},
        // The first screen need not sit at the desktop's origin (a monitor to its left or above).
        {ns::MakeRect(1280, 200, 1440, 900), 1, ns::MakeRect(0, 0, 10, 10), ns::MakeRect(1280, 1090, 10, 10)},
        // A screen to the left of the first one has negative x.
        {ns::MakeRect(1280, 0, 1440, 900), 1, ns::MakeRect(-1280, 0, 1280, 1024), ns::MakeRect(0, -124, 1280, 1024)},
    };
    for (const Case& c : cases) {
        ns::ScreenCoordinates coordinates{c.primary, c.scale};
        // Each pair is checked both ways, so the two conversions have to stay exact inverses,
        // offset and scale included.
        EXPECT_EQ(coordinates.toDisplay(c.global), c.display) << ns::StringFromRect(c.global);
        EXPECT_EQ(coordinates.fromDisplay(c.display), c.global) << ns::StringFromRect(c.display);
    }
    ns::ScreenCoordinates retina{ns::MakeRect(0, 0, 2880, 1800), 2};
    // The point is in pixels from the window's top left, the height in points. The pixel is scaled
    // first and then flipped: (40, 0) gives x = 40 / 2 = 20 and y = 300 - 0 = 300, and (0, 600)
    // gives y = 300 - 600 / 2 = 0.
    EXPECT_EQ(retina.windowPointFromDisplay(ns::MakePoint(40, 0), 300), ns::MakePoint(20, 300));
    EXPECT_EQ(retina.windowPointFromDisplay(ns::MakePoint(0, 600), 300), ns::MakePoint(0, 0));
}

// A display that only notes what windows hand it.
class RecordingDisplay final : public ns::DisplayBackend {
public:
    // Writes into a vector the test owns, so the test can still read the flushes after install has
    // taken the display itself.
    explicit RecordingDisplay(std::vector<std::vector<ns::Rect>>* flushes) : flushes_(flushes) {}
    bool isHeadless() const override { return true; }
    void attach(ns::Application&) override {}
    // One pixel per point, with fractions of the frame's size cut off by the casts.
    ns::Ref<ns::GraphicsContext> makeContext(ns::Window* window) override {
        return ns::GraphicsContext::contextWithPixelSize(static_cast<int>(window->frame().size.width),
                                                         static_cast<int>(window->frame().size.height));
    }
    // Each call becomes one entry, so the outer size counts flushes and the inner vector keeps the
    // rectangles of one flush together.
    void flush(ns::Window*, const std::vector<ns::Rect>& damage) override { flushes_->push_back(damage); }

private:
    std::vector<std::vector<ns::Rect>>* flushes_;
};

TEST(DisplayBackendTest, WindowsHandTheDisplayOnlyWhatTheyRedrew) {
    std::vector<std::vector<ns::Rect>> flushes;
    ns::DisplayBackend::install(std::make_unique<RecordingDisplay>(&flushes));
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 300, 200));
    auto left = ns::make<ns::View>(ns::MakeRect(10, 20, 30, 40));
    auto right = ns::make<ns::View>(ns::MakeRect(200, 100, 50, 50));
    auto inner = ns::make<ns::View>(ns::MakeRect(5, 5, 10, 10));
    window->contentView()->addSubview(left.get());
    window->contentView()->addSubview(right.get());
    right->addSubview(inner.get());
    // Lets the drawing that comes from showing the window and adding views finish, so that the
    // counts below start from a window with nothing dirty.
    harness.runUntilIdle();

    flushes.clear();
    window->display();
    ASSERT_EQ(flushes.size(), 1u);
    EXPECT_EQ(flushes.back(), std::vector<ns::Rect>{ns::MakeRect(0, 0, 300, 200)}) << "the whole content, once";

    flushes.clear();
    window->displayIfNeeded();
    EXPECT_TRUE(flushes.empty()) << "nothing dirty, nothing sent";

    left->setNeedsDisplay(true);
    // Dirties a part of a view two levels down. Its place in the window is the sum of the origins
    // on the way: 200 + 5 + 0 = 205 across and 100 + 5 + 0 = 105 up, still 4 by 4. The two dirty
    // areas share one flush but are not merged into a rectangle around both.
    inner->setNeedsDisplayInRect(ns::MakeRect(0, 0, 4, 4));
    window->displayIfNeeded();
    ASSERT_EQ(flushes.size(), 1u);
    EXPECT_EQ(flushes.back(), (std::vector<ns::Rect>{ns::MakeRect(10, 20, 30, 40), ns::MakeRect(205, 105, 4, 4)}))
        << "each dirty area in the window's base coordinates";
}

TEST(DisplayBackendTest, TheDisplaysWindowEventsArriveThroughTheQueue) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    window->setStyleMask(ns::TitledWindowMask | ns::ClosableWindowMask | ns::ResizableWindowMask);
    // The window is still asked whether it is visible after it closes, so closing must not release
    // it.
    window->setReleasedWhenClosed(false);
    window->setMinSize(ns::MakeSize(250, 150));
    ns::Rect frame = window->frame();
    // Frames are measured from the bottom left, so a change of height has to move the origin as
    // well if the top edge is to stay where it was.
    float top = frame.origin.y + frame.size.height;

    // For a resize the point carries a width and height, not a place, and these are the size of
    // the content: the frame comes out higher by the title bar.
    harness.app()->postEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowResized, window.get(),
                                                  ns::MakePoint(400, 250)).get(), false);
    harness.runUntilIdle();
    EXPECT_EQ(window->frame().size, ns::MakeSize(400, 250 + ns::TitleBarHeight));
    EXPECT_EQ(window->frame().origin.y + window->frame().size.height, top) << "the top stays put";

    // The minimum applies to the whole frame, title bar included, so 10 by 10 ends at exactly 250
    // by 150.
    harness.app()->postEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowResized, window.get(),
                                                  ns::MakePoint(10, 10)).get(), false);
    harness.runUntilIdle();
    EXPECT_EQ(window->frame().size, ns::MakeSize(250, 150)) << "held to the minimum size";

    // Here the point is the new origin of the frame, already in the bottom-left coordinates of the
    // screen, and it is taken over unchanged.
    harness.app()->postEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowMoved, window.get(),
                                                  ns::MakePoint(7, 9)).get(), false);
    harness.runUntilIdle();
    EXPECT_EQ(window->frame().origin, ns::MakePoint(7, 9));

    // Activation concerns the application as a whole, so these two events name no window.
    harness.app()->postEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::ApplicationDeactivated, nullptr).get(), false);
    harness.runUntilIdle();
    EXPECT_FALSE(harness.app()->isActive());
    harness.app()->postEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::ApplicationActivated, nullptr).get(), false);
    harness.runUntilIdle();
    EXPECT_TRUE(harness.app()->isActive());

    harness.app()->postEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowCloseRequested, window.get()).get(), false);
    harness.runUntilIdle();
    EXPECT_FALSE(window->isVisible()) << "the window manager's close button closes a closable window";

    auto fixed = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    // The mask leaves out ClosableWindowMask, the one thing that matters for the request below:
    // the same event closed the window above.
    fixed->setStyleMask(ns::TitledWindowMask);
    harness.app()->postEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowCloseRequested, fixed.get()).get(), false);
    harness.runUntilIdle();
    EXPECT_TRUE(fixed->isVisible()) << "a window without a close button stays";
}

// Focus the platform gives late to a window shown before a modal window came
// up does not take the keyboard from the modal window, even a palette that
// works while it is up; once it is over, it does.
TEST(DisplayBackendTest, AModalWindowKeepsTheKeyboardWhenAnEarlierWindowGetsTheFocus) {
    AppHarness harness;
    auto splash = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    auto palette = harness.showWindow(ns::MakeRect(500, 100, 200, 300));
    // Working while a modal window is up lets the palette take part in other ways, but the loop
    // below shows that it does not earn it the keyboard.
    palette->setWorksWhenModal(true);
    auto alert = harness.showWindow(ns::MakeRect(150, 150, 200, 100));
    ns::ModalSession* session = harness.app()->beginModalSessionForWindow(alert.get());
    ASSERT_TRUE(alert->isKeyWindow());
    for (ns::Window* focused : {splash.get(), palette.get()}) {
        harness.app()->postEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowFocused, focused).get(), false);
        harness.runUntilIdle();
        // The x origin tells in a failure which window was focused: 100 is the splash, 500 the
        // palette.
        EXPECT_TRUE(alert->isKeyWindow()) << focused->frame().origin.x;
    }
    harness.app()->endModalSession(session);

    // The same event that was held back above now succeeds, so it was the modal session that
    // stopped it and not the splash itself.
    harness.app()->postEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowFocused, splash.get()).get(),
                             false);
    harness.runUntilIdle();
    EXPECT_TRUE(splash->isKeyWindow());
}

class FileDropView : public ns::View {
    NS_OBJECT(FileDropView, ns::View)
    static void describeClass(ns::ClassBuilder<FileDropView>& b) {
        // Neither method is marked as an override, so the class enters both in its method table
        // itself.
        NS_METHODS(b, draggingEntered, performDragOperation);
    }
    using ns::View::View;

public:
    // Answering with an operation accepts the drag; a view that answers with none is not given the
    // drop.
    unsigned draggingEntered(ns::DraggingInfo*) { return ns::DragOperationCopy; }
    bool performDragOperation(ns::DraggingInfo* info) {
        // The location is in the window's coordinates, not the view's: a drop at (120, 110) is
        // noted as that, although the view starts at (100, 100).
        at = info->draggingLocation();
        ns::Ref<ns::Object> plist = info->draggingPasteboard()->propertyListForType(ns::NSFilenamesPboardType);
        // The cast gives null when the pasteboard has no list of names, and the loop condition
        // then skips the files, so a drop of text passes through here without adding any.
        auto* list = ns::dynamicCast<ns::Array>(plist.get());
        for (std::size_t i = 0; list && i < list->count(); ++i)
            files.push_back(ns::dynamicCast<ns::String>(list->objectAtIndex(i))->string());
        if (ns::Ref<ns::String> string = info->draggingPasteboard()->stringForType(ns::NSStringPboardType))
            texts.push_back(string->string());
        ++drops;
        return true;
    }
    // Both lists grow over the life of the view, so a later drop that wrongly brought files as
    // well would show in their size.
    std::vector<std::string> files, texts;
    int drops = 0;
    ns::Point at{};
};
NS_DEFINE_CLASS(FileDropView)

TEST(DisplayBackendTest, WhatAnotherProgramDropsArrivesAsOneDragOfFileNamesOrText) {
    AppHarness harness;
    // What the display's driver does for a drop: straight to where it landed.
    harness.duringDrags([](ns::DragSession* session) {
        const ns::OutsideDrop* drop = ns::CurrentOutsideDrop();
        // A failed ASSERT returns from this lambda alone, which is enough to keep the null drop
        // from being used below; the test itself goes on.
        ASSERT_NE(drop, nullptr);
        session->moveTo(drop->window, drop->point);
        session->drop();
    });
    auto window = harness.showWindow(ns::MakeRect(0, 0, 200, 200));
    auto target = ns::make<FileDropView>(ns::MakeRect(100, 100, 50, 50));
    // A view is offered drags of the types it registers for, so both kinds used below have to be
    // named.
    target->registerForDraggedTypes({ns::NSFilenamesPboardType, ns::NSStringPboardType});
    window->contentView()->addSubview(target.get());

    // The point lies inside the view, which spans 100 to 150 each way. One name has a space and
    // the other an accented letter, to show that names arrive whole and unescaped, and two files
    // make one drop.
    harness.app()->postEvent(
        ns::MakeDataDropEvent(window.get(), ns::MakePoint(120, 110), {{"/tmp/a b.png", "/tmp/é.txt"}, ""}).get(), false);
    harness.runUntilIdle();
    EXPECT_EQ(target->files, (std::vector<std::string>{"/tmp/a b.png", "/tmp/é.txt"}));
    EXPECT_TRUE(target->texts.empty());
    EXPECT_EQ(target->at, ns::MakePoint(120, 110));
    // The outside drop can be read while its drag runs and is gone once the queue has been worked
    // off.
    EXPECT_EQ(ns::CurrentOutsideDrop(), nullptr);

    harness.app()->postEvent(
        ns::MakeDataDropEvent(window.get(), ns::MakePoint(130, 120), {{}, "two lines\nof text"}).get(), false);
    harness.runUntilIdle();
    EXPECT_EQ(target->texts, (std::vector<std::string>{"two lines\nof text"}));
    EXPECT_EQ(target->files.size(), 2u) << "a text drop offers no files";
    EXPECT_EQ(target->drops, 2);

    // Both coordinates are below 100, so the point is in the window but outside the view, and the
    // count stays at 2.
    harness.app()->postEvent(ns::MakeDataDropEvent(window.get(), ns::MakePoint(10, 10), {{"/tmp/x"}, ""}).get(), false);
    harness.runUntilIdle();
    EXPECT_EQ(target->drops, 2) << "a drop beside the view does not reach it";
}

// A display that has a mouse-up ready whenever it is waited on.
class MouseUpSource final : public ns::EventSource {
public:
    // Ignores the time limit and posts at once, so the test never really sleeps.
    void waitForEvents(ns::EventQueue& queue, ns::TimeInterval) override {
        ++waits;
        queue.post(ns::Event::mouseEvent(ns::EventType::LeftMouseUp, {}, 0, nullptr).get());
    }
    int waits = 0;
};

// The key is queued first and does not match the mask. A loop that asked merely whether the queue
// was empty would never turn to the source; this one has to wait on it once, take the mouse-up and
// leave the key alone. The half-second limit keeps a failure from hanging.
TEST(DisplayBackendTest, ATrackingLoopWaitsOnTheDisplayWhileOtherEventsAreQueued) {
    ns::Application* app = ns::Application::sharedApplication();
    MouseUpSource source;
    app->setEventSource(&source);
    app->postEvent(ns::Event::keyEvent(U'k').get(), false);
    ns::Ref<ns::Event> up = app->nextEventMatchingMask(ns::LeftMouseUpMask, ns::Clock::current().now() + 0.5,
                                                       ns::NSEventTrackingRunLoopMode, true);
    // Detached before the ASSERT, which may leave the test early, because the source is a local
    // and the shared application would go on pointing at it.
    app->setEventSource(nullptr);
    ASSERT_TRUE(up) << "a queued key must not keep the loop from waiting for the mouse";
    EXPECT_EQ(source.waits, 1);
    EXPECT_EQ(app->eventQueue().count(), 1u) << "the key stays for the loop that wants it";
}

// A display that uncovers a window at the first wait and has a mouse-up
// ready at the next, noting how many times windows were flushed by then.
class UncoveringSource final : public ns::EventSource {
public:
    UncoveringSource(ns::Window* window, const std::vector<std::vector<ns::Rect>>* flushes)
        : window_(window), flushes_(flushes) {}
    void waitForEvents(ns::EventQueue& queue, ns::TimeInterval) override {
        // The exposure goes out alone, so the loop has to come back for a second wait before it
        // can see the release.
        if (++waits == 1) {
            queue.post(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowExposed, window_).get());
            return;
        }
        // Copied before the release is posted, so a repaint that came only after the loop had its
        // event would not be counted.
        flushedBeforeRelease = *flushes_;
        queue.post(ns::Event::mouseEvent(ns::EventType::LeftMouseUp, {}, 0, window_).get());
    }
    int waits = 0;
    std::vector<std::vector<ns::Rect>> flushedBeforeRelease;

private:
    ns::Window* window_;
    const std::vector<std::vector<ns::Rect>>* flushes_;
};

TEST(DisplayBackendTest, ATrackingLoopRepaintsAWindowTheDisplayUncoversBeforeItEnds) {
    std::vector<std::vector<ns::Rect>> flushes;
    ns::DisplayBackend::install(std::make_unique<RecordingDisplay>(&flushes));
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 300, 200));
    harness.runUntilIdle();
    // A loop that waits for the release only, and one that takes every event and drops the others.
    for (ns::EventMask mask : {ns::EventMask(ns::LeftMouseUpMask), ns::EventMask(ns::AnyEventMask)}) {
        // Emptied for each mask, so that the comparison below sees the flushes of this round
        // alone.
        flushes.clear();
        UncoveringSource source(window.get(), &flushes);
        harness.app()->setEventSource(&source);
        ns::Ref<ns::Event> event = harness.app()->nextEventMatchingMask(mask, ns::Clock::current().now() + 0.5,
                                                                        ns::NSEventTrackingRunLoopMode, true);
        // The source ends with this turn of the loop, so it is detached before an ASSERT can
        // return or the next one is made.
        harness.app()->setEventSource(nullptr);
        ASSERT_TRUE(event) << mask;
        EXPECT_EQ(event->type(), ns::EventType::LeftMouseUp) << "the exposure is not the loop's event";
        // Exactly one flush of the whole 300 by 200 content: the exposure names no part of the
        // window, so all of it is drawn again.
        EXPECT_EQ(source.flushedBeforeRelease, std::vector<std::vector<ns::Rect>>{{ns::MakeRect(0, 0, 300, 200)}})
            << "the uncovered window is repainted while the loop waits";
        EXPECT_TRUE(harness.app()->eventQueue().isEmpty());
    }
}

// A delegate that limits user resizes and chooses the zoom button's frame,
// and remembers the keys held when asked.
class SizingDelegate : public ns::Object {
    NS_OBJECT(SizingDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<SizingDelegate>& b) {
        // The selectors are spelled out because the C++ names differ from them, and the window
        // asks by selector.
        b.method("windowWillResize:toSize:", &SizingDelegate::willResize)
            .method("windowWillUseStandardFrame:defaultFrame:", &SizingDelegate::standardFrame);
    }

public:
    ns::Size willResize(ns::Window*, ns::Size proposed) {
        // Reads the keys from the event being handled, so it gives the right answer just while
        // that event is current; with none it notes 0.
        ns::Event* event = ns::Application::sharedApplication()->currentEvent();
        flags = event ? event->modifierFlags() : 0;
        // Limits the width to 500 and leaves the height as proposed, so the test can tell a
        // limited side from an untouched one.
        return {std::min(proposed.width, 500.0f), proposed.height};
    }
    ns::Rect standardFrame(ns::Window*, ns::Rect) { return ns::MakeRect(20, 30, 640, 480); }
    unsigned flags = 0;

protected:
    SizingDelegate() = default;
};
NS_DEFINE_CLASS(SizingDelegate)

TEST(DisplayBackendTest, AUserResizeAsksTheDelegateWithTheKeysHeld) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    auto delegate = ns::make<SizingDelegate>();
    window->setDelegate(delegate.get());
    float top = window->frame().origin.y + window->frame().size.height;
    // The last argument gives the keys held during the resize. The delegate cuts the width from
    // 800 to 500, and the height of 250 gains the title bar as in a resize without a delegate.
    harness.app()->postEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowResized, window.get(),
                                                  ns::MakePoint(800, 250), ns::CommandKeyMask).get(), false);
    harness.runUntilIdle();
    EXPECT_EQ(window->frame().size, ns::MakeSize(500, 250 + ns::TitleBarHeight));
    EXPECT_EQ(window->frame().origin.y + window->frame().size.height, top) << "the top stays put";
    EXPECT_EQ(delegate->flags, ns::CommandKeyMask);
    // The delegate is declared after the window and so is released before it; the window lets go
    // of it first.
    window->setDelegate(nullptr);
}

TEST(DisplayBackendTest, TheZoomButtonTogglesBetweenTheStandardFrameAndTheUsersFrame) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    // Read back from the window rather than written out, since this is the exact frame the second
    // zoom has to restore.
    ns::Rect users = window->frame();
    auto delegate = ns::make<SizingDelegate>();
    window->setDelegate(delegate.get());
    // The first zoom goes to the delegate's frame and remembers the one it replaces. The second
    // finds the window already at the standard frame and goes back.
    window->performZoom(nullptr);
    EXPECT_EQ(window->frame(), ns::MakeRect(20, 30, 640, 480));
    window->performZoom(nullptr);
    EXPECT_EQ(window->frame(), users);
    // Without a delegate's answer the standard frame is the screen's visible frame.
    window->setDelegate(nullptr);
    // The window is at the user's frame again after two zooms, so this one zooms out once more
    // rather than back.
    window->performZoom(nullptr);
    EXPECT_EQ(window->frame(), window->screen()->visibleFrame());
}

} // namespace
