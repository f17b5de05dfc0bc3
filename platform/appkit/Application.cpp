/*
 * Drives the program's event loop and keeps what the loop depends on: the event queue, the windows
 * and their front-to-back order, the key and main windows, and the stacks of modal sessions and
 * sheets. An event goes from `waitForEvent` through `handleEvent` to `sendEvent`, which tries
 * readdressing and key equivalents before passing it to a window. Display happens from the run
 * loop's observer call just before a wait, so event handling has to leave drawing to that pass.
 * `run`, the modal loops and `nextEventMatchingMask` share the one wait, and a loop is stopped by
 * setting its flag and posting a wake event. Actions without a target search a chain built from
 * the key window, the main window and the application. The single instance lives in a file-local
 * holder that also carries the beep state.
 */
#include "appkit/Application.h"

#include "appkit/Button.h"
#include "appkit/ColorPanel.h"
#include "appkit/DocumentController.h"
#include "appkit/FontManager.h"
#include "appkit/PublishedViews.h"
#include "appkit/SelectorCall.h"
#include "appkit/Text.h"
#include "appkit/Window.h"
#include "appkit/WindowsMenu.h"
#include "appkit/WindowController.h"
#include "appkit/display/DisplayBackend.h"
#include "appkit/display/DisplayEvents.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"

#include <algorithm>
#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(Application, "NSApplication")

NS_DEFINE_STRINGS(NSApplicationWillFinishLaunchingNotification, NSApplicationDidFinishLaunchingNotification,
                  NSApplicationWillTerminateNotification, NSApplicationDidBecomeActiveNotification,
                  NSApplicationDidResignActiveNotification, NSApplicationWillUpdateNotification,
                  NSApplicationDidUpdateNotification);

double AppKitVersionNumber = AppKitVersionNumberDefault;

namespace {

// The strong reference here keeps the application alive between calls: the accessors below hand
// out plain pointers that own nothing.
struct Shared {
    // At exit the application goes first, and no longer answers `existing`
    // while it is destroyed: the windows it takes with it ask for it.
    ~Shared() { Ref<Application> last = std::move(application); }

    Ref<Application> application;
    int beeps = 0;
    std::function<void()> beepSound;
};

// Built on first use, so code that runs while the library loads can reach it whatever the order of
// static initialisation.
Shared& shared() {
    static Shared s;
    return s;
}

// Mouse events that happened at a point of their window, as opposed to the
// pointer entering or leaving it.
bool isPointedMouseEvent(const Event& event) {
    return event.isMouseEvent() && event.type() != EventType::MouseEntered && event.type() != EventType::MouseExited;
}

// A tracking loop waits only for its own events (or drops the others), but
// windows uncovered meanwhile, by the tip window that follows the pointer or
// by a menu, must be repainted before it ends: their exposures are applied
// as they arrive, and the wait's display pass paints them.
void applyExposuresDuringTracking(EventQueue& queue) {
    for (const Ref<Event>& exposure : queue.takeAll([](const Event& event) {
             return event.type() == EventType::AppKitDefined &&
                    event.subtype() == static_cast<short>(DisplayEventSubtype::WindowExposed);
         }))
        ApplyDisplayEvent(exposure.get());
}

// Initialising this constant is what registers the reset; its value is not read, hence
// `maybe_unused`.
[[maybe_unused]] const bool applicationResetRegistered = [] {
    addProcessReset([] {
        // Moved out before the rest is reset, so `existing()` answers null by the time the
        // application is released at the end of this function.
        Ref<Application> app = std::move(shared().application);
        shared() = Shared{};
        AppKitVersionNumber = AppKitVersionNumberDefault;
        // Needed when someone else still holds a reference: the destructor has then not run, and
        // the main run loop would go on reading the queue of a discarded application.
        if (app && RunLoop::mainRunLoop()->inputSource() == &app->eventQueue())
            RunLoop::mainRunLoop()->setInputSource(nullptr);
    });
    return true;
}();

} // namespace

// The count goes up whether or not a sound is set, so `BeepCount` also works where nothing is
// audible.
void Beep() {
    ++shared().beeps;
    if (shared().beepSound) shared().beepSound();
}

int BeepCount() { return shared().beeps; }

void SetBeepSound(std::function<void()> sound) { shared().beepSound = std::move(sound); }

// Passes on the class that received the message, so asking a subclass first makes an instance of
// that subclass.
Application* Application::Meta::sharedApplication() { return Application::sharedApplicationOfClass(this); }

void Application::describeClass(ClassBuilder<Application>& b) {
    // `endSheet` is overloaded, so each of its selectors needs a cast that picks one overload. The
    // operations written out with `.method` spell their full selectors, with a colon for each
    // argument.
    NS_METHODS(b, Meta::sharedApplication, finishLaunching, isRunning, run, stop, terminate,
               replyToApplicationShouldTerminate, isActive, activateIgnoringOtherApps, deactivate, hide, unhide,
               isHidden, currentEvent, windows, orderedWindows, windowWithWindowNumber, keyWindow,
               mainWindow, modalWindow, updateWindows, runModalForWindow, stopModal, stopModalWithCode, abortModal,
               orderFrontColorPanel, orderFrontFontPanel, windowsMenu, setWindowsMenu)
        .method("discardEventsMatchingMask:beforeEvent:", &Application::discardEventsMatchingMask)
        .method("postEvent:atStart:", &Application::postEvent)
        .method("sendAction:to:from:", &Application::sendAction)
        .method("targetForAction:", &Application::targetForActionOnly)
        .method("targetForAction:to:from:", &Application::targetForAction)
        .method("tryToPerform:with:", &Application::tryToPerform)
        .method("endSheet:returnCode:", static_cast<void (Application::*)(Window*, int)>(&Application::endSheet))
        .method("endSheet:", static_cast<void (Application::*)(Window*)>(&Application::endSheet))
        .method("beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:", &Application::beginSheet)
        NS_PROPERTIES((delegate, setDelegate), (mainMenu, setMainMenu));
}

// The queue must exist before it becomes the run loop's input source. Registering as an observer
// is what gets `runLoopWillWait` called, and with it the windows displayed. The display backend is
// attached last, when queue and loop are connected.
Application::Application() : queue_(std::make_unique<EventQueue>()) {
    RunLoop::mainRunLoop()->setInputSource(queue_.get());
    RunLoop::mainRunLoop()->addObserver(this);
    DisplayBackend::current().attach(*this);
}

Application::~Application() {
    RunLoop::mainRunLoop()->removeObserver(this);
    // The input source is cleared only if it is still this queue, so a source installed by someone
    // else stays in place.
    if (RunLoop::mainRunLoop()->inputSource() == queue_.get()) RunLoop::mainRunLoop()->setInputSource(nullptr);
}

Application* Application::sharedApplication() { return sharedApplicationOfClass(classObject()); }

// The class counts only when the instance is made: later calls return the existing application,
// whatever class they name. A null class, or one that does not descend from this class, raises
// while there is no application yet.
Application* Application::sharedApplicationOfClass(Class* cls) {
    if (!shared().application) {
        Ref<Application> app;
        if (cls && cls->isSubclassOfClass(classObject())) app = dynamicCast<Application>(cls->createInstance());
        if (!app) raise(NSInvalidArgumentException, "Application: %@ cannot make the application", cls ? cls->name() : "nil");
        shared().application = app;
    }
    return shared().application.get();
}

// Unlike `sharedApplication`, this does not make an application, so code that may run before
// launch or during teardown can ask and must accept null.
Application* Application::existing() { return shared().application.get(); }

// The delegate is called directly and first, then the observers, all with the same notification
// object. A delegate that does not implement the selector is passed over.
void Application::notify(const char* name, const char* delegateSelector) {
    auto note = Notification::notificationWithName(name, this);
    if (Object* d = delegate(); d && d->respondsToSelector(SEL(delegateSelector)))
        d->performSelector(SEL(delegateSelector), note.get());
    NotificationCenter::defaultCenter()->postNotification(note.get());
}

void Application::orderFrontColorPanel(Object* sender) {
    ColorPanel* panel = ColorPanel::sharedColorPanel();
    // Beside the window whose colours it is about to set, never over it.
    Window* served = keyWindow();
    // When the colour panel itself has the keyboard, the window it serves is the main one. There
    // may be neither, and then null is passed on.
    if (!served || served == panel) served = mainWindow();
    panel->placeBesideWindow(served);
    panel->orderFront(sender);
}

void Application::orderFrontFontPanel(Object* sender) {
    FontManager::sharedFontManager()->orderFrontFontPanel(sender);
}

// ---- Launch and termination -------------------------------------------------

void Application::finishLaunching() {
    // The flag is set before the notifications go out, so a handler that calls this again, or a
    // later `run`, does not announce the launch twice.
    if (launched_) return;
    launched_ = true;
    notify(NSApplicationWillFinishLaunchingNotification, "applicationWillFinishLaunching:");
    notify(NSApplicationDidFinishLaunchingNotification, "applicationDidFinishLaunching:");
}

void Application::run() {
    // Handling an event may drop the last outside reference; this one keeps the members read by
    // the loop valid until it returns.
    Ref<Application> keep(this);
    finishLaunching();
    running_ = true;
    stopRequested_ = false;
    while (!stopRequested_) {
        // The address of the flag goes into the wait, so a stop requested from a timer or other
        // deferred work ends the wait itself instead of being noticed after the next event.
        Ref<Event> event = waitForEvent(AnyEventMask, RunLoop::DistantFuture, NSDefaultRunLoopMode, true, &stopRequested_);
        handleEvent(event.get());
        // One event, one step to undo: a click that arrives while the last
        // is handled must not join its changes.
        if (event) RunLoop::mainRunLoop()->endTurn(NSDefaultRunLoopMode);
    }
    // A stop requested while an event was being handled leaves its wake event queued, because the
    // loop ends without another wait. It is removed here so that a later loop does not receive it.
    if (wakeEvent_) queue_->remove(std::exchange(wakeEvent_, nullptr).get());
    running_ = false;
    stopRequested_ = false;
}

// During a modal session this ends the innermost session with `RunStoppedResponse` and leaves
// `run` going; stopping `run` then takes another call once no session is left.
void Application::stop(Object*) {
    // A modal session in progress is what stops first.
    if (!modalSessions_.empty()) {
        stopModal();
        return;
    }
    stopRequested_ = true;
    wakeEventLoop();
}

// Gives a blocked wait something to return for, so that it looks at its stop flag again. A
// non-null `wakeEvent_` means one is already queued, so repeated stops post a single event;
// whoever removes it must also clear the member.
void Application::wakeEventLoop() {
    if (wakeEvent_) return;
    wakeEvent_ = Event::otherEvent(EventType::ApplicationDefined, {}, 0, nullptr, 0, 0, 0);
    queue_->post(wakeEvent_.get());
}

void Application::terminate(Object*) {
    // Edited documents are asked about before the delegate: a cancelled
    // review keeps the program running with everything as it was.
    DocumentController* documents = DocumentController::existing();
    if (documents && !documents->reviewUnsavedDocuments()) return;
    // Without a delegate, or with one that does not implement the question, termination goes
    // ahead.
    int reply = TerminateNow;
    SEL should("applicationShouldTerminate:");
    if (Object* d = delegate(); d && d->respondsToSelector(should))
        reply = fromObject<int>(d->performSelector(should, this).get());
    if (reply == TerminateCancel) return;
    // The delegate has put off its answer: nothing is stopped, and the program runs on until
    // `replyToApplicationShouldTerminate` is called.
    if (reply == TerminateLater) {
        terminationPending_ = true;
        return;
    }
    finishTermination();
}

void Application::replyToApplicationShouldTerminate(bool shouldTerminate) {
    // A reply counts only while one is awaited. The flag is cleared first, so a second reply, even
    // one made from a termination handler, does nothing.
    if (!terminationPending_) return;
    terminationPending_ = false;
    if (shouldTerminate) finishTermination();
}

// Does not exit the process: it announces the end and raises the flag that makes `run` return to
// its caller. Observers are told first, while `terminated_` is still false. The wake event is
// posted only if `run` is active, since otherwise no loop of this kind is there to take it.
void Application::finishTermination() {
    notify(NSApplicationWillTerminateNotification, "applicationWillTerminate:");
    terminated_ = true;
    stopRequested_ = true;
    if (running_) wakeEventLoop();
}

void Application::activateIgnoringOtherApps(bool) {
    if (active_) return;
    active_ = true;
    // The list is emptied before the windows are shown, so code that runs as they come forward can
    // deactivate again and fill a fresh list without disturbing this iteration.
    for (Ref<Window>& w : std::exchange(hiddenOnDeactivate_, {})) w->orderFront(nullptr);
    notify(NSApplicationDidBecomeActiveNotification, "applicationDidBecomeActive:");
}

void Application::deactivate() {
    if (!active_) return;
    active_ = false;
    // `orderedWindows` returns a copy, which matters because windows leave `onScreen_` as they are
    // ordered out. Each one is remembered with a strong reference, since the screen list no longer
    // keeps it alive.
    for (const Ref<Window>& w : orderedWindows())
        if (w->hidesOnDeactivate()) {
            hiddenOnDeactivate_.push_back(w);
            w->orderOut(nullptr);
        }
    notify(NSApplicationDidResignActiveNotification, "applicationDidResignActive:");
}

void Application::hide(Object*) {
    if (hidden_) return;
    hidden_ = true;
    deactivate();
}

void Application::unhide(Object*) {
    if (!hidden_) return;
    hidden_ = false;
    activateIgnoringOtherApps(true);
}

// ---- Events -----------------------------------------------------------------

Ref<Event> Application::nextEventMatchingMask(EventMask mask, TimeInterval untilDate, std::string_view mode,
                                              bool dequeue) {
    // No stop flag is passed, so a caller's tracking loop ends its wait by an event or by the
    // date, not by `stop` or `stopModal`.
    return waitForEvent(mask, untilDate, mode, dequeue, nullptr);
}

// Returns the next event that matches `mask`, or null when the date passes or `stopFlag` becomes
// true. With `dequeue` false the event stays in the queue and `currentEvent_` is left alone. The
// loop looks at the flag, the queue and the date in that order, then runs the run loop and starts
// over.
Ref<Event> Application::waitForEvent(EventMask mask, TimeInterval untilDate, std::string_view mode, bool dequeue,
                                     const bool* stopFlag) {
    Ref<Application> keep(this);
    RunLoop* loop = RunLoop::mainRunLoop();
    // Something else may have taken the input source since the last wait; without this the run
    // loop would not watch this queue.
    if (loop->inputSource() != queue_.get()) loop->setInputSource(queue_.get());
    // Nested loops (a tracking loop inside the event loop) each wait for their own events.
    struct AwaitedMask {
        EventQueue& queue;
        EventMask saved;
        // Restoring in a destructor covers each way out, including an exception thrown from a
        // timer or from drawing.
        ~AwaitedMask() { queue.setAwaitedMask(saved); }
    } awaited{*queue_, queue_->awaitedMask()};
    queue_->setAwaitedMask(mask);
    for (;;) {
        // Looked at before the queue, so a stop wins over events already waiting. The wake event
        // has done its work by then and is removed, so it is not mistaken for an ordinary event.
        if (stopFlag && *stopFlag) {
            if (wakeEvent_) queue_->remove(std::exchange(wakeEvent_, nullptr).get());
            return nullptr;
        }
        if (mode == NSEventTrackingRunLoopMode) applyExposuresDuringTracking(*queue_);
        // The queue is tried before the date is compared, so a wait whose date is now still
        // returns an event that is already queued. `runModalSession` depends on this.
        if (Ref<Event> event = queue_->take(mask, dequeue)) {
            if (dequeue) currentEvent_ = event;
            return event;
        }
        TimeInterval now = Clock::current().now();
        if (now >= untilDate) return nullptr;
        // True when nothing known can end the wait: no end date, no timer due in this mode, no
        // event scheduled for later and no source feeding the queue.
        bool endless = untilDate >= RunLoop::DistantFuture && std::isinf(loop->nextTimerFireDate(mode)) &&
                       std::isinf(queue_->nextEventTime(mode)) && !queue_->source();
        if (endless) {
            // Let deferred work run first: it may post the event awaited.
            loop->runUntilIdle(mode);
            if (stopFlag && *stopFlag) return nullptr;
            // Peeks without removing; the event is then taken at the top of the loop, where
            // `dequeue` and `currentEvent_` are dealt with.
            if (queue_->take(mask, false)) continue;
            // A true answer from the handler means the queue is worth another look; on false the
            // loop goes on to an ordinary wait.
            if (emptyQueueHandler_ && emptyQueueHandler_()) continue;
        }
        loop->runMode(mode, untilDate);
    }
}

void Application::handleEvent(Event* event) {
    if (!event) return;
    // By now the queue may have given up its reference, so this one keeps the event valid through
    // the handling.
    Ref<Event> keep(event);
    // A failure while one event is handled costs that event, not the program:
    // it is reported and the loop goes on with the next.
    try {
        send(this, messages::sendEvent, &Application::sendEvent, event);
    } catch (const Exception& exception) {
        // Only the library's own exceptions are caught; other types pass through to the caller of
        // the loop. After a caught one the windows are still updated below.
        Log("%@: %@ (the event was dropped)", exception.name(), exception.reason());
    }
    updateWindows();
}

void Application::runLoopWillWait(std::string_view) {
    // Drawing that runs the loop again must not start another pass over the windows.
    if (displaying_) return;
    displaying_ = true;
    // Clears the flag even if drawing throws; a flag left set would stop each later display pass.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{displaying_};
    // Works on a copy of the window list, so a window that is ordered in or out while another
    // draws does not invalidate the iteration. Publishing follows, once the views have been drawn.
    for (const Ref<Window>& w : orderedWindows()) w->displayIfNeeded();
    PublishedViews::publishIfAsked(orderedWindows());
}

void Application::discardEventsMatchingMask(EventMask mask, Event* beforeEvent) { queue_->discard(mask, beforeEvent); }

void Application::postEvent(Event* event, bool atStart) { queue_->post(event, atStart); }

void Application::sendEvent(Event* event) {
    if (!event) return;
    Ref<Event> keep(event);
    // Events from the display layer are applied here and go no further: they reach neither key
    // handling nor a window's `sendEvent`.
    if (event->type() == EventType::AppKitDefined) {
        ApplyDisplayEvent(event);
        return;
    }
    Window* window = event->window();
    // Done before any readdressing, while the location still belongs to the event's own window;
    // afterwards the window may be another one.
    if (event->isMouseEvent() && window) mouseLocation_ = window->convertBaseToScreen(event->locationInWindow());
    // Made on a window that has gone since (a menu whose item was chosen just
    // before): a right press there would otherwise open no menu.
    if (window && !window->isVisible() && isPointedMouseEvent(*event)) {
        // The event is replaced by a copy for the window now under the pointer, and `keep` takes
        // over the new one. `window` must be fetched again, or the event would go to the window
        // that left. With no window at that point the event is dropped.
        keep = readdressedMouseEvent(*event);
        if (!keep) return;
        event = keep.get();
        window = event->window();
    }
    if (event->type() == EventType::KeyDown) {
        // F10 takes the keyboard to the menu bar, as on the desktops.
        constexpr unsigned chords = CommandKeyMask | ControlKeyMask | AlternateKeyMask | ShiftKeyMask;
        // Function keys are numbered in sequence, so F1 plus 9 is F10. The key counts only without
        // Command, Control, Alternate or Shift.
        if (menuBarOpener_ && event->firstCharacter() == F1FunctionKey + 9 && !(event->modifierFlags() & chords)) {
            // Called through a copy, because opening the menu bar may replace or clear
            // `menuBarOpener_` while the function is still running.
            std::function<void()> opener = menuBarOpener_;
            opener();
            return;
        }
        // Key equivalents: the main menu first, then the key window's views.
        if (event->modifierFlags() & CommandKeyMask) {
            // A key window that asks for it gets the shortcut before the main menu. Each step ends
            // the search as soon as one reports the key handled; if none does, the event goes on
            // to the window as an ordinary key press.
            if (Window* key = keyWindow(); key && key->contentView() && key->performsKeyEquivalentsBeforeMainMenu() &&
                send(key->contentView(), messages::performKeyEquivalent, &Responder::performKeyEquivalent, event))
                return;
            if (Object* menu = mainMenu(); menu && menu->respondsToSelector(SEL("performKeyEquivalent:")) &&
                                            fromObject<bool>(menu->performSelector(SEL("performKeyEquivalent:"), event).get()))
                return;
            if (Window* key = keyWindow(); key && key->contentView() &&
                send(key->contentView(), messages::performKeyEquivalent, &Responder::performKeyEquivalent, event))
                return;
        } else if (char16_t c = event->firstCharacter();
                   c == CarriageReturnCharacter || c == EnterCharacter || c == EscapeCharacter) {
            // Return and Escape reach a window's default and cancel buttons
            // before the field being typed in, as in every dialog. A text
            // view of many lines keeps them, and so does any other view that
            // has the keyboard (a list opens its row, a menu chooses).
            Window* key = keyWindow();
            Responder* first = key ? key->firstResponder() : nullptr;
            auto* text = dynamicCast<Text>(first);
            // The dialog keys apply when the keyboard is with nobody in particular (no first
            // responder, or the window itself), with a field editor, or with a button. Any other
            // first responder gets the key through the normal path.
            bool dialogKeys = !first || first == key || (text && text->isFieldEditor()) || dynamicCast<Button>(first);
            if (key && key->contentView() && dialogKeys &&
                send(key->contentView(), messages::performKeyEquivalent, &Responder::performKeyEquivalent, event))
                return;
        }
        if (!window) window = keyWindow();
    }
    if (event->isKeyEvent() || event->type() == EventType::FlagsChanged) {
        // Key and modifier events may arrive without a window and then go to the key window; if
        // there is none, they end here.
        if (!window) window = keyWindow();
    }
    if (window) send(window, messages::sendEvent, &Window::sendEvent, event);
}

// ---- Windows ----------------------------------------------------------------

void Application::windowWasMade(Window* window) { windows_.emplace_back(window); }

void Application::windowWillDie(Window* window) {
    // A window being destroyed may already read as null through its weak reference, so empty
    // entries are removed along with the matching one.
    std::erase_if(windows_, [&](const Weak<Window>& w) { return !w || w.get() == window; });
}

// Covers windows on and off the screen, in the order they were made, and returns strong references
// so the list stays valid while the caller changes windows.
std::vector<Ref<Window>> Application::windows() const {
    std::vector<Ref<Window>> list;
    for (const Weak<Window>& w : windows_)
        if (w) list.emplace_back(w.get());
    return list;
}

// Returns a copy, front to back, of the windows on screen. Callers rely on that copy when their
// loops cause `orderWindow` to change the original.
std::vector<Ref<Window>> Application::orderedWindows() const { return onScreen_; }

void Application::setWindowsMenu(Menu* menu) {
    windowsMenu_ = Ref<Menu>(menu);
    if (!menu) return;
    // One lister serves whichever menu is set and is made when first needed. The application holds
    // it in a member, so it outlives a change of menu.
    if (!windowsMenuLister_) windowsMenuLister_ = Ref<Object>(make<WindowsMenuLister>().get());
    menu->setDelegate(windowsMenuLister_.get());
}

// Finds the frontmost other visible window under the point at which the event happened. The point
// is compared in screen coordinates, since each window has its own; an event without a window is
// taken to carry a screen point already. Null means nothing lies there.
Ref<Event> Application::readdressedMouseEvent(Event& event) const {
    Window* from = event.window();
    Point onScreen = from ? from->convertBaseToScreen(event.locationInWindow()) : event.locationInWindow();
    for (const Ref<Window>& w : onScreen_)
        if (w.get() != from && w->isVisible() && PointInRect(onScreen, w->frame())) return event.eventForWindow(w.get());
    return nullptr;
}

void Application::readdressQueuedMouseEvents(Window* gone) {
    queue_->replaceEach([&](Event& event) {
        // Events for other windows, and those for the pointer entering or leaving, are handed back
        // unchanged.
        return event.window() == gone && isPointedMouseEvent(event) ? readdressedMouseEvent(event) : Ref<Event>(&event);
    });
}

Window* Application::windowWithWindowNumber(int number) const {
    for (const Weak<Window>& w : windows_)
        if (w && w->windowNumber() == number) return w.get();
    return nullptr;
}

Window* Application::modalWindow() const {
    // Searched from the newest session, because the innermost one governs; sessions whose window
    // is gone are passed over.
    for (auto it = modalSessions_.rbegin(); it != modalSessions_.rend(); ++it)
        if ((*it)->window) return (*it)->window.get();
    return nullptr;
}

// Keeps `onScreen_` sorted by level, highest first. Taking the window out before looking for its
// place prevents a double entry, and `keep` holds it in case the list had the last reference.
void Application::orderWindow(Window* window, WindowOrderingMode place, Window* relativeTo) {
    Ref<Window> keep(window);
    std::erase_if(onScreen_, [&](const Ref<Window>& w) { return w.get() == window; });
    if (place == WindowOrderingMode::Out) {
        window->setVisible(false);
        DisplayBackend::current().orderChanged(window);
        return;
    }
    window->setVisible(true);
    // Front to back: higher levels first; within a level, as asked.
    auto levelBegin = std::find_if(onScreen_.begin(), onScreen_.end(),
                                   [&](const Ref<Window>& w) { return w->level() <= window->level(); });
    auto levelEnd = std::find_if(levelBegin, onScreen_.end(),
                                 [&](const Ref<Window>& w) { return w->level() < window->level(); });
    auto at = place == WindowOrderingMode::Above ? levelBegin : levelEnd;
    // A reference window counts only within the same level, so ordering cannot lift a window past
    // a higher level. If it is off the screen, the search ends at `levelEnd` and the position
    // chosen above stands.
    if (relativeTo && relativeTo->level() == window->level()) {
        auto other = std::find_if(levelBegin, levelEnd, [&](const Ref<Window>& w) { return w.get() == relativeTo; });
        if (other != levelEnd) at = place == WindowOrderingMode::Above ? other : other + 1;
    }
    onScreen_.insert(at, keep);
    DisplayBackend::current().orderChanged(window);
}

void Application::makeKey(Window* window) {
    Window* old = keyWindow();
    if (old == window) return;
    Ref<Window> keepOld(old);
    // Changed before the two windows are told, so `keyWindow()` already gives the new answer
    // inside their callbacks. `keepOld` holds the old window through them. Null is accepted and
    // leaves no key window.
    keyWindow_ = window;
    if (old) previousKeyWindow_ = old;
    if (old) old->resignKeyWindow();
    if (window) window->becomeKeyWindow();
    DisplayBackend::current().keyChanged(window);
}

void Application::makeMain(Window* window) {
    Window* old = mainWindow();
    if (old == window) return;
    Ref<Window> keepOld(old);
    mainWindow_ = window;
    if (old) old->resignMainWindow();
    if (window) window->becomeMainWindow();
}

// Picks successors for a closing window. The keyboard goes first to the window that had it before
// a panel, then to the main window, then to the frontmost window that can take it; each step
// applies only while the earlier ones have found none.
void Application::windowDidClose(Window* window) {
    Ref<Window> keep(window);
    bool wasKey = keyWindow() == window, wasMain = mainWindow() == window;
    // A panel that closes gives the keyboard back to the window it took it
    // from (a floating browser that opened it, say), not to the document.
    Ref<Window> gaveTheKeyboard(wasKey && !wasMain ? previousKeyWindow_.get() : nullptr);
    // This overwrites `previousKeyWindow_` with the closing window, which is why the earlier
    // holder was read beforehand.
    if (wasKey) makeKey(nullptr);
    if (wasMain) makeMain(nullptr);
    // The frontmost document window takes over; panels get the keyboard only without one.
    if (wasMain)
        for (const Ref<Window>& w : onScreen_)
            if (w->canBecomeMainWindow()) {
                makeMain(w.get());
                break;
            }
    if (gaveTheKeyboard && gaveTheKeyboard != window && gaveTheKeyboard->isVisible() &&
        gaveTheKeyboard->canBecomeKeyWindow())
        makeKey(gaveTheKeyboard.get());
    if (wasKey && !keyWindow() && mainWindow() && mainWindow()->canBecomeKeyWindow()) makeKey(mainWindow());
    if (wasKey && !keyWindow())
        for (const Ref<Window>& w : onScreen_)
            if (w->canBecomeKeyWindow()) {
                makeKey(w.get());
                break;
            }
}

// Runs after each handled event, so observers and each window's `update` should stay cheap.
// Windows are updated between the two notifications, front to back.
void Application::updateWindows() {
    NotificationCenter::defaultCenter()->postNotificationName(NSApplicationWillUpdateNotification, this);
    for (const Ref<Window>& w : orderedWindows()) w->update();
    NotificationCenter::defaultCenter()->postNotificationName(NSApplicationDidUpdateNotification, this);
}

// ---- Actions ----------------------------------------------------------------

void Application::collectChain(Window* window, std::vector<Object*>& chain) const {
    // Appends a window's candidates in order: the responders from the first responder upwards, the
    // window, its delegate, its window controller and that controller's document. The pointers are
    // not retained, so the list is good only for an immediate search.
    if (!window) return;
    for (Responder* r = window->firstResponder(); r; r = r->nextResponder()) chain.push_back(r);
    // A responder chain often ends at its window; the test avoids listing it twice, yet still adds
    // it when the chain stops short or there is no first responder.
    if (chain.empty() || chain.back() != window) chain.push_back(window);
    if (Object* d = window->delegate()) chain.push_back(d);
    if (auto* controller = dynamicCast<WindowController>(window->windowController())) {
        if (controller != window->delegate()) chain.push_back(controller);
        if (Object* document = controller->document()) chain.push_back(document);
    }
}

Object* Application::targetForAction(SEL action, Object* target, Object* sender) {
    (void)sender;
    // An explicit target is not replaced: if it does not respond, the answer is null and the chain
    // is not searched.
    if (target) return target->respondsToSelector(action) ? target : nullptr;
    std::vector<Object*> chain;
    collectChain(keyWindow(), chain);
    // When one window is both key and main, its chain is searched once. After the windows come the
    // application, its delegate and the document controller, and the first that responds wins.
    if (mainWindow() != keyWindow()) collectChain(mainWindow(), chain);
    chain.push_back(this);
    if (Object* d = delegate()) chain.push_back(d);
    if (DocumentController* documents = DocumentController::existing()) chain.push_back(documents);
    for (Object* candidate : chain)
        if (candidate->respondsToSelector(action)) return candidate;
    return nullptr;
}

bool Application::sendAction(SEL action, Object* target, Object* sender) {
    if (action.isNull()) return false;
    // Held strongly because the action may release its own receiver, for instance by closing a
    // window.
    Ref<Object> receiver(targetForAction(action, target, sender));
    if (!receiver) return false;
    // An action without parameters is called without the sender. The result reports that a
    // receiver was found, not what the action achieved.
    if (action.arity() == 0) receiver->performSelector(action);
    else receiver->performSelector(action, sender);
    return true;
}

bool Application::tryToPerform(SEL action, Object* object) {
    // The delegate is a fallback, tried only after the inherited responder handling has declined.
    if (Responder::tryToPerform(action, object)) return true;
    Object* d = delegate();
    if (!d || !d->respondsToSelector(action)) return false;
    if (action.arity() == 0) d->performSelector(action);
    else d->performSelector(action, object);
    return true;
}

// ---- Modal sessions ---------------------------------------------------------

ModalSession* Application::beginModalSessionForWindow(Window* window) {
    if (!window) raise(NSInvalidArgumentException, "Application: a modal session needs a window");
    auto session = std::make_unique<ModalSession>();
    session->window = window;
    session->previousKeyWindow = keyWindow();
    // Above every panel, floating or not, so nobody has to find it.
    session->previousLevel = window->level();
    window->setLevel(std::max(window->level(), ModalPanelWindowLevel));
    ModalSession* raw = session.get();
    // The list stores owning pointers, so the session itself stays put when nested sessions make
    // the list grow. The returned pointer is valid until `endModalSession`.
    modalSessions_.push_back(std::move(session));
    if (!window->isVisible()) window->center();
    window->makeKeyAndOrderFront(this);
    return raw;
}

// Decides whether an event may pass while `modal` is in charge. Presses, key downs and scrolling
// for unrelated windows are refused; releases, moves and the rest go through, as do events without
// a window.
bool Application::eventAllowedInModal(Event* event, Window* modal) const {
    Window* target = event->window();
    if (!target || target == modal) return true;
    if (target->worksWhenModal()) return true;
    // A sheet's window and the modal window's children belong to the session.
    if (target->sheetParent() == modal || target->parentWindow() == modal) return true;
    switch (event->type()) {
    case EventType::LeftMouseDown: case EventType::RightMouseDown: case EventType::OtherMouseDown:
    case EventType::KeyDown: case EventType::ScrollWheel:
        return false;
    default:
        return true;
    }
}

int Application::runModalSession(ModalSession* session) {
    if (!session) return RunAbortedResponse;
    // Handles what is queued now, without waiting.
    while (!session->stopped) {
        // A date of now makes the wait return what is queued and then null, so the caller can do
        // its own work between calls. `RunContinuesResponse` tells it to call again.
        Ref<Event> event = waitForEvent(AnyEventMask, Clock::current().now(), NSModalPanelRunLoopMode, true,
                                        &session->stopped);
        if (!event) break;
        if (eventAllowedInModal(event.get(), session->window.get())) {
            handleEvent(event.get());
            RunLoop::mainRunLoop()->endTurn(NSModalPanelRunLoopMode);
        } else if (event->type() == EventType::LeftMouseDown || event->type() == EventType::KeyDown) Beep();
    }
    return session->stopped ? session->response : RunContinuesResponse;
}

void Application::endModalSession(ModalSession* session) {
    // The pointer is only compared, so a session that has already ended is ignored.
    auto it = std::find_if(modalSessions_.begin(), modalSessions_.end(), [&](auto& s) { return s.get() == session; });
    if (it == modalSessions_.end()) return;
    // Taken out before the session is erased, since erasing destroys the record that holds it.
    Ref<Window> previous((*it)->previousKeyWindow.get());
    if (Window* modal = (*it)->window.get()) modal->setLevel((*it)->previousLevel);
    modalSessions_.erase(it);
    if (wakeEvent_) queue_->remove(std::exchange(wakeEvent_, nullptr).get());
    // The keyboard goes back only if nobody has it: a window that became key in the meantime, or a
    // modal window still key, keeps it.
    if (previous && previous->isVisible() && !keyWindow()) previous->makeKeyWindow();
}

int Application::runModalForWindow(Window* window) {
    Ref<Window> keep(window);
    ModalSession* session = beginModalSessionForWindow(window);
    while (!session->stopped) {
        Ref<Event> event =
            waitForEvent(AnyEventMask, RunLoop::DistantFuture, NSModalPanelRunLoopMode, true, &session->stopped);
        // Going round again rereads `stopped`, which is what a null event normally signals here.
        if (!event) continue;
        if (eventAllowedInModal(event.get(), window)) {
            handleEvent(event.get());
            RunLoop::mainRunLoop()->endTurn(NSModalPanelRunLoopMode);
        } else if (event->type() == EventType::LeftMouseDown || event->type() == EventType::KeyDown) Beep();
    }
    // Read before the session ends, because `endModalSession` destroys it.
    int response = session->response;
    endModalSession(session);
    return response;
}

// Affects the innermost session alone; outer ones carry on when its loop returns. The code is
// stored before the flag is raised, and the wake event frees a loop that is blocked in its wait.
void Application::stopModalWithCode(int code) {
    if (modalSessions_.empty()) return;
    ModalSession& session = *modalSessions_.back();
    session.response = code;
    session.stopped = true;
    wakeEventLoop();
}

void Application::stopModal() { stopModalWithCode(RunStoppedResponse); }

void Application::abortModal() { stopModalWithCode(RunAbortedResponse); }

// ---- Sheets -----------------------------------------------------------------

void Application::beginSheet(Window* sheet, Window* docWindow, Object* modalDelegate, SEL didEndSelector,
                             Object* contextInfo) {
    // Attaches the sheet and returns without waiting; the answer arrives later through `endSheet`.
    // Each window has at most one sheet, and both checks come before anything is changed.
    if (!sheet || !docWindow) raise(NSInvalidArgumentException, "Application: a sheet needs a sheet and a window");
    if (Window* attached = docWindow->attachedSheet()) {
        // The sheet in the way comes to the front, so the person sees what must be answered first.
        attached->makeKeyAndOrderFront(this);
        raise(NSInternalInconsistencyException, "Application: %@ already has a sheet", docWindow->title());
    }
    // A sheet shows over its window: centred across it, just below its
    // title bar and toolbar, so items can still be dragged to the toolbar.
    Rect parent = docWindow->contentRectForFrameRect(docWindow->frame());
    // Takes the lower of the content area's top and the content view's top, in screen coordinates
    // where y grows upwards. If the area reaches 700 and a toolbar leaves the view ending at 650,
    // the sheet hangs from 650.
    float top = MaxY(parent);
    if (View* content = docWindow->contentView())
        top = std::min(top, docWindow->convertBaseToScreen(MakePoint(0, MaxY(content->frame()))).y);
    Rect frame = sheet->frame();
    // Half the difference in width centres the sheet: over a parent at x 100 and 600 wide, a sheet
    // 400 wide starts at 200. A sheet wider than its parent sticks out equally on both sides.
    sheet->setFrameTopLeftPoint(MakePoint(parent.origin.x + (parent.size.width - frame.size.width) / 2, top));
    docWindow->attachSheet(sheet);
    sheet->setSheetParent(docWindow);
    // Recorded before the level is raised below, so the original can be restored. Sheet and
    // delegate are held weakly, while the context object is kept alive until the sheet ends.
    sheets_.push_back(
        {Weak<Window>(sheet), Weak<Object>(modalDelegate), didEndSelector, Ref<Object>(contextInfo), sheet->level()});
    sheet->setLevel(std::max(sheet->level(), ModalPanelWindowLevel));
    sheet->makeKeyAndOrderFront(this);
}

void Application::endSheet(Window* sheet, int returnCode) {
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const SheetSession& s) { return s.sheet.get() == sheet; });
    if (it == sheets_.end()) return;
    // Copied and erased before the delegate is called, so its handler can begin another sheet, and
    // ending this one a second time does nothing.
    SheetSession session = *it;
    sheets_.erase(it);
    Ref<Window> keep(sheet);
    sheet->setLevel(session.previousLevel);
    if (Window* parent = sheet->sheetParent()) {
        parent->detachSheet();
        sheet->setSheetParent(nullptr);
        // The parent gets the keyboard only if the sheet had it, so a window the person has moved
        // to meanwhile is not disturbed.
        if (sheet->isKeyWindow()) parent->makeKeyWindow();
    }
    // Comes last, when the parent is already free of its sheet. A delegate that is gone, or a null
    // selector, means no call. `code` keeps the boxed number alive during the call.
    if (Object* d = session.delegate.get(); d && !session.didEnd.isNull()) {
        auto code = toObject(returnCode);
        sendWithArguments(d, session.didEnd, {sheet, code.get(), session.contextInfo.get()});
    }
}

} // namespace ns
