/*
 * Turns a test's calls into queued events and runs the application on them without a real user or
 * real time. The post methods only append to the event queue; runUntilIdle then dispatches it, and
 * click, drag and the type methods do both. When the application would wait on an empty queue, the
 * handler set by the constructor takes the next scripted answer, which posts more events or ends
 * the modal session. Answers must therefore be queued before the call that blocks.
 */
#include "support/AppHarness.h"

#include "appkit/Button.h"
#include "appkit/TextField.h"
#include "appkit/display/MenuWindow.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runtime/Format.h"

#include <gtest/gtest.h>

// setCurrent hands back the clock it replaces, kept for the destructor. The handler captures
// `this`, so it must not outlive the harness.
AppHarness::AppHarness()
    : clock_(std::make_shared<ns::ManualClock>(1000)), previousClock_(ns::Clock::setCurrent(clock_)) {
    app()->setEmptyQueueHandler([this] { return answerEmptyQueue(); });
}

// Undoes what may still point into this harness or the test: a drag script, the handler holding
// `this`, the manual clock.
AppHarness::~AppHarness() {
    ns::DragSession::setDriver(nullptr);
    if (ns::Application* application = ns::Application::existing()) application->setEmptyQueueHandler(nullptr);
    ns::Clock::setCurrent(previousClock_);
}

bool AppHarness::answerEmptyQueue() {
    ns::Window* modal = app()->modalWindow();
    if (answers_.empty()) {
        ADD_FAILURE() << (modal ? ns::format("the modal session of %@ waits on an empty event queue and the scripted "
                                             "user has no answer left",
                                             modal->description())
                                : std::string("the application waits on an empty event queue and the scripted user "
                                              "has no answer left"));
        // End the wait so the test goes on to report instead of hanging.
        if (modal) app()->abortModal();
        else app()->stop(nullptr);
        return true;
    }
    // The answer leaves the queue before it runs, because it may itself queue answers or start a
    // nested modal session that comes back here for the next one.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(modal);
    return true;
}

ns::Ref<ns::Window> AppHarness::showWindow(ns::Rect contentRect, unsigned styleMask) {
    auto window = ns::Window::withContentRect(contentRect, styleMask);
    window->makeKeyAndOrderFront(nullptr);
    return window;
}

// The false appends the event rather than putting it at the front, so events are handled in the
// order posted.
void AppHarness::postMouse(ns::EventType type, ns::Window* window, ns::Point point, unsigned modifiers, int clicks) {
    app()->postEvent(ns::Event::mouseEvent(type, point, modifiers, window, clicks).get(), false);
}

void AppHarness::postKey(ns::Window* window, char32_t character, unsigned modifiers) {
    app()->postEvent(ns::Event::keyEvent(character, modifiers, window).get(), false);
    app()->postEvent(ns::Event::keyEvent(character, modifiers, window, ns::EventType::KeyUp).get(), false);
}

void AppHarness::postText(ns::Window* window, const std::string& asciiText) {
    // One key per byte, hence ASCII only. The cast keeps a byte such as 0xE9 from being
    // sign-extended to 0xFFFFFFE9 where char is signed.
    for (char c : asciiText) postKey(window, static_cast<unsigned char>(c));
}

// `clicks` is the count both events carry, not a repetition: 2 posts a single press and release
// marked as a double click.
void AppHarness::click(ns::Window* window, ns::Point point, unsigned modifiers, int clicks) {
    postMouse(ns::EventType::LeftMouseDown, window, point, modifiers, clicks);
    postMouse(ns::EventType::LeftMouseUp, window, point, modifiers, clicks);
    runUntilIdle();
}

void AppHarness::drag(ns::Window* window, ns::Point from, ns::Point to, int steps) {
    postMouse(ns::EventType::LeftMouseDown, window, from);
    // With 4 steps from x 0 to 100 the drags land at 25, 50, 75 and 100, so the last is already at
    // `to`. Zero steps post no drag and divide nothing.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        postMouse(ns::EventType::LeftMouseDragged, window,
                  {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    postMouse(ns::EventType::LeftMouseUp, window, to);
    runUntilIdle();
}

void AppHarness::typeKey(ns::Window* window, char32_t character, unsigned modifiers) {
    postKey(window, character, modifiers);
    runUntilIdle();
}

void AppHarness::typeText(ns::Window* window, const std::string& asciiText) {
    postText(window, asciiText);
    runUntilIdle();
}

void AppHarness::runUntilIdle() {
    ns::RunLoop* loop = ns::RunLoop::mainRunLoop();
    for (;;) {
        // Due work goes first in each round, since it may post events, and a handled event may in
        // turn schedule work.
        loop->runUntilIdle();
        // The manual clock's present time is the deadline, so the call does not wait for later
        // events. Timers due later stay pending until the test advances the clock.
        ns::Ref<ns::Event> event =
            app()->nextEventMatchingMask(ns::AnyEventMask, clock_->now(), ns::NSDefaultRunLoopMode, true);
        if (!event) break;
        app()->handleEvent(event.get());
    }
}

void AppHarness::thenStopModal(int code) {
    thenUser([this, code](ns::Window*) { app()->stopModalWithCode(code); });
}

void AppHarness::thenAbortModal() {
    thenUser([this](ns::Window*) { app()->abortModal(); });
}

std::string AppHarness::valueOf(ns::Object* object, const std::string& key) {
    if (!object) return {};
    ns::Ref<ns::Object> value = object->valueForKey(key);
    if (!value) return {};
    if (const std::string* text = value->textIfString()) return *text;
    return value->description();
}

namespace {

// Searches depth first, a view before its subviews, so the first of several equal titles wins. The
// title must match exactly.
ns::Button* buttonTitled(ns::View* view, const std::string& title) {
    if (!view) return nullptr;
    if (auto* button = ns::dynamicCast<ns::Button>(view); button && button->title() == title) return button;
    for (const ns::Ref<ns::View>& sub : view->subviews())
        if (ns::Button* found = buttonTitled(sub.get(), title)) return found;
    return nullptr;
}

} // namespace

// Only posts the click: inside an answer the modal loop handles it after the answer returns,
// elsewhere the caller must run the loop.
void AppHarness::pressButton(ns::Window* window, const std::string& title) {
    ns::Button* button = window ? buttonTitled(window->contentView(), title) : nullptr;
    if (!button) {
        ADD_FAILURE() << "no button titled \"" << title << "\" to press";
        return;
    }
    // Converting to a nil view gives window base coordinates, which postMouse expects. A frame at
    // (20, 10) sized 80 x 24 is pressed at (60, 22).
    ns::Rect frame = button->convertRectToView(button->bounds(), nullptr);
    ns::Point middle{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    postMouse(ns::EventType::LeftMouseDown, window, middle);
    postMouse(ns::EventType::LeftMouseUp, window, middle);
}

std::string AppHarness::fieldTextStartingWith(ns::Window* window, std::string_view prefix) {
    std::string text;
    if (!window) return text;
    // Looks at direct subviews only, unlike buttonTitled.
    for (const auto& view : window->contentView()->subviews())
        if (auto* field = ns::dynamicCast<ns::TextField>(view.get()); field && field->stringValue().starts_with(prefix))
            text = field->stringValue();
    return text;
}

void AppHarness::thenUserPresses(const std::string& title) {
    thenUser([this, title](ns::Window* modal) { pressButton(modal, title); });
}

void AppHarness::userSaves(ns::SavePanel* panel, const std::string& name) {
    panel->setNameFieldStringValue(name);
    panel->ok(nullptr);
}

void AppHarness::userChooses(ns::OpenPanel* panel, const std::vector<std::string>& names) {
    panel->selectFilenames(names);
    panel->ok(nullptr);
}

void AppHarness::thenUserSaves(const std::string& name) {
    // The name is captured by value because the answer runs after this call has returned. On a
    // wrong window the session stays open, and its next empty queue takes the following answer.
    thenUser([name](ns::Window* modal) {
        auto* panel = ns::dynamicCast<ns::SavePanel>(modal);
        if (!panel) return ADD_FAILURE() << "the modal window is no save panel";
        userSaves(panel, name);
    });
}

void AppHarness::thenUserChooses(std::vector<std::string> names) {
    thenUser([names](ns::Window* modal) {
        auto* panel = ns::dynamicCast<ns::OpenPanel>(modal);
        if (!panel) return ADD_FAILURE() << "the modal window is no open panel";
        userChooses(panel, names);
    });
}

void AppHarness::thenUserCancels() {
    thenUser([](ns::Window* modal) {
        // As in AppKit, an open panel is also a save panel, so one cast serves both.
        if (auto* panel = ns::dynamicCast<ns::SavePanel>(modal)) panel->cancel(nullptr);
        else ADD_FAILURE() << "the modal window is no file panel";
    });
}

ns::Window* AppHarness::menuWindow() {
    return ns::TrackedMenuWindow();
}

void AppHarness::thenUserTypesInMenu(std::vector<char32_t> keys) {
    thenUser([this, keys](ns::Window*) {
        // Looked up when the answer runs, as the menu need not be open when the script is written.
        ns::Window* menu = menuWindow();
        if (!menu) return ADD_FAILURE() << "no menu is open to type in";
        for (char32_t key : keys)
            postKey(menu, key);
    });
}

void AppHarness::thenUserChoosesMenuItem(const std::string& title) {
    thenUser([this, title](ns::Window*) {
        ns::Point point;
        if (!ns::TrackedMenuItemPoint(title, &point))
            return ADD_FAILURE() << "no open menu shows an item titled \"" << title << "\"";
        ns::Window* menu = menuWindow();
        postMouse(ns::EventType::MouseMoved, menu, point);
        postMouse(ns::EventType::LeftMouseDown, menu, point);
        postMouse(ns::EventType::LeftMouseUp, menu, point);
    });
}
