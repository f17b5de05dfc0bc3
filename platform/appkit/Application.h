#pragma once
// The application: the event queue and the loop that takes events from it,
// the windows and which of them is key, main and modal, the action messages
// sent along the responder chain, modal sessions and sheets, and the
// delegate's launch and terminate calls. One instance, made by
// sharedApplication of the class asked first (so the program's subclass can
// be the one); `App()` answers it.
#include "appkit/EventQueue.h"
#include "appkit/Responder.h"
#include "appkit/View.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runloop/RunLoopObserver.h"
#include "foundation/runtime/Outlet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ns {

class Menu;
class Window;

// Answers of modal sessions.
inline constexpr int RunStoppedResponse = -1000;
inline constexpr int RunAbortedResponse = -1001;
inline constexpr int RunContinuesResponse = -1002;
// Replies to applicationShouldTerminate:.
inline constexpr int TerminateCancel = 0;
inline constexpr int TerminateNow = 1;
inline constexpr int TerminateLater = 2;

NS_EXPORT_STRINGS(NSApplicationWillFinishLaunchingNotification, NSApplicationDidFinishLaunchingNotification,
                  NSApplicationWillTerminateNotification, NSApplicationDidBecomeActiveNotification,
                  NSApplicationDidResignActiveNotification, NSApplicationWillUpdateNotification,
                  NSApplicationDidUpdateNotification);

// The toolkit's version; settable so code that branches on it can be tested.
NS_EXPORT extern double AppKitVersionNumber;
inline constexpr double AppKitVersionNumberDefault = 949.0;

// The system beep: counted, and passed to a display backend's sound if one is set.
NS_EXPORT void Beep();
NS_EXPORT int BeepCount();
NS_EXPORT void SetBeepSound(std::function<void()> sound);

// A modal session (beginModalSessionForWindow). Ended by endModalSession.
struct NS_EXPORT ModalSession {
    Weak<Window> window;
    int response = RunContinuesResponse;
    bool stopped = false;
    Weak<Window> previousKeyWindow;
    // The window's own level, given back when the session ends.
    int previousLevel = 0;
};

class NS_EXPORT Application : public Responder, private RunLoopObserver {
    NS_OBJECT(Application, Responder)
    struct Meta : Responder::Meta {
        // Makes the application as an instance of the receiving class if none exists yet.
        virtual Application* sharedApplication();
    };
    static void describeClass(ClassBuilder<Application>& b);

    static Application* sharedApplication();
    static Application* sharedApplicationOfClass(Class* cls);
    // The application if one was made, else nil.
    static Application* existing();
    ~Application() override;

    // Delegate and launch.
    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }
    void finishLaunching();
    bool isRunning() const { return running_; }
    void run();
    // Ends run after the current event.
    void stop(Object* sender);
    // Reviews the document controller's unsaved documents (a cancel stops
    // here), asks the delegate (applicationShouldTerminate:), then ends: posts
    // NSApplicationWillTerminateNotification and leaves run. The program's
    // main returns from run and exits; the library never exits the process.
    void terminate(Object* sender);
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    // Brings the shared colour panel to the front, making it when needed,
    // beside the key window (the main window when there is none) so that it
    // covers none of the window whose colours it sets; it never takes the keyboard.
    virtual void orderFrontColorPanel(Object* sender);
    // The font manager's panel, for the menu item and toolbar item that send
    // the command along the responder chain rather than to the manager.
    void orderFrontFontPanel(Object* sender);
    bool isTerminated() const { return terminated_; }
    bool isActive() const { return active_; }
    void activateIgnoringOtherApps(bool flag);
    void deactivate();
    virtual void hide(Object* sender);
    void unhide(Object* sender);
    bool isHidden() const { return hidden_; }

    // Events.
    EventQueue& eventQueue() { return *queue_; }
    void setEventSource(EventSource* source) { queue_->setSource(source); }
    // Takes (or looks at) the first event matching `mask`, running the run
    // loop in `mode` until one comes or `untilDate` passes (nil then).
    Ref<Event> nextEventMatchingMask(EventMask mask, TimeInterval untilDate, std::string_view mode, bool dequeue);
    void discardEventsMatchingMask(EventMask mask, Event* beforeEvent);
    void postEvent(Event* event, bool atStart);
    virtual void sendEvent(Event* event);
    // One step of every event loop (run, modal sessions, the test harness):
    // sends the event, then updates the windows, which draws what it dirtied.
    void handleEvent(Event* event);
    NS_OUTLET(Event, currentEvent, setCurrentEvent)
    Point mouseLocation() const { return mouseLocation_; }
    void setMouseLocation(Point point) { mouseLocation_ = point; }
    // Called when a wait for events could never end (nothing queued, nothing
    // scheduled): the test harness answers modal sessions here. It answers
    // true when it posted something or ended the wait's session.
    void setEmptyQueueHandler(std::function<bool()> handler) { emptyQueueHandler_ = std::move(handler); }
    // Opens the menu bar's first menu for the keyboard (F10), where a display draws a menu bar.
    void setMenuBarOpener(std::function<void()> opener) { menuBarOpener_ = std::move(opener); }

    // Windows.
    std::vector<Ref<Window>> windows() const;
    // Visible windows, front to back.
    std::vector<Ref<Window>> orderedWindows() const;
    // The display names the window that was under the pointer when an event
    // happened. Before a window that has gone from the screen is used again
    // elsewhere (a menu's), its queued mouse events go to the windows now
    // under their points, which the user sees there; with none, they go.
    void readdressQueuedMouseEvents(Window* gone);
    Window* windowWithWindowNumber(int number) const;
    Window* keyWindow() const { return keyWindow_.get(); }
    // The window that had the keyboard before the key window took it.
    Window* previousKeyWindow() const { return previousKeyWindow_.get(); }
    Window* mainWindow() const { return mainWindow_.get(); }
    Window* modalWindow() const;
    void updateWindows();
    NS_OUTLET(Object, mainMenu, setMainMenu)
    // The menu that lists the open document windows at its end (the Window menu).
    Menu* windowsMenu() const { return windowsMenu_.get(); }
    void setWindowsMenu(Menu* menu);

    // Actions.
    bool sendAction(SEL action, Object* target, Object* sender);
    // The receiver of `action`: `target` when it answers, else the first along
    // the responder chain (first responder ... window, window delegate, window
    // controller, document of the key window, then the main window's, the
    // application, its delegate, the document controller).
    Object* targetForAction(SEL action, Object* target = nullptr, Object* sender = nullptr);
    Object* targetForActionOnly(SEL action) { return targetForAction(action); }
    bool tryToPerform(SEL action, Object* object) override;

    // Modal sessions.
    int runModalForWindow(Window* window);
    void stopModal();
    void stopModalWithCode(int code);
    void abortModal();
    ModalSession* beginModalSessionForWindow(Window* window);
    int runModalSession(ModalSession* session);
    void endModalSession(ModalSession* session);
    // Sheets: attached to `docWindow`; endSheet sends the modal delegate
    // `didEndSelector` (sheet, return code, context info).
    void beginSheet(Window* sheet, Window* docWindow, Object* modalDelegate, SEL didEndSelector, Object* contextInfo);
    void endSheet(Window* sheet, int returnCode);
    void endSheet(Window* sheet) { endSheet(sheet, 0); }

    // Used by windows.
    void windowWasMade(Window* window);
    void windowWillDie(Window* window);
    void orderWindow(Window* window, WindowOrderingMode place, Window* relativeTo);
    void makeKey(Window* window);
    void makeMain(Window* window);
    void windowDidClose(Window* window);

    // Enters T's own overrides of the application's messages (and the
    // responder's) in its table; see foundation/runtime/Dispatch.h.
    template <class T> static void enterDispatchedOverrides(ClassBuilder<T>& b) {
        Responder::enterDispatchedOverrides(b);
        NS_ENTER_OVERRIDE(b, messages::sendEvent, sendEvent, Event*);
    }

protected:
    Application();

private:
    struct SheetSession {
        Weak<Window> sheet;
        Weak<Object> delegate;
        SEL didEnd;
        Ref<Object> contextInfo;
        int previousLevel = 0;
    };
    void notify(const char* name, const char* delegateSelector);
    // Before the run loop waits, in any mode (a tracking loop's too), the
    // windows show what timers and tracked events changed.
    void runLoopWillWait(std::string_view mode) override;
    Ref<Event> waitForEvent(EventMask mask, TimeInterval untilDate, std::string_view mode, bool dequeue,
                            const bool* stopFlag);
    bool eventAllowedInModal(Event* event, Window* modal) const;
    void finishTermination();
    // A loop stopped from a timer or deferred call may be waiting for an
    // event: an empty application-defined one wakes it, and goes when it ends.
    void wakeEventLoop();
    void collectChain(Window* window, std::vector<Object*>& chain) const;

    Weak<Object> delegate_;
    Ref<Event> readdressedMouseEvent(Event& event) const;
    std::unique_ptr<EventQueue> queue_;
    Ref<Event> currentEvent_;
    Ref<Event> wakeEvent_;
    Point mouseLocation_{};
    std::function<bool()> emptyQueueHandler_;
    std::function<void()> menuBarOpener_;
    std::vector<Weak<Window>> windows_;
    std::vector<Ref<Window>> onScreen_;
    std::vector<Ref<Window>> hiddenOnDeactivate_;
    Weak<Window> keyWindow_;
    Weak<Window> previousKeyWindow_;
    Weak<Window> mainWindow_;
    Ref<Object> mainMenu_;
    Ref<Menu> windowsMenu_;
    Ref<Object> windowsMenuLister_;
    std::vector<std::unique_ptr<ModalSession>> modalSessions_;
    std::vector<SheetSession> sheets_;
    bool launched_ = false;
    bool running_ = false;
    bool stopRequested_ = false;
    bool terminated_ = false;
    bool terminationPending_ = false;
    bool active_ = true;
    bool hidden_ = false;
    bool displaying_ = false;
};

// The application, made if needed (the platform's NSApp).
inline Application* App() { return Application::sharedApplication(); }

} // namespace ns
