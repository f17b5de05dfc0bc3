#pragma once
// Headless driving of the application for tests of anything with windows:
// a manual clock, events posted at window points and dispatched until the
// application is idle, and a scripted user who answers modal sessions and
// sheets. A modal session that waits on an empty queue with no answer left
// fails the test with a message and is aborted instead of hanging.
#include "appkit/Application.h"
#include "appkit/DragSession.h"
#include "appkit/OpenPanel.h"
#include "appkit/Window.h"
#include "foundation/time/Clock.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AppHarness {
public:
    AppHarness();
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    ns::Application* app() const { return ns::Application::sharedApplication(); }
    ns::ManualClock& clock() { return *clock_; }

    // A titled, closable, resizable window shown in front and made key.
    ns::Ref<ns::Window> showWindow(ns::Rect contentRect,
                                   unsigned styleMask = ns::TitledWindowMask | ns::ClosableWindowMask |
                                                        ns::ResizableWindowMask);

    // Posting (points in the window's base coordinates); nothing is handled until run.
    void postMouse(ns::EventType type, ns::Window* window, ns::Point point, unsigned modifiers = 0, int clicks = 1);
    void postKey(ns::Window* window, char32_t character, unsigned modifiers = 0);
    void postText(ns::Window* window, const std::string& asciiText);

    // A press and release at `point`, then run until idle.
    void click(ns::Window* window, ns::Point point, unsigned modifiers = 0, int clicks = 1);
    // A press at `from`, drags through the steps to `to`, a release there.
    void drag(ns::Window* window, ns::Point from, ns::Point to, int steps = 4);
    void typeKey(ns::Window* window, char32_t character, unsigned modifiers = 0);
    void typeText(ns::Window* window, const std::string& asciiText);

    // Dispatches the queued events and the run loop's due work until nothing is left.
    void runUntilIdle();

    // The scripted user: each time the application would wait on an empty
    // queue (a modal session, a sheet's run), the next answer is called with
    // the modal window (nil outside modal sessions), in order.
    using Answer = std::function<void(ns::Window* modalWindow)>;
    void thenUser(Answer answer) { answers_.push_back(std::move(answer)); }
    // Shorthands: end the modal session with stopModalWithCode / abortModal.
    void thenStopModal(int code = ns::RunStoppedResponse);
    void thenAbortModal();
    // The user clicks the button titled `title` in the modal window (or in `window`).
    void thenUserPresses(const std::string& title);
    void pressButton(ns::Window* window, const std::string& title);
    // The text of the field of `window`'s content view that starts with
    // `prefix` (the last such, in the view's order), or empty: an alert's message.
    static std::string fieldTextStartingWith(ns::Window* window, std::string_view prefix);
    // The user of a save panel types a name, of an open panel selects names
    // (or full paths), and presses OK; or presses Cancel.
    void thenUserSaves(const std::string& name);
    void thenUserChooses(std::vector<std::string> names);
    void thenUserCancels();
    static void userSaves(ns::SavePanel* panel, const std::string& name);
    static void userChooses(ns::OpenPanel* panel, const std::vector<std::string>& names);
    // The user of a menu being tracked (a context menu, a pop-up button's)
    // types keys into it (arrows, Return, Escape) or clicks its item titled `title`.
    void thenUserTypesInMenu(std::vector<char32_t> keys);
    void thenUserChoosesMenuItem(const std::string& title);
    // The menu window being tracked now, or nil.
    static ns::Window* menuWindow();
    std::size_t answersLeft() const { return answers_.size(); }

    // The user's part in the drags the program starts (dragImage:...): the
    // script moves the pointer over windows and drops, then the drag ends.
    void duringDrags(ns::DragSession::Driver script) { ns::DragSession::setDriver(std::move(script)); }
    // The pointer rests during a drag: the clock advances and the periodic updates run.
    void restDuringDrag(ns::DragSession* session, ns::TimeInterval seconds) {
        clock_->advance(seconds);
        session->rest(seconds);
    }

    // A control's state read by key-value coding, as text ("" for nil).
    static std::string valueOf(ns::Object* object, const std::string& key);

private:
    bool answerEmptyQueue();

    std::shared_ptr<ns::ManualClock> clock_;
    std::shared_ptr<ns::Clock> previousClock_;
    std::deque<Answer> answers_;
};
