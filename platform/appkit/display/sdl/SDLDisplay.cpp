#include "appkit/display/sdl/SDLDisplay.h"

#include "appkit/Application.h"
#include "appkit/Cursor.h"
#include "appkit/DragSession.h"
#include "appkit/EventQueue.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/Screen.h"
#include "appkit/Window.h"
#include "appkit/display/DisplayEvents.h"
#include "appkit/display/sdl/KeyMapping.h"
#include "appkit/display/MenuBar.h"
#include "appkit/display/MenuWindow.h"
#include "appkit/display/sdl/SDLClipboard.h"
#include "appkit/display/sdl/SDLCursors.h"
#include "appkit/display/sdl/SDLWindowHost.h"
#include "foundation/time/Clock.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <poll.h>

namespace ns {

namespace {

// For a key event of the X server, the modifiers it carries (as the library
// maps them: Control is Command, the Windows key Control); nothing for any other.
// For a press, release or move of the X server, where it saw the pointer in
// the event's window and on the screen, and when; nothing for any other event.
std::optional<SDLEventTranslator::PointerReport> sdlDisplayPointer(const SDL_Event& event) {
    using Report = SDLEventTranslator::PointerReport;
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& x = message->msg.x11.event;
    if (x.type == ButtonPress || x.type == ButtonRelease)
        return Report{x.type == ButtonPress ? Report::Kind::Press : Report::Kind::Release, x.xbutton.x, x.xbutton.y,
                      static_cast<std::uint32_t>(x.xbutton.time), x.xbutton.window, x.xbutton.x_root,
                      x.xbutton.y_root};
    if (x.type == MotionNotify)
        return Report{Report::Kind::Motion, x.xmotion.x, x.xmotion.y, static_cast<std::uint32_t>(x.xmotion.time),
                      x.xmotion.window, x.xmotion.x_root, x.xmotion.y_root};
    return std::nullopt;
}

std::optional<unsigned> sdlDisplayKeyModifiers(const SDL_Event& event) {
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& x = message->msg.x11.event;
    if (x.type != KeyPress && x.type != KeyRelease) return std::nullopt;
    const unsigned state = x.xkey.state;
    unsigned flags = 0;
    if (state & ShiftMask) flags |= ShiftKeyMask;
    if (state & ControlMask) flags |= CommandKeyMask;
    if (state & Mod1Mask) flags |= AlternateKeyMask;
    if (state & Mod4Mask) flags |= ControlKeyMask;
    if (state & LockMask) flags |= AlphaShiftKeyMask;
    return flags;
}

// Device pixels per point: what the desktop asks of programs (X11 has no
// per-window scale), 1 unless QUIVERA_SCALE_FACTOR or GDK_SCALE says more.
float desktopScale() {
    for (const char* name : {"QUIVERA_SCALE_FACTOR", "GDK_SCALE"}) {
        if (const char* value = std::getenv(name)) {
            float scale = std::strtof(value, nullptr);
            if (scale >= 1 && scale <= 4) return scale;
        }
    }
    return 1;
}

Rect rectFromSDL(const SDL_Rect& r) { return MakeRect(r.x, r.y, r.w, r.h); }

} // namespace

SDLDisplay::SDLDisplay()
    : translator_([this](std::uint32_t id) { return hostWithID(id); }, coordinates_) {}

std::unique_ptr<SDLDisplay> SDLDisplay::open(std::string* error) {
    std::unique_ptr<SDLDisplay> display(new SDLDisplay);
    if (!display->start(error)) return nullptr;
    return display;
}

bool SDLDisplay::start(std::string* error) {
    // The program handles its own signals, draws through cairo into the
    // window's own pixels (no renderer), and decides itself what closing its
    // last window means.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The library's own capture on a press grabs the window it last saw the
    // pointer in, which is stale when a window (a pop-up) has just appeared
    // under a still pointer: the drag then went to the window behind. The
    // pressed window is captured here instead (see `followPress`).
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    coordinates_.scale = desktopScale();
    readScreens();
    probe_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (probe_ && SDL_GetWindowWMInfo(probe_, &info) && info.subsystem == SDL_SYSWM_X11) {
        x11Display_ = info.info.x11.display;
        descriptor_ = ConnectionNumber(info.info.x11.display);
    }
    cursors_ = std::make_unique<SDLCursors>(coordinates_.scale);
    for (std::uint32_t type : {SDL_DROPBEGIN, SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPCOMPLETE}) SDL_EventState(type, SDL_ENABLE);
    // The server's own events carry the modifiers each key was typed with.
    if (x11Display_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
    return true;
}

SDLDisplay::~SDLDisplay() {
    // Windows outlive the display in tests that change displays: their drawing must not reach freed pixels.
    for (auto& [window, host] : hosts_)
        if (host->window()) host->window()->setGraphicsContext(nullptr);
    if (menuBar_) menuBar_->setGraphicsContext(nullptr);
    hosts_.clear();
    menuBar_ = nullptr;
    PopUpButtonCell::setMenuTracker(nullptr);
    if (Application* app = Application::existing(); app && app->eventQueue().source() == this)
        app->setEventSource(nullptr);
    Cursor::setDisplay({});
    PasteboardServer::install(std::make_shared<LocalPasteboardServer>());
    DragSession::setDriver(nullptr);
    SetBeepSound(nullptr);
    cursors_.reset();
    if (probe_) SDL_DestroyWindow(probe_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SDLDisplay::readScreens() {
    int count = SDL_GetNumVideoDisplays();
    SDL_Rect primary;
    if (count < 1 || SDL_GetDisplayBounds(0, &primary) != 0) return;
    coordinates_.primaryScreen = rectFromSDL(primary);
    std::vector<Screen::Geometry> screens;
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds, usable;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
        screens.push_back({coordinates_.fromDisplay(rectFromSDL(bounds)), coordinates_.fromDisplay(rectFromSDL(usable))});
    }
    // The menu bar strip is ours, so the display does not leave it out of the first screen.
    if (menuBar_ && !screens.empty()) {
        Rect& visible = screens[0].visibleFrame;
        float barBottom = screens[0].frame.origin.y + screens[0].frame.size.height - MenuBarView::height;
        visible.size.height = std::max(0.0f, std::min(visible.origin.y + visible.size.height, barBottom) - visible.origin.y);
    }
    if (!screens.empty()) Screen::setScreens(screens);
}

void SDLDisplay::attach(Application& application) {
    application.setEventSource(this);
    readScreens();
    Cursor::setDisplay({[this](Cursor* cursor) { cursors_->show(cursor); },
                        [this](bool hidden) { cursors_->setHidden(hidden); }});
    PasteboardServer::install(std::make_shared<SDLClipboard>());
    application.setMenuBarOpener([this] {
        if (auto* bar = menuBar_ ? dynamicCast<MenuBarView>(menuBar_->contentView()) : nullptr)
            bar->trackMenuAtTitle(0);
    });
    DragSession::setDriver([this](DragSession* session) { driveDrag(session); });
    // Pop-up buttons show their menu just below themselves.
    PopUpButtonCell::setMenuTracker([](PopUpButtonCell* cell, Menu* menu) -> long {
        auto* view = dynamicCast<View>(cell->controlView());
        if (!view || !view->window()) return -1;
        Rect bounds = view->bounds();
        Point corner = MakePoint(bounds.origin.x, view->isFlipped() ? bounds.origin.y + bounds.size.height : bounds.origin.y);
        return TrackMenu(menu, view->window()->convertBaseToScreen(view->convertPointToView(corner, nullptr)));
    });
    if (x11Display_) {
        SetBeepSound([display = static_cast<Display*>(x11Display_)] {
            XBell(display, 0);
            XFlush(display);
        });
    }
}

SDLWindowHost* SDLDisplay::host(Window* window, bool create) {
    auto found = hosts_.find(window);
    if (found != hosts_.end()) return found->second.get();
    if (!create) return nullptr;
    auto made = std::make_unique<SDLWindowHost>(window, coordinates_);
    if (!made->valid()) return nullptr;
    return hosts_.emplace(window, std::move(made)).first->second.get();
}

SDLWindowHost* SDLDisplay::hostFor(Window* window) const {
    auto found = hosts_.find(window);
    return found == hosts_.end() ? nullptr : found->second.get();
}

SDLWindowHost* SDLDisplay::hostWithID(std::uint32_t windowID) const {
    for (auto& [window, host] : hosts_)
        if (host->windowID() == windowID) return host.get();
    return nullptr;
}

Ref<GraphicsContext> SDLDisplay::makeContext(Window* window) {
    SDLWindowHost* h = host(window, true);
    Ref<GraphicsContext> context = h ? h->makeContext() : nullptr;
    if (context) return context;
    // A display whose pixels cairo cannot share: the window draws, unseen, into memory.
    Rect frame = window->frame();
    return GraphicsContext::contextWithPixelSize(std::max(1, static_cast<int>(std::ceil(frame.size.width))),
                                                 std::max(1, static_cast<int>(std::ceil(frame.size.height))));
}

bool SDLDisplay::contextIsStale(Window* window) const {
    SDLWindowHost* h = hostFor(window);
    return h && h->contextIsStale();
}

void SDLDisplay::flush(Window* window, const std::vector<Rect>& damage) {
    // A main menu set or replaced since the bar was last drawn.
    if (window != menuBar_.get() && Application::sharedApplication()->mainMenu()) syncMenuBar();
    if (SDLWindowHost* h = hostFor(window)) {
        h->syncAttributes();
        h->push(damage);
    }
}

void SDLDisplay::syncMenuBar() {
    auto* menu = dynamicCast<Menu>(Application::sharedApplication()->mainMenu());
    if (!menu || syncingMenuBar_) return;
    syncingMenuBar_ = true;
    if (!menuBar_) {
        std::vector<Ref<Screen>> screens = Screen::screens();
        Rect screen = screens.empty() ? MakeRect(0, 0, 1440, 900) : screens[0]->frame();
        menuBar_ = Window::withContentRect(MakeRect(screen.origin.x, screen.origin.y + screen.size.height -
                                                                          MenuBarView::height,
                                                    screen.size.width, MenuBarView::height),
                                           BorderlessWindowMask);
        menuBar_->setReleasedWhenClosed(false);
        // No title bar, so no title: a window list never shows a made-up "Window".
        menuBar_->setTitle("");
        menuBar_->setLevel(MainMenuWindowLevel);
        auto bar = make<MenuBarView>(MakeRect(0, 0, screen.size.width, MenuBarView::height));
        menuBar_->setContentView(bar.get());
        menuBar_->orderFront(nullptr);
        readScreens();
    }
    auto* bar = dynamicCast<MenuBarView>(menuBar_->contentView());
    if (bar && bar->menu() != menu) bar->setMenu(menu);
    menuBar_->displayIfNeeded();
    syncingMenuBar_ = false;
}

void SDLDisplay::orderChanged(Window* window) {
    if (window != menuBar_.get() && window->isVisible()) syncMenuBar();
    SDLWindowHost* h = host(window, window->isVisible() || window->isMiniaturized());
    if (!h) return;
    h->syncAttributes();
    if (window->isVisible()) keepInFrontOfOwner(window);
    h->syncVisibility();
    if (window->isVisible()) restackFrom(window);
    keepKeyboardWithKeyWindow(window);
}

void SDLDisplay::keepKeyboardWithKeyWindow(Window* changed) {
    // Showing, raising or hiding a window the keyboard never goes to (the tip
    // that follows the pointer, a menu) can leave the display's keyboard on
    // it or, once it is hidden, nowhere: every key would be lost. A window
    // made key before it was on screen could not take the keyboard then, so
    // it takes it as it shows. But an ordinary window coming up is about to
    // be made key more often than not (a panel brought up with the keyboard):
    // handing the keyboard back to the old key window first would have the
    // display report that focus late and make the old window key again.
    Application* app = Application::existing();
    Window* key = app ? app->keyWindow() : nullptr;
    if (!key || !app->isActive()) return;
    if (key == changed ? !changed->isVisible() : changed->isVisible() && changed->canBecomeKeyWindow()) return;
    handKeyboardTo(key);
}

void SDLDisplay::handKeyboardTo(Window* window) {
    SDLWindowHost* h = window ? hostFor(window) : nullptr;
    if (h && h->takeKeyboard()) translator_.keyboardHandedOver();
}

void SDLDisplay::restackFrom(Window* window) {
    // The display only raises: raise the window, then those in front of it, back to front.
    std::vector<Ref<Window>> ordered = Application::sharedApplication()->orderedWindows();
    auto at = std::find_if(ordered.begin(), ordered.end(), [&](const Ref<Window>& w) { return w.get() == window; });
    if (at == ordered.end()) return;
    for (auto it = std::make_reverse_iterator(at + 1); it != ordered.rend(); ++it)
        if (SDLWindowHost* h = hostFor(it->get())) h->raise();
}

void SDLDisplay::keepInFrontOfOwner(Window* window) {
    SDLWindowHost* h = hostFor(window);
    if (!h) return;
    // Raising alone does not hold under a window manager: openbox counts a
    // floating utility panel (the music browser) as transient for all of the
    // program's windows and keeps it above every one that is not its own
    // transient, so a modal panel opened over it went behind it, keyboard
    // and all. A modal panel is transient for the window in front of which
    // it opened: the front-most titled window below its level.
    const int level = window->level();
    Window* owner = nullptr;
    if (window->isVisible() && (window->styleMask() & TitledWindowMask) && level >= ModalPanelWindowLevel &&
        level < MainMenuWindowLevel)
        for (const Ref<Window>& other : Application::sharedApplication()->orderedWindows())
            if (other.get() != window && other->isVisible() && (other->styleMask() & TitledWindowMask) &&
                other->level() < level && hostFor(other.get())) {
                owner = other.get();
                break;
            }
    h->standInFrontOf(owner ? hostFor(owner) : nullptr);
}

void SDLDisplay::frameChanged(Window* window) {
    if (SDLWindowHost* h = hostFor(window)) h->syncFrame();
}

bool SDLDisplay::isStaleSizeReport(Window* window, Size contentSize) {
    SDLWindowHost* h = hostFor(window);
    return h && h->isStaleSizeReport(contentSize);
}

void SDLDisplay::attributesChanged(Window* window) {
    if (SDLWindowHost* h = hostFor(window)) {
        h->syncAttributes();
        keepInFrontOfOwner(window);
    }
}

void SDLDisplay::keyChanged(Window* window) { handKeyboardTo(window); }

bool SDLDisplay::isStaleFocusReport(Window*, Point value) { return translator_.isStaleFocusReport(value); }

void SDLDisplay::windowWillDie(Window* window) { hosts_.erase(window); }

void SDLDisplay::handle(const SDL_Event& event, EventQueue& queue) {
    switch (event.type) {
    case SDL_DISPLAYEVENT: readScreens(); break;
    case SDL_DROPBEGIN:
        dropping_ = true;
        dropWindow_ = event.drop.windowID;
        dropped_ = {};
        break;
    case SDL_DROPFILE: case SDL_DROPTEXT:
        if (event.drop.file) {
            if (event.type == SDL_DROPFILE) {
                dropped_.paths.emplace_back(event.drop.file);
            } else {
                // The display hands a text over line by line.
                if (!dropped_.text.empty()) dropped_.text += '\n';
                dropped_.text += event.drop.file;
            }
            SDL_free(event.drop.file);
        }
        if (!dropping_) {
            dropWindow_ = event.drop.windowID;
            runOutsideDrop();
        }
        break;
    case SDL_DROPCOMPLETE:
        dropping_ = false;
        dropWindow_ = event.drop.windowID ? event.drop.windowID : dropWindow_;
        runOutsideDrop();
        break;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION:
        followPress(event);
        translator_.translate(event, queue);
        break;
    case SDL_SYSWMEVENT:
        translator_.noteDisplayKeyState(sdlDisplayKeyModifiers(event));
        translator_.noteDisplayPointer(sdlDisplayPointer(event));
        break;
    default: translator_.translate(event, queue); break;
    }
}

void SDLDisplay::followPress(const SDL_Event& event) {
    // Without a capture the library drops the pointer's moves outside the
    // pressed window, so a drag out of a panel (a colour or an appearance
    // onto a page) never reached the window it crossed into. The press has
    // just made its window the library's mouse focus: capture that one.
    if (event.type == SDL_MOUSEMOTION) {
        // A release the display never reported must not keep the pointer.
        if (heldButtons_ && event.motion.state == 0) {
            heldButtons_ = 0;
            SDL_CaptureMouse(SDL_FALSE);
        }
        return;
    }
    const unsigned button = SDL_BUTTON(event.button.button);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (!heldButtons_) SDL_CaptureMouse(SDL_TRUE);
        heldButtons_ |= button;
    } else if (heldButtons_ & button) {
        heldButtons_ &= ~button;
        if (!heldButtons_) SDL_CaptureMouse(SDL_FALSE);
    }
}

std::optional<Point> SDLDisplay::pointerLocation() const {
    int gx, gy;
    SDL_GetGlobalMouseState(&gx, &gy);
    return coordinates_.fromDisplay(MakeRect(gx, gy, 0, 0)).origin;
}

void SDLDisplay::runOutsideDrop() {
    DroppedData data = std::move(dropped_);
    dropped_ = {};
    Application* app = Application::existing();
    if (data.empty() || !app) return;
    // The display tells no place: the drop lands where the pointer is, in
    // the window under it, else in the window the display named.
    int gx, gy;
    SDL_GetGlobalMouseState(&gx, &gy);
    const Point pointer = coordinates_.fromDisplay(MakeRect(gx, gy, 0, 0)).origin;
    Window* target = nullptr;
    for (const Ref<Window>& window : app->orderedWindows())
        if (window->isVisible() && !window->ignoresMouseEvents() && window.get() != menuBar_.get() &&
            PointInRect(pointer, window->frame())) {
            target = window.get();
            break;
        }
    if (!target) {
        SDLWindowHost* h = hostWithID(dropWindow_);
        if (!h) {
            SDL_Window* focus = SDL_GetMouseFocus();
            h = focus ? hostWithID(SDL_GetWindowID(focus)) : nullptr;
        }
        target = h ? h->window() : nullptr;
    }
    if (!target) return;
    app->eventQueue().post(MakeDataDropEvent(target, target->convertScreenToBase(pointer), std::move(data)).get());
}

bool SDLDisplay::drain(EventQueue& queue) {
    std::size_t before = queue.count();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event, queue);
    translator_.finishBatch(queue);
    return queue.count() != before;
}

void SDLDisplay::waitForEvents(EventQueue& queue, TimeInterval deadline) {
    if (drain(queue)) return;
    TimeInterval left = deadline - Clock::current().now();
    if (left <= 0) return;
    int timeout = deadline == std::numeric_limits<TimeInterval>::infinity()
                      ? -1
                      : static_cast<int>(std::min<TimeInterval>(std::ceil(left * 1000), INT_MAX));
    if (descriptor_ >= 0) {
        auto* display = static_cast<Display*>(x11Display_);
        // What the connection already read sits in its queue, where poll cannot see it.
        if (XPending(display) == 0) {
            pollfd fd{descriptor_, POLLIN, 0};
            poll(&fd, 1, timeout);
        }
    } else {
        SDL_WaitEventTimeout(nullptr, timeout < 0 ? INT_MAX : timeout);
    }
    drain(queue);
}

void SDLDisplay::driveDrag(DragSession* session) {
    if (const OutsideDrop* drop = CurrentOutsideDrop()) {
        session->moveTo(drop->window, drop->point, ModifierFlagsForKeyState(static_cast<std::uint16_t>(SDL_GetModState())));
        session->drop();
        return;
    }
    // A drag from our own windows follows the real pointer until the button goes up; Escape cancels it.
    // The windows are drawn as the destinations change them (a drop target lit under the pointer).
    Application* app = Application::sharedApplication();
    auto drawWindows = [app] {
        for (const Ref<Window>& window : app->orderedWindows()) window->displayIfNeeded();
    };
    // A loaded program may have handed the drag's later moves, even its
    // release, to the application's queue with the press: they come before
    // whatever the display still holds, and the drag must end on that release.
    constexpr EventMask queuedDragMask = MouseMovedMask | LeftMouseDraggedMask | RightMouseDraggedMask |
                                         OtherMouseDraggedMask | LeftMouseUpMask | RightMouseUpMask | OtherMouseUpMask;
    constexpr EventMask queuedReleaseMask = LeftMouseUpMask | RightMouseUpMask | OtherMouseUpMask;
    while (!session->hasEnded()) {
        Ref<Event> queued = app->eventQueue().take(queuedDragMask, true);
        if (!queued) break;
        if (Window* window = queued->window()) {
            session->moveTo(window, queued->locationInWindow(), queued->modifierFlags());
            drawWindows();
        }
        if (queued->mask() & queuedReleaseMask) session->drop();
    }
    // The library's capture of the pressed window does not last the whole
    // drag (a window the drag changes takes it away), and then it reports
    // neither the moves over bare screen nor the release there: the drag
    // looks at the pointer itself as well, so a row dragged out of its table
    // and dropped on the desktop still leaves it and ends there.
    Point lastGlobal{};
    bool pointerKnown = false;
    auto followPointer = [&] {
        int gx, gy;
        std::uint32_t buttons = SDL_GetGlobalMouseState(&gx, &gy);
        Point global = coordinates_.fromDisplay(MakeRect(gx, gy, 0, 0)).origin;
        unsigned flags = ModifierFlagsForKeyState(static_cast<std::uint16_t>(SDL_GetModState()));
        if (!pointerKnown || global.x != lastGlobal.x || global.y != lastGlobal.y) {
            session->moveToScreenPoint(global, flags);
            drawWindows();
        }
        pointerKnown = true;
        lastGlobal = global;
        if (buttons & (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK)) return;
        session->drop();
        // The release the library may yet report belongs to this drag.
        SDL_PumpEvents();
        SDL_Event release;
        while (SDL_PeepEvents(&release, 1, SDL_GETEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP) > 0) followPress(release);
        if (heldButtons_) {
            heldButtons_ = 0;
            SDL_CaptureMouse(SDL_FALSE);
        }
    };
    while (!session->hasEnded()) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 50)) {
            followPointer();
            if (session->hasEnded()) break;
            session->rest(0.05);
            drawWindows();
            continue;
        }
        unsigned flags = ModifierFlagsForKeyState(static_cast<std::uint16_t>(SDL_GetModState()));
        SDLWindowHost* h = nullptr;
        if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONUP) {
            followPress(event);
            const bool moved = event.type == SDL_MOUSEMOTION;
            std::optional<SDLEventTranslator::PointerReport> report = translator_.takePointerStamp(
                moved ? SDLEventTranslator::PointerReport::Kind::Motion : SDLEventTranslator::PointerReport::Kind::Release);
            const int x = moved ? event.motion.x : event.button.x;
            const int y = moved ? event.motion.y : event.button.y;
            std::uint32_t id = event.type == SDL_MOUSEMOTION ? event.motion.windowID : event.button.windowID;
            h = hostWithID(id);
            // The server's own screen place: the library reports it in the
            // window that has its capture, not always the one it names.
            std::optional<std::pair<int, int>> onScreen;
            if (report) {
                onScreen = std::make_pair(report->screenX, report->screenY);
            } else if (h && h->window()) {
                int wx, wy;
                SDL_GetWindowPosition(h->sdlWindow(), &wx, &wy);
                onScreen = std::make_pair(wx + x, wy + y);
            }
            if (onScreen) {
                Point global = coordinates_.fromDisplay(MakeRect(onScreen->first, onScreen->second, 0, 0)).origin;
                session->moveToScreenPoint(global, flags);
                drawWindows();
            }
            if (event.type == SDL_MOUSEBUTTONUP) session->drop();
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
            session->cancel();
            continue;
        }
        // A window shown during the drag (the ring around a row a colour is
        // over) was drawn before the display mapped it, and those pixels are
        // lost: it must be drawn again now, not once the drag is over and it
        // is gone.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            if (SDLWindowHost* exposed = hostWithID(event.window.windowID); exposed && exposed->window())
                exposed->window()->setAllViewsNeedDisplay();
            drawWindows();
            continue;
        }
        handle(event, app->eventQueue());
    }
}

} // namespace ns
