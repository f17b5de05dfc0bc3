// The real display under a private X server: windows appear where the layer
// puts them, input posted through XTest arrives as the layer's events, the
// pixels on the screen are what the views drew, and the clipboard carries
// text to and from another program.
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Screen.h"
#include "appkit/TableHeaderView.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"
#include "appkit/WindowShape.h"
#include "appkit/display/MenuBar.h"
#include "appkit/display/MenuWindow.h"
#include "appkit/display/sdl/SDLDisplay.h"
#include "appkit/display/sdl/SDLWindowHost.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/time/Clock.h"
#include "tools/display_fixture.h"
#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <tuple>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

// Fills itself with one colour and takes the keyboard.
class SwatchView : public ns::View {
    NS_OBJECT(SwatchView, ns::View)
    static void describeClass(ns::ClassBuilder<SwatchView>&) {}
    using ns::View::View;

public:
    bool acceptsFirstResponder() override { return true; }
    // Fills the whole bounds whatever part was asked for, so a pixel inside the view reads pure
    // red, 0xFF0000, after any repaint.
    void drawRect(ns::Rect) override {
        ns::Color::colorWithCalibratedRed(1, 0, 0, 1)->set();
        ns::RectFill(bounds());
    }
    void mouseDown(ns::Event*) override { window()->makeFirstResponder(this); }
    // Text is appended in order of arrival, so a test can look for a run of typed characters
    // across several key presses.
    void keyDown(ns::Event* event) override { keys += event->characters(); }
    std::string keys;
};
NS_DEFINE_CLASS(SwatchView)

// Red, green once pressed; the release ends the application's run.
class ToggleView : public ns::View {
    NS_OBJECT(ToggleView, ns::View)
    static void describeClass(ns::ClassBuilder<ToggleView>&) {}
    using ns::View::View;

public:
    // The colour is taken from `on` at drawing time, so a pixel on the screen tells which state
    // the last drawing saw.
    void drawRect(ns::Rect) override {
        (on ? ns::Color::colorWithCalibratedRed(0, 1, 0, 1) : ns::Color::colorWithCalibratedRed(1, 0, 0, 1))->set();
        ns::RectFill(bounds());
    }
    // Changes the state and asks for a redraw without drawing; green appears once the
    // application's loop displays the view.
    void mouseDown(ns::Event*) override {
        on = true;
        setNeedsDisplay(true);
    }
    // Stops the run from within the handling of an event, so the redraw asked for by the press
    // must be carried out by that same run: the test pumps nothing afterwards.
    void mouseUp(ns::Event*) override { ns::App()->stop(nullptr); }
    bool on = false;
};
NS_DEFINE_CLASS(ToggleView)

// Notes the tag of each menu item that sends it its action.
class MenuTarget : public ns::Object {
    NS_OBJECT(MenuTarget, ns::Object)
    static void describeClass(ns::ClassBuilder<MenuTarget>& b) { NS_METHODS(b, doThing); }

public:
    // The sender has to be a menu item, as the cast's result is used at once. Tags are kept in
    // order of choice, so a test sees both which items fired and how often.
    void doThing(ns::Object* sender) { tags.push_back(ns::dynamicCast<ns::MenuItem>(sender)->tag()); }
    std::vector<long> tags;
};
NS_DEFINE_CLASS(MenuTarget)

using DisplayTest = DisplayFixture;

TEST_F(DisplayTest, TheMouseArrivesWithWindowPointsClickCountsAndTheWheel) {
    ns::Window* window = showWindow();
    auto [x, y] = onScreen(ns::MakePoint(50, 60));
    client_->moveTo(x, y);
    client_->click();
    client_->click();
    // Waiting for the second release rather than the second press means that both clicks are
    // complete when the presses are examined.
    ASSERT_TRUE(pumpUntil([&] { return receivedOfType(ns::EventType::LeftMouseUp).size() == 2; }));
    auto downs = receivedOfType(ns::EventType::LeftMouseDown);
    // An assertion, because the lines below index both presses.
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0]->window(), window);
    EXPECT_EQ(downs[0]->locationInWindow(), ns::MakePoint(50, 60)) << "bottom-left points of the window";
    EXPECT_EQ(downs[0]->clickCount(), 1);
    EXPECT_EQ(downs[1]->clickCount(), 2) << "a quick second click is a double click";
    EXPECT_FALSE(receivedOfType(ns::EventType::MouseEntered).empty());

    auto [tx, ty] = onScreen(ns::MakePoint(150, 200));
    // The button stays down during the move, which turns plain motion into a drag.
    client_->press(1);
    client_->moveTo(tx, ty);
    client_->release(1);
    client_->press(3);
    client_->release(3);
    // X reports the wheel as buttons, 4 being a turn away from the user. It is sent last, so once
    // the scroll event is in, the drag and the right press before it are in as well.
    client_->click(4);
    ASSERT_TRUE(pumpUntil([&] { return !receivedOfType(ns::EventType::ScrollWheel).empty(); }));
    auto drags = receivedOfType(ns::EventType::LeftMouseDragged);
    ASSERT_FALSE(drags.empty());
    // One move may come as several drag events, so the last is the one that must lie at the
    // target.
    EXPECT_EQ(drags.back()->locationInWindow(), ns::MakePoint(150, 200));
    EXPECT_EQ(receivedOfType(ns::EventType::RightMouseDown).size(), 1u);
    EXPECT_GT(receivedOfType(ns::EventType::ScrollWheel)[0]->deltaY(), 0) << "the wheel away from the user scrolls up";
}

TEST_F(DisplayTest, KeysArriveWithTheirCharactersModifiersAndFunctionKeys) {
    auto swatch = ns::make<SwatchView>(ns::MakeRect(0, 0, 400, 300));
    ns::Window* window = showWindow({swatch.get()});
    ASSERT_TRUE(window->makeFirstResponder(swatch.get()));
    struct Case {
        std::vector<std::string> held;
        std::string key;
        std::string characters;
        std::string ignoringModifiers;
        unsigned flags;
    };
    // Control comes as the Command flag and leaves the letter "s" instead of a control character.
    // Shift still shows in the text that ignores modifiers: "B", "?". The function keys' codes run
    // on from F1, so F5 is F1 + 4, and Shift-Tab has a character of its own, \x19.
    const std::vector<Case> cases = {
        {{}, "a", "a", "a", 0},
        {{"Shift_L"}, "b", "B", "B", ns::ShiftKeyMask},
        {{"Shift_L"}, "slash", "?", "?", ns::ShiftKeyMask},
        {{}, "eacute", "é", "é", 0},
        {{"Control_L"}, "s", "s", "s", ns::CommandKeyMask},
        {{"Control_L", "Shift_L"}, "slash", "?", "?", ns::CommandKeyMask | ns::ShiftKeyMask},
        {{}, "F5", ns::CharactersForKey(ns::F1FunctionKey + 4), ns::CharactersForKey(ns::F1FunctionKey + 4),
         ns::FunctionKeyMask},
        {{}, "Left", ns::CharactersForKey(ns::LeftArrowFunctionKey), ns::CharactersForKey(ns::LeftArrowFunctionKey),
         ns::FunctionKeyMask},
        {{"Shift_L"}, "Tab", "\x19", "\x19", ns::ShiftKeyMask},
        {{}, "Return", "\r", "\r", 0},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the counts below belong to this key alone. With Control and
        // Shift held, four flag changes are due: two presses and two releases.
        received_.clear();
        for (const std::string& held : c.held) client_->keyDown(held);
        client_->tap(c.key);
        for (const std::string& held : c.held) client_->keyUp(held);
        // Modifier keys come as flag changes, not as keys.
        ASSERT_TRUE(pumpUntil([&] { return !receivedOfType(ns::EventType::KeyDown).empty() &&
                                          receivedOfType(ns::EventType::FlagsChanged).size() == 2 * c.held.size(); }))
            << c.key;
        // Gives an unwanted second key event time to arrive, so the count of one below means
        // something.
        pumpFor(0.02);
        auto downs = receivedOfType(ns::EventType::KeyDown);
        ASSERT_EQ(downs.size(), 1u) << c.key;
        EXPECT_EQ(downs[0]->characters(), c.characters) << c.key;
        EXPECT_EQ(downs[0]->charactersIgnoringModifiers(), c.ignoringModifiers) << c.key;
        // Compares these three flags alone; a difference in another bit does not fail the case.
        EXPECT_EQ(downs[0]->modifierFlags() & (ns::ShiftKeyMask | ns::CommandKeyMask | ns::FunctionKeyMask), c.flags)
            << c.key;
        EXPECT_EQ(downs[0]->window(), window) << c.key;
    }
    // The first four cases type a, B, ? and é one after the other. A search is used because the
    // later cases may add characters of their own behind them.
    EXPECT_NE(swatch->keys.find("aB?é"), std::string::npos) << "the first responder got the typed text";
}

// The display library's key state is already past a whole batch when its
// events are translated; a modifier held only around a click or a wheel turn
// must still come with it.
TEST_F(DisplayTest, APressOrWheelTurnCarriesTheModifiersHeldWhenItHappened) {
    ns::Window* window = showWindow();
    auto [x, y] = onScreen(ns::MakePoint(80, 90));
    client_->moveTo(x, y);
    struct Case {
        std::string held;
        int button;
        ns::EventType type;
        unsigned flag;
    };
    // The three cases cover the wheel, the left button and the right button, each with another
    // modifier; Control is again expected as Command.
    const std::vector<Case> cases = {
        {"Alt_L", 4, ns::EventType::ScrollWheel, ns::AlternateKeyMask},
        {"Shift_L", 1, ns::EventType::LeftMouseDown, ns::ShiftKeyMask},
        {"Control_L", 3, ns::EventType::RightMouseDown, ns::CommandKeyMask},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(pumpUntil([&] { return true; }));
        received_.clear();
        // All before the application looks, so they arrive in one batch.
        client_->keyDown(c.held);
        client_->click(c.button);
        client_->keyUp(c.held);
        // Waits until the server has taken in the whole batch, so the modifier is already up again
        // before the application reads its first event.
        client_->sync();
        // The press and the release of the modifier make two flag changes. The second is the last
        // input sent, so the click or wheel turn between them has arrived by then.
        ASSERT_TRUE(pumpUntil([&] { return receivedOfType(ns::EventType::FlagsChanged).size() == 2; })) << c.held;
        auto events = receivedOfType(c.type);
        ASSERT_EQ(events.size(), 1u) << c.held;
        EXPECT_EQ(events[0]->window(), window);
        EXPECT_TRUE(events[0]->modifierFlags() & c.flag) << c.held;
        // The last flag change must show the modifier gone, while the earlier event above still
        // carries it.
        EXPECT_FALSE(receivedOfType(ns::EventType::FlagsChanged).back()->modifierFlags() & c.flag) << c.held;
    }
}

TEST_F(DisplayTest, KeysStillReachTheKeyWindowAfterATipWindowCameAndWent) {
    auto swatch = ns::make<SwatchView>(ns::MakeRect(0, 0, 400, 300));
    ns::Window* window = showWindow({swatch.get()});
    ASSERT_TRUE(window->makeFirstResponder(swatch.get()));
    // Lets the window's own focus reports come in first, so that what follows tests the tip and
    // not the start-up.
    pumpFor(0.1);
    // A tip that follows the pointer: shown over the window, moved, hidden.
    ns::Ref<ns::Window> tip =
        ns::Window::withContentRect(ns::MakeRect(150, 350, 80, 20), ns::BorderlessWindowMask);
    tip->setReleasedWhenClosed(false);
    tip->setLevel(ns::StatusWindowLevel);
    // Ordered to the front without being made key, so the main window should keep the keyboard
    // through the showing, the move and the hiding.
    tip->orderFront(nullptr);
    pumpFor(0.1);
    tip->setFrameOrigin(ns::MakePoint(200, 400));
    tip->orderFront(nullptr);
    pumpFor(0.1);
    tip->orderOut(nullptr);
    pumpFor(0.1);
    // Cleared after the tip has gone, so the key found below can only be the one tapped next.
    received_.clear();
    client_->tap("a");
    EXPECT_TRUE(pumpUntil([&] { return !receivedOfType(ns::EventType::KeyDown).empty(); }))
        << "the key went nowhere";
    auto downs = receivedOfType(ns::EventType::KeyDown);
    ASSERT_FALSE(downs.empty());
    EXPECT_EQ(downs[0]->window(), window);
}

TEST_F(DisplayTest, AWindowMadeKeyAsItComesUpTakesTheKeysAtOnce) {
    auto swatch = ns::make<SwatchView>(ns::MakeRect(0, 0, 400, 300));
    ns::Window* window = showWindow({swatch.get()});
    ASSERT_TRUE(window->makeFirstResponder(swatch.get()));
    // The display's report of the window's own focus must be in before the
    // panel comes: arriving after, it would rightly make the window key again.
    pumpFor(0.4);
    // A panel brought up with the keyboard, like the find panel: no window
    // manager moves the display's keyboard to it, so the program must.
    auto field = ns::make<SwatchView>(ns::MakeRect(0, 0, 200, 100));
    ns::Ref<ns::Window> panel = ns::Window::withContentRect(ns::MakeRect(300, 300, 200, 100), ns::TitledWindowMask);
    panel->setReleasedWhenClosed(false);
    // The view has to be in the panel before it can be its first responder, and that is settled
    // before the panel becomes key, so the first key already has a receiver.
    panel->setContentView(field.get());
    panel->makeFirstResponder(field.get());
    panel->makeKeyAndOrderFront(nullptr);
    // Kept short on purpose of the check: the keys must go to the panel almost at once, not after
    // a long wait for focus to settle.
    pumpFor(0.05);
    received_.clear();
    client_->tap("b");
    EXPECT_TRUE(pumpUntil([&] { return !receivedOfType(ns::EventType::KeyDown).empty(); }))
        << "the key went nowhere";
    auto downs = receivedOfType(ns::EventType::KeyDown);
    ASSERT_FALSE(downs.empty());
    EXPECT_EQ(downs[0]->window(), panel.get()) << "the key went to the window behind the panel";
    // The test made this panel itself, apart from the fixture's window, so it also takes it off
    // the screen.
    panel->orderOut(nullptr);
}

TEST_F(DisplayTest, TheScreenShowsWhatTheViewsDrewAndTypedText) {
    auto swatch = ns::make<SwatchView>(ns::MakeRect(0, 0, 40, 30));
    auto field = ns::make<ns::TextField>(ns::MakeRect(100, 200, 200, 24));
    showWindow({swatch.get(), field.get()});

    auto [rx, ry] = onScreen(ns::MakePoint(20, 15));
    EXPECT_EQ(client_->pixel(rx, ry), 0xFF0000u) << "the swatch, at the window's bottom left";
    // Clear of both views: the swatch ends at x 40 and the field starts at x 100.
    auto [ax, ay] = onScreen(ns::MakePoint(20, 250));
    EXPECT_EQ(client_->pixel(ax, ay), 0xE8E8E8u) << "the window's background, where no view drew";

    // Counts dark pixels in a strip four points inside the field's left, bottom and top edges,
    // which keeps its border out. A pixel is dark when its three channels add up to less than 384,
    // an average below 128: black gives 0, while the window's E8E8E8 gives 696 and is not counted.
    auto inkInField = [&] {
        int dark = 0;
        for (int px = 104; px < 160; ++px)
            for (int py = 204; py < 220; ++py) {
                auto [sx, sy] = onScreen(ns::MakePoint(px, py));
                std::uint32_t p = client_->pixel(sx, sy);
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128) ++dark;
            }
        return dark;
    };
    // Taken before typing, so that the check below measures what the letters added and not what
    // the field showed already.
    int before = inkInField();
    auto [fx, fy] = onScreen(ns::MakePoint(150, 212));
    client_->moveTo(fx, fy);
    // The click puts the keyboard into the field; without it the letters would have no text to go
    // to.
    client_->click();
    // Distinct letters: the same key released and pressed again within the
    // same millisecond is taken for the keyboard's auto-repeat.
    for (const char* key : {"W", "M", "Q"}) client_->tap(key);
    // The third release shows that all three keys have been handled; the short pump after it lets
    // the drawing reach the screen.
    ASSERT_TRUE(pumpUntil([&] { return receivedOfType(ns::EventType::KeyUp).size() == 3; }));
    pumpFor(0.05);
    EXPECT_GT(inkInField(), before + 20) << "the typed letters are on the screen";
    // Return ends the editing, and the field's value is read after that. The keys are tapped
    // without Shift, so the text is "wmq" although the keys are named by capitals.
    client_->tap("Return");
    ASSERT_TRUE(pumpUntil([&] { return field->stringValue() == "wmq"; })) << field->stringValue();
}

// A label drawn without a background over the window's own: its old text
// must go when the new, shorter one is drawn, not show through beside it.
TEST_F(DisplayTest, ALabelsShorterTextLeavesNothingOfTheLongerOneBeside) {
    auto label = ns::make<ns::TextField>(ns::MakeRect(20, 100, 260, 24));
    label->setEditable(false);
    label->setBezeled(false);
    // Without a background the label cannot paint over its old text itself, so the window's
    // background has to be drawn again beneath it.
    label->setDrawsBackground(false);
    label->setStringValue("WWWWWWWWWWWW");
    showWindow({label.get()});
    // Starts at x 60, forty points into the label and well past a single narrow "i", and stops at
    // 260, inside its right edge at 280. Dark pixels found here after the change can therefore
    // only be left over from the longer text.
    auto inkRightOfFirstLetter = [&] {
        int dark = 0;
        for (int px = 60; px < 260; ++px)
            for (int py = 104; py < 120; ++py) {
                auto [sx, sy] = onScreen(ns::MakePoint(px, py));
                std::uint32_t p = client_->pixel(sx, sy);
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128) ++dark;
            }
        return dark;
    };
    // Without this check the later count of zero would also hold for a label that had drawn
    // nothing at all.
    ASSERT_GT(inkRightOfFirstLetter(), 50) << "the long text is on the screen";
    label->setStringValue("i");
    // Polls the screen for up to three seconds and asks for exactly zero, so even one leftover
    // dark pixel fails the test.
    ASSERT_TRUE(pumpUntil([&] { return inkRightOfFirstLetter() == 0; }, 3)) << inkRightOfFirstLetter();
}

TEST_F(DisplayTest, AClickHandledByTheApplicationsOwnRunIsOnTheScreen) {
    auto toggle = ns::make<ToggleView>(ns::MakeRect(0, 0, 40, 30));
    showWindow({toggle.get()});
    auto [x, y] = onScreen(ns::MakePoint(20, 15));
    ASSERT_EQ(client_->pixel(x, y), 0xFF0000u);
    // Should the click never arrive, a timer ends the run instead of the test hanging.
    auto guard = ns::Timer::timer(5, false, [&](ns::Timer*) { app_->stop(nullptr); });
    ns::RunLoop::mainRunLoop()->addTimer(guard.get(), ns::NSDefaultRunLoopMode);
    // The input is sent before the run starts and waits in the connection until the run reads it.
    client_->moveTo(x, y);
    client_->click();
    // Returns when the view's mouseUp stops the application, or after five seconds when the timer
    // does.
    app_->run();
    // The timer refers to this test's objects, so it must not stay live in the main run loop once
    // the test ends.
    guard->invalidate();
    // Tells the two ways out of the run apart: after the timer's stop no press has set the flag.
    ASSERT_TRUE(toggle->on) << "the click never reached the view";
    // Only the X server is waited for now: the application draws nothing more.
    bool green = false;
    // Waits up to a second, 100 times 10 milliseconds, by sleeping and not by pumping. Pumping
    // here would let a late redraw happen and hide that the run had ended without drawing.
    for (int tries = 0; tries < 100 && !green; ++tries) {
        green = client_->pixel(x, y) == 0x00FF00u;
        if (!green) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(green) << "the press drew nothing on the screen";
}

// Reads the CLIPBOARD selection as UTF-8 text, as another program would.
std::string readClipboard(const std::string& displayName) {
    // A connection of its own makes this a separate client of the server, which can wait on
    // another thread while the application is pumped.
    Display* d = XOpenDisplay(displayName.c_str());
    // Each failure returns a text in brackets and not an empty string, because the caller waits
    // for the result to become non-empty.
    if (!d) return "(no connection)";
    ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom property = XInternAtom(d, "QUIVERA_TEST", False);
    // Asks the selection's owner to store the text in `property` on this window and then send a
    // SelectionNotify. The window is not mapped; it serves as the address for the answer.
    XConvertSelection(d, clipboard, utf8, property, w, CurrentTime);
    XFlush(d);
    std::string text = "(no answer)";
    // Gives the owner about three seconds, 300 times 10 milliseconds. A blocking wait would hang
    // the thread, and with it the test, if no answer came.
    for (int tries = 0; tries < 300; ++tries) {
        XEvent event;
        if (XCheckTypedWindowEvent(d, w, SelectionNotify, &event)) {
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            // An owner that refuses answers with the property None. The length is counted in units
            // of 32 bits, so 1 << 20 reads up to 4 MiB in one go.
            if (event.xselection.property != None &&
                XGetWindowProperty(d, w, property, 0, 1 << 20, False, AnyPropertyType, &type, &format, &count, &after,
                                   &data) == Success && data) {
                // The count is in items of the returned format; for UTF-8 text these are 8 bits
                // wide, so it is the length in bytes.
                text.assign(reinterpret_cast<char*>(data), count);
                XFree(data);
            } else {
                text = "(refused)";
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(d);
    return text;
}

// Owns the CLIPBOARD selection with `text` and answers requests until `stop`.
void offerClipboard(const std::string& displayName, const std::string& text, std::atomic<bool>& ready,
                    std::atomic<bool>& stop) {
    Display* d = XOpenDisplay(displayName.c_str());
    // `ready` stays false here, so the caller's wait runs out and reports the failure.
    if (!d) return;
    ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom targets = XInternAtom(d, "TARGETS", False);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    // The server must have recorded the new owner before `ready` is set; otherwise the test could
    // still read the application's own earlier text.
    XSync(d, False);
    ready = true;
    while (!stop) {
        XEvent event;
        // A check that does not block, so that `stop` is looked at about every five milliseconds
        // even when no request comes.
        if (!XCheckTypedWindowEvent(d, w, SelectionRequest, &event)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XSelectionRequestEvent& request = event.xselectionrequest;
        // The answer repeats the requestor, selection, target and time of the request, which is
        // how the asking program matches it to its question.
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = request.property;
        // TARGETS asks which forms are on offer. Items of format 32 are handed to Xlib as longs,
        // which is what an array of Atom holds.
        if (request.target == targets) {
            Atom offered[] = {targets, utf8};
            XChangeProperty(d, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(offered), 2);
        } else if (request.target == utf8 || request.target == XA_STRING) {
            // The data goes onto the requestor's window before the notification is sent, as the
            // requestor reads it as soon as it is told.
            XChangeProperty(d, request.requestor, request.property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        } else {
            // Marks any other target as refused; the reply is still sent, so the requestor need
            // not wait for its timeout.
            reply.property = None;
        }
        XSendEvent(d, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(d);
    }
    // Closing the connection destroys the window and with it the ownership of the clipboard, so
    // the loop has to run until the other side has read.
    XCloseDisplay(d);
}

TEST_F(DisplayTest, WindowsAndScreensFollowTheDisplayAndTheClipboardIsShared) {
    std::vector<ns::Ref<ns::Screen>> screens = ns::Screen::screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]->frame(), ns::MakeRect(0, 0, 1280, 800));

    ns::Window* window = showWindow();
    ::Window xwindow = xWindow(window);
    // Asks the server and not the layer. The window's corner is translated to the root window
    // because the attributes give a position relative to the parent, which need not be the root.
    auto placeOnX = [&] {
        int x, y;
        ::Window child;
        XTranslateCoordinates(client_->display(), xwindow, DefaultRootWindow(client_->display()), 0, 0, &x, &y, &child);
        XWindowAttributes attributes;
        XGetWindowAttributes(client_->display(), xwindow, &attributes);
        return ns::MakeRect(x, y, attributes.width, attributes.height);
    };
    // X counts from the top and the layer from the bottom: the content's top edge at 600 lies 800
    // - 600 = 200 pixels down.
    EXPECT_EQ(placeOnX(), ns::MakeRect(100, 800 - 600, 400, 300)) << "content top left 600 points up the screen";
    window->setFrameOrigin(ns::MakePoint(200, 100));
    pumpFor(0.05);
    // The bottom edge is now at 100 and the content is 300 high, so its top is 800 - 100 - 300 =
    // 400 pixels down.
    EXPECT_EQ(placeOnX(), ns::MakeRect(200, 800 - 100 - 300, 400, 300));
    EXPECT_EQ(window->frame().origin, ns::MakePoint(200, 100)) << "the display's answer does not move it elsewhere";

    // The window manager's close button.
    XEvent close{};
    // Closing is a message and not an input event: a WM_PROTOCOLS client message whose first long
    // names WM_DELETE_WINDOW. With an event mask of 0 it goes to the client that created the
    // window.
    close.xclient.type = ClientMessage;
    close.xclient.window = xwindow;
    close.xclient.message_type = XInternAtom(client_->display(), "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(client_->display(), "WM_DELETE_WINDOW", False));
    XSendEvent(client_->display(), xwindow, False, 0, &close);
    XFlush(client_->display());
    ASSERT_TRUE(pumpUntil([&] { return !window->isVisible(); }));
    pumpFor(0.05);
    XWindowAttributes attributes;
    // The layer calling the window hidden is not enough; the server has to have unmapped it too.
    // The X window still exists, so its attributes can be read.
    XGetWindowAttributes(client_->display(), xwindow, &attributes);
    EXPECT_EQ(attributes.map_state, IsUnmapped);

    ns::Pasteboard* general = ns::Pasteboard::generalPasteboard();
    // The type has to be declared before text is set for it; declaring also begins new contents on
    // the pasteboard.
    general->declareTypes({ns::NSStringPboardType}, nullptr);
    general->setString("Grüße aus Quivera", ns::NSStringPboardType);
    std::string read;
    // The reader runs on its own thread because the application answers the request from its event
    // handling: asking from this thread would leave nobody to reply.
    std::thread reader([&] { read = readClipboard(server_.name()); });
    EXPECT_TRUE(pumpUntil([&] { return !read.empty(); })) << "the other client read no clipboard";
    reader.join();
    EXPECT_EQ(read, "Grüße aus Quivera");

    std::atomic<bool> ready = false, stop = false;
    // A thread copies its arguments, so the two flags are passed through std::ref; otherwise the
    // owner would set and watch copies.
    std::thread owner(offerClipboard, server_.name(), std::string("from elsewhere ✓"), std::ref(ready), std::ref(stop));
    bool offered = xvfb::waitFor([&] { return ready.load(); }, 10);
    if (!offered) {
        stop = true;
        // Joined before FAIL, which returns from the test: destroying a thread that is still
        // joinable ends the whole program.
        owner.join();
        FAIL() << "the other client took no hold of the clipboard on " << server_.name();
    }
    // Read while the other thread still serves requests; `stop` is set only afterwards, since no
    // one could answer once it has left its loop.
    ns::Ref<ns::String> pasted = general->stringForType(ns::NSStringPboardType);
    stop = true;
    owner.join();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->string(), "from elsewhere ✓");
}

// A panel that grows for a tall pane and shrinks at once for a short one
// (its smallest size going up and down with it), whose display reports each
// size after the program has moved on; then a resize by another client, as a
// window manager makes for the user.
TEST_F(DisplayTest, AWindowKeepsTheSizeTheProgramAskedForLastAndFollowsAResizeFromOutside) {
    ns::Window* window = showWindow();
    ::Window xwindow = xWindow(window);
    auto heightOnX = [&] {
        XWindowAttributes attributes;
        XGetWindowAttributes(client_->display(), xwindow, &attributes);
        return attributes.height;
    };
    // The program's own idea of the height, set against `heightOnX`, the server's. The two can
    // differ while a size report is on its way, so both are checked.
    auto contentHeight = [&] { return window->contentRectForFrameRect(window->frame()).size.height; };
    // Grows and shrinks keeping the top left, the smallest size following the content.
    auto fitContent = [&](float height) {
        ns::Rect frame = window->frameRectForContentRect(ns::MakeRect(0, 0, 400, height));
        // The minimum is a frame size, hence the conversion from the content's. It is set before
        // the new size: going from 500 to 250, a minimum left at 500 would forbid the shrink.
        window->setMinSize(frame.size);
        window->setContentSize(ns::MakeSize(400, height));
    };

    fitContent(500);
    ASSERT_TRUE(pumpUntil([&] { return heightOnX() == 500; })) << heightOnX();
    fitContent(250);
    EXPECT_TRUE(pumpUntil([&] { return heightOnX() == 250; }, 2))
        << "the display kept the taller size's limit: " << heightOnX();
    // Leaves time for reports of the earlier sizes to come in before the program's own height is
    // compared.
    pumpFor(0.2);
    EXPECT_EQ(contentHeight(), 250);

    // The display's report of the taller size waits in the queue while the
    // program asks for the shorter one.
    fitContent(450);
    // The final false leaves the event in the queue. The call lets the display's report arrive,
    // for up to 0.2 seconds, without taking an event out for handling.
    app_->nextEventMatchingMask(ns::AnyEventMask, ns::Clock::current().now() + 0.2, ns::NSDefaultRunLoopMode, false);
    fitContent(250);
    float tallest = 0;
    // The condition is never true, so this pumps for the full half second and takes a sample at
    // each check. A window that grew to 450 and shrank back would pass a check made only at the
    // end.
    pumpUntil([&] {
        tallest = std::max(tallest, contentHeight());
        return false;
    }, 0.5);
    EXPECT_EQ(tallest, 250) << "a late report of the earlier size grew the window again";
    EXPECT_EQ(heightOnX(), 250);

    // The height of 380 is above the minimum left by the last fitContent, 250, so no limit stands
    // in the way of the resize.
    XResizeWindow(client_->display(), xwindow, 400, 380);
    XFlush(client_->display());
    EXPECT_TRUE(pumpUntil([&] { return contentHeight() == 380; }, 5)) << contentHeight();
    EXPECT_EQ(heightOnX(), 380);
}

// The display window shows only the window's shape, made again when the
// shape changes and when the window's height does (the display counts its
// pixels from the top), and all of it once the shape goes.
TEST_F(DisplayTest, AShapedWindowShowsOnlyItsShapeAsTheShapeAndTheHeightChange) {
    using Box = std::array<int, 4>;
    ns::Window* window = showWindow();
    ::Window xwindow = xWindow(window);
    // Reads the visible area from the server as boxes of x, y, width and height. They are sorted
    // because their order carries no meaning for these checks.
    auto bounding = [&] {
        std::vector<Box> boxes;
        int count = 0, ordering = 0;
        XRectangle* rects = XShapeGetRectangles(client_->display(), xwindow, ShapeBounding, &count, &ordering);
        for (int i = 0; i < count; ++i) boxes.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
        if (rects) XFree(rects);
        std::sort(boxes.begin(), boxes.end());
        return boxes;
    };
    // Sorts the wanted boxes the same way and compares the full lists, so a box too many fails
    // just as a missing one does.
    auto showsOnly = [&](std::vector<Box> wanted) {
        std::sort(wanted.begin(), wanted.end());
        return pumpUntil([&] { return bounding() == wanted; }, 5);
    };
    // A window without a shape reports one box over its whole area.
    ASSERT_TRUE(showsOnly({{0, 0, 400, 300}}));

    // A band along the bottom and a square above it.
    ns::SetWindowShapeRects(window, {ns::MakeRect(0, 0, 400, 10), ns::MakeRect(100, 50, 20, 20)});
    EXPECT_TRUE(showsOnly({{0, 290, 400, 10}, {100, 230, 20, 20}})) << "shape set";
    ns::SetWindowShapeRects(window, {ns::MakeRect(0, 0, 400, 20)});
    EXPECT_TRUE(showsOnly({{0, 280, 400, 20}})) << "shape changed";
    ns::Rect frame = window->frameRectForContentRect(ns::MakeRect(0, 0, 400, 200));
    // Lowers the minimum first, so that it cannot hold the content above the 200 points asked for
    // next.
    window->setMinSize(frame.size);
    window->setContentSize(ns::MakeSize(400, 200));
    // The shape is the same in window points, but its top is now 200 - 20 = 180 where it was 280;
    // the old box would lie outside the window.
    EXPECT_TRUE(showsOnly({{0, 180, 400, 20}})) << "height changed";
    // An empty list takes the shape away, which shows the whole window; it does not mean an empty
    // shape that shows nothing.
    ns::SetWindowShapeRects(window, {});
    EXPECT_TRUE(showsOnly({{0, 0, 400, 200}})) << "shape gone";
}

TEST_F(DisplayTest, TheMenuBarShowsTheMainMenuAndItsItemsAndKeyEquivalentsWork) {
    auto target = ns::make<MenuTarget>();
    auto bar = ns::Menu::menuWithTitle("Main");
    auto file = ns::Menu::menuWithTitle("File");
    bar->setSubmenuForItem(file.get(), bar->addItemWithTitle("File", {}, ""));
    // Each tuple holds a title, a key equivalent and a tag. Open has no key and can be chosen by
    // mouse alone; both items send the same action, so the tag tells them apart.
    for (auto [title, key, tag] : {std::tuple{"Open", "", 1L}, std::tuple{"Close", "w", 2L}}) {
        ns::MenuItem* item = file->addItemWithTitle(title, "doThing:", key);
        item->setTarget(target.get());
        item->setTag(tag);
    }
    app_->setMainMenu(bar.get());
    showWindow();

    // x 600 lies far to the right of the one title, so this looks at the bar itself and not at its
    // text.
    EXPECT_NE(client_->pixel(600, 11), 0u) << "the bar across the top of the screen";
    // The bar takes its height off the top; as the origin is at the bottom left, only the height
    // of the visible frame changes.
    EXPECT_EQ(ns::Screen::screens()[0]->visibleFrame(), ns::MakeRect(0, 0, 1280, 800 - ns::MenuBarView::height))
        << "windows keep out of the bar";

    client_->tapWith("Control_L", "w");
    ASSERT_TRUE(pumpUntil([&] { return !target->tags.empty(); }));
    EXPECT_EQ(target->tags, std::vector<long>{2}) << "Control-W is the Close item's Command-W";

    // A click on the title opens the menu; a second click, once it shows, chooses its first item.
    std::atomic<bool> clicked = false;
    // A second client on its own thread plays the user, because this thread is busy pumping while
    // the menu is open.
    std::thread user([&] {
        xvfb::Client hand(server_.name());
        // Below the bar come 4 points of margin and then half of a row 20 points high, which is
        // the middle of the first item.
        int openItemY = static_cast<int>(ns::MenuBarView::height) + 4 + 10;
        // White at the row means that the menu is showing. The wait ends after about three seconds
        // in any case, and the click is then sent regardless, so the thread cannot hang.
        for (int tries = 0; tries < 300 && hand.pixel(40, openItemY) != 0xFFFFFFu; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        hand.moveTo(40, openItemY);
        hand.click();

        clicked = true;
    });
    client_->moveTo(25, 11);
    client_->click();
    // Two tags, since Control-W has already left one.
    bool chosen = pumpUntil([&] { return target->tags.size() == 2; });
    // Joined before the assertion, which may return from the test while the thread would still be
    // joinable.
    user.join();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(target->tags.back(), 1) << "the Open item";
    EXPECT_TRUE(clicked);
}

// Fills itself red, shows the I-beam over its left half and offers a context menu.
class MenuSwatch : public SwatchView {
    NS_OBJECT(MenuSwatch, SwatchView)
    static void describeClass(ns::ClassBuilder<MenuSwatch>&) {}
    using SwatchView::SwatchView;

public:
    // Half of the 400-point view gives a rectangle from x 0 to 200; the rest of the view keeps the
    // arrow.
    void resetCursorRects() override {
        addCursorRect(ns::MakeRect(0, 0, bounds().size.width / 2, bounds().size.height),
                      ns::Cursor::IBeamCursor());
    }
};
NS_DEFINE_CLASS(MenuSwatch)

TEST_F(DisplayTest, ARightClickShowsTheContextMenuWhoseItemIsChosenByMouse) {
    auto target = ns::make<MenuTarget>();
    auto menu = ns::Menu::menuWithTitle("Context");
    for (auto [title, tag] : {std::pair{"Cut", 1L}, std::pair{"Copy", 2L}, std::pair{"Paste", 3L}}) {
        ns::MenuItem* item = menu->addItemWithTitle(title, "doThing:", "");
        item->setTarget(target.get());
        item->setTag(tag);
    }
    auto swatch = ns::make<MenuSwatch>(ns::MakeRect(0, 0, 400, 300));
    swatch->setMenu(menu.get());
    showWindow({swatch.get()});

    // The menu opens with its top left at the pointer; its second row is 4 + 20 + 10 points down.
    auto [x, y] = onScreen(ns::MakePoint(100, 200));
    // Screen pixels count downwards, so the 34 points are added: 4 of margin, 20 for the first row
    // and 10 to the middle of the second.
    int copyY = y + 4 + 20 + 10;
    std::atomic<bool> shown = false;
    // `x` comes from a structured binding, which a lambda could not capture directly before C++20,
    // so it is copied under the same name.
    std::thread user([&, x = x, copyY = copyY] {
        xvfb::Client hand(server_.name());
        for (int tries = 0; tries < 300 && hand.pixel(x + 60, copyY) != 0xFFFFFFu; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop also ends when its tries run out, so the pixel is read once more to tell a
        // visible menu from a timeout.
        shown = hand.pixel(x + 60, copyY) == 0xFFFFFFu;
        hand.moveTo(x + 40, copyY);
        hand.click();
    });
    client_->moveTo(x, y);
    client_->click(3);
    bool chosen = pumpUntil([&] { return !target->tags.empty(); });
    // `shown` is examined after the join, when the other thread has finished with it.
    user.join();
    EXPECT_TRUE(shown) << "the menu's white rows over the red window";
    ASSERT_TRUE(chosen);
    EXPECT_EQ(target->tags, std::vector<long>{2}) << "the Copy item";
    // No menu may remain tracked once an item has been chosen.
    EXPECT_EQ(ns::TrackedMenuWindow(), nullptr);
    // The red view beneath needs time to be shown again where the menu's window was.
    pumpFor(0.1);
    EXPECT_EQ(client_->pixel(x + 60, copyY), 0xFF0000u) << "the menu is gone from the screen";
}

// The cursor's image on the X screen, as another program sees it.
std::vector<unsigned long> cursorImage(Display* display) {
    // XFixes returns the image in memory that the caller frees, so the pixels are copied out
    // first.
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return {};
    std::vector<unsigned long> pixels(image->pixels, image->pixels + image->width * image->height);
    // The size is part of the result, so two cursors with equal pixels but another width and
    // height still compare as different. It also keeps a successful result from being empty.
    pixels.push_back(image->width);
    pixels.push_back(image->height);
    XFree(image);
    return pixels;
}

TEST_F(DisplayTest, TheCursorChangesOverACursorRectangle) {
    int eventBase, errorBase;
    // The two bases are required outputs of the query; the test needs just its yes or no.
    if (!XFixesQueryExtension(client_->display(), &eventBase, &errorBase))
        GTEST_SKIP() << "no XFIXES to read cursors";
    auto swatch = ns::make<MenuSwatch>(ns::MakeRect(0, 0, 400, 300));
    showWindow({swatch.get()});
    // Moves the pointer to `point` and waits for the layer to choose `expected`
    // and for the X screen's cursor to differ from `before`.
    auto cursorAfterMove = [&](ns::Point point, const char* expected,
                               const std::vector<unsigned long>& before) {
        auto [x, y] = onScreen(point);
        client_->moveTo(x, y);
        // The layer's choice comes first and the server's picture may follow later, so the name is
        // awaited here and the image in the loop below.
        EXPECT_TRUE(pumpUntil([&] { return ns::Cursor::currentCursor()->standardName() == expected; }, 2))
            << expected;
        std::vector<unsigned long> now;
        // Fifty rounds of at least 0.02 seconds, about a second. If the image stays as it was, it
        // is returned unchanged and the caller's comparison reports it.
        for (int tries = 0; tries < 50; ++tries) {
            pumpFor(0.02);
            client_->sync();
            now = cursorImage(client_->display());
            if (now != before) break;
        }
        return now;
    };
    // With nothing to differ from, the first image that can be read is taken. The points 300 and
    // 350 lie outside the rectangle that ends at x 200, and 100 lies inside it.
    std::vector<unsigned long> outside = cursorAfterMove(ns::MakePoint(300, 150), "arrow", {});
    ASSERT_FALSE(outside.empty());
    std::vector<unsigned long> beam = cursorAfterMove(ns::MakePoint(100, 150), "ibeam", outside);
    EXPECT_NE(beam, outside) << "the display shows another cursor over the rectangle";
    std::vector<unsigned long> back = cursorAfterMove(ns::MakePoint(350, 150), "arrow", beam);
    EXPECT_NE(back, beam) << "and another again outside it";
}

// Twelve rows of their numbers.
class RowNumbers : public ns::Object {
    NS_OBJECT(RowNumbers, ns::Object)
    static void describeClass(ns::ClassBuilder<RowNumbers>& b) {
        // The table finds its data source's methods by these selector names, so a misspelt one
        // would not fail to compile.
        b.method("numberOfRowsInTableView:", &RowNumbers::count)
            .method("tableView:objectValueForTableColumn:row:", &RowNumbers::value);
    }

public:
    int count(ns::TableView*) { return 12; }
    // The column is ignored, so both columns show the same boxed row number.
    ns::Ref<ns::Object> value(ns::TableView*, ns::TableColumn*, int row) { return ns::toObject(row); }
};
NS_DEFINE_CLASS(RowNumbers)

TEST_F(DisplayTest, DraggingAColumnEdgeResizesTheColumnOnTheScreen) {
    auto rows = ns::make<RowNumbers>();
    auto table = ns::make<ns::TableView>(ns::MakeRect(0, 0, 400, 200));
    table->setDataSource(rows.get());
    for (const char* identifier : {"a", "b"}) {
        auto column = ns::TableColumn::withIdentifier(ns::String::with(identifier));
        // Two columns of 100 points put the edge to be dragged at x 100 and the last edge at 200.
        column->setWidth(100);
        table->addTableColumn(column.get());
    }
    table->setGridStyleMask(ns::TableViewSolidVerticalGridLineMask);
    table->setGridColor(ns::Color::colorWithCalibratedRed(0, 0, 1, 1));
    // Without spacing between the cells the grid lines stand exactly at the sums of the column
    // widths. Blue is used for nothing else here, so a blue pixel is a grid line.
    table->setIntercellSpacing({0, 0});
    ns::TableHeaderView* header = table->headerView();
    // No scroll view places the header here, so it is put by hand above the table, whose top is at
    // 200.
    header->setFrameOrigin(ns::MakePoint(0, 250));
    showWindow({table.get(), header});
    // Looks half a point left of the edge, for 100 at 99.5, since the line is drawn in the last
    // pixel of its column.
    auto blueAt = [&](float x) {
        auto [sx, sy] = onScreen(ns::MakePoint(x - 0.5f, 100));
        return client_->pixel(sx, sy) == 0x0000FFu;
    };
    EXPECT_TRUE(blueAt(100)) << "the first column's grid line";

    // A point on the edge between the two headers, first converted to window points (the null
    // view) and then to the screen.
    auto [fromX, fromY] = onScreen(header->convertPointToView({100, 8}, nullptr));
    client_->moveTo(fromX, fromY);
    client_->press(1);
    // Ten moves of 6 pixels make 60 in all, which takes the column from 100 to 160; the
    // intermediate steps give the header a real drag to follow.
    for (int step = 1; step <= 10; ++step)
        client_->moveTo(fromX + 6 * step, fromY);
    client_->release(1);
    ASSERT_TRUE(pumpUntil([&] {
        return !receivedOfType(ns::EventType::LeftMouseDown).empty() &&
               table->tableColumns()[0]->width() == 160;
    })) << table->tableColumns()[0]->width();
    pumpFor(0.05);
    EXPECT_TRUE(blueAt(160)) << "the line moved with the edge";
    // The second column's edge has moved on to 260, so the old place of the line has to be free of
    // blue.
    EXPECT_FALSE(blueAt(100));
}

} // namespace

namespace {

// Notes where each context menu was asked for.
class AskedSwatch : public MenuSwatch {
    NS_OBJECT(AskedSwatch, MenuSwatch)
    static void describeClass(ns::ClassBuilder<AskedSwatch>&) {}
    using MenuSwatch::MenuSwatch;

public:
    // Notes the point in window coordinates and then leaves the choice of menu to the base class,
    // so the menu appears as it does without the note.
    ns::Object* menuForEvent(ns::Event* event) override {
        asked.push_back(event->locationInWindow());
        return MenuSwatch::menuForEvent(event);
    }
    std::vector<ns::Point> asked;
};
NS_DEFINE_CLASS(AskedSwatch)

} // namespace

// A right press made at once after choosing an item happens over the menu's
// window, which is gone by the time the press is handled.
TEST_F(DisplayTest, ARightPressJustAfterAChoiceOpensTheNextMenuWhereItHappened) {
    auto target = ns::make<MenuTarget>();
    auto menu = ns::Menu::menuWithTitle("Context");
    for (auto [title, tag] : {std::pair{"Cut", 1L}, std::pair{"Copy", 2L}, std::pair{"Paste", 3L}}) {
        ns::MenuItem* item = menu->addItemWithTitle(title, "doThing:", "");
        item->setTarget(target.get());
        item->setTag(tag);
    }
    auto swatch = ns::make<AskedSwatch>(ns::MakeRect(0, 0, 400, 300));
    swatch->setMenu(menu.get());
    showWindow({swatch.get()});
    auto [x, y] = onScreen(ns::MakePoint(100, 200));
    int copyY = y + 4 + 20 + 10;
    std::thread user([&, x = x, copyY = copyY] {
        xvfb::Client hand(server_.name());
        for (int tries = 0; tries < 300 && hand.pixel(x + 60, copyY) != 0xFFFFFFu; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        hand.moveTo(x + 40, copyY);
        hand.click();
        // Sent with no wait after the choice and without moving, so the pointer is still where the
        // Copy item was.
        hand.click(3);
        // The second menu shows at the pointer; Escape closes it.
        for (int tries = 0; tries < 300 && hand.pixel(x + 100, copyY + 34) != 0xFFFFFFu; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Closes the second menu without choosing, so the tags keep the one entry from the first.
        // The pixel awaited before it is 34 below the new menu's top, in its second row.
        hand.tap("Escape");
    });
    client_->moveTo(x, y);
    client_->click(3);
    // Waits for the view to be asked twice, once for each right press; a press lost with the old
    // menu's window would leave the count at one.
    EXPECT_TRUE(pumpUntil([&] { return swatch->asked.size() == 2; }))
        << "the view was asked for " << swatch->asked.size() << " menus";
    user.join();
    EXPECT_EQ(target->tags, std::vector<long>{2}) << "the Copy item";
    // The second press was 40 to the right of the first and 34 lower on the screen. Window points
    // count upwards, so it lies at (100 + 40, 200 - 34) = (140, 166).
    EXPECT_EQ(swatch->asked, (std::vector<ns::Point>{ns::MakePoint(100, 200), ns::MakePoint(140, 166)}));
}
