/*
 * Implements the window: its frame and layout, the keyboard focus, the delivery of events to
 * views, ordering, closing, child windows, the toolbar strip, drawing and cursor rectangles.
 * Changes of frame end in frameDidChange, which lays out the content view and strip, moves the
 * children, tells the display backend and posts the notifications. Mouse presses go to the view
 * found by viewAtPoint, and drags and releases follow the pressed view, while keys go to the first
 * responder. The application holds the key and main windows and the window order, so those methods
 * ask it. Delegates and observers can run arbitrary code, so many methods hold a reference to the
 * window while they work.
 */
#include "appkit/Window.h"

#include "appkit/ToolTipManager.h"

#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MenuItem.h"
#include "appkit/Screen.h"
#include "appkit/SelectorCall.h"
#include "appkit/ToolTipManager.h"
#include "appkit/Toolbar.h"
#include "appkit/display/DisplayBackend.h"
#include "appkit/ToolbarView.h"
#include "appkit/WindowShape.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Log.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Format.h"
#include "foundation/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace ns {

NS_DEFINE_CLASS_NAMED(Window, "NSWindow")

NS_DEFINE_STRINGS(NSWindowDidBecomeKeyNotification, NSWindowDidResignKeyNotification,
                  NSWindowDidBecomeMainNotification, NSWindowDidResignMainNotification,
                  NSWindowWillCloseNotification, NSWindowDidMoveNotification, NSWindowDidResizeNotification,
                  NSWindowDidUpdateNotification, NSWindowWillMiniaturizeNotification,
                  NSWindowDidMiniaturizeNotification);

namespace {

// Numbers start at 1, which leaves 0 free to mean "no other window" in orderWindow.
int nextWindowNumber = 1;

// The user defaults key for a saved frame: the name "Main" gives "NSWindow Frame Main". Saving,
// restoring and removing must build the key the same way, so they share this function.
std::string savedFrameKey(std::string_view name) { return "NSWindow Frame " + std::string(name); }

} // namespace

// A key without a case of its own, such as 7 or 12, gets the normal level and is not treated as an
// error.
int WindowLevelForKey(int key) {
    switch (key) {
    case 4: return NormalWindowLevel;
    case 5: return FloatingWindowLevel;
    case 6: return TornOffMenuWindowLevel;
    case 8: return MainMenuWindowLevel;
    case 9: return StatusWindowLevel;
    case 10: return ModalPanelWindowLevel;
    case 11: return PopUpMenuWindowLevel;
    case 13: return ScreenSaverWindowLevel;
    default: return NormalWindowLevel;
    }
}

// Enters the window's methods and properties in its method table, where they are found by
// selector. The casts on frameRectForContentRect and contentRectForFrameRect choose between two
// overloads, the static one that takes a style mask and the const member that takes just the
// rectangle, since the bare name would be ambiguous.
void Window::describeClass(ClassBuilder<Window>& b) {
    NS_METHODS(b, setFrameOrigin, setFrameTopLeftPoint, setContentSize, center, cascadeTopLeftFromPoint, screen,
               stringWithSavedFrame, setFrameFromString, setFrameAutosaveName, frameAutosaveName, saveFrameUsingName,
               setFrameUsingName, convertBaseToScreen, convertScreenToBase, mouseLocationOutsideOfEventStream,
               windowNumber, makeFirstResponder, selectKeyViewFollowingView, selectKeyViewPrecedingView,
               selectNextKeyView, selectPreviousKeyView, endEditingFor, currentEvent, isVisible,
               makeKeyAndOrderFront, orderFront, orderBack, orderOut, orderFrontRegardless, isKeyWindow, isMainWindow,
               canBecomeKeyWindow, canBecomeMainWindow, makeKeyWindow, makeMainWindow, becomeKeyWindow,
               resignKeyWindow, becomeMainWindow, resignMainWindow, performClose, close, miniaturize, deminiaturize,
               isMiniaturized, removeChildWindow, childWindows, parentWindow, attachedSheet, isSheet, display,
               displayIfNeeded, update, invalidateCursorRectsForView, resetCursorRects, undoManager,
               setTitleWithRepresentedFilename, animationResizeTime)
        .classMethod("frameRectForContentRect:styleMask:",
                     static_cast<Rect (*)(Rect, unsigned)>(&Window::frameRectForContentRect))
        .classMethod("contentRectForFrameRect:styleMask:",
                     static_cast<Rect (*)(Rect, unsigned)>(&Window::contentRectForFrameRect))
        .method("frameRectForContentRect:", static_cast<Rect (Window::*)(Rect) const>(&Window::frameRectForContentRect))
        .method("contentRectForFrameRect:", static_cast<Rect (Window::*)(Rect) const>(&Window::contentRectForFrameRect))
        .method("setFrame:display:", &Window::setFrameDisplay)
        .method("setFrame:display:animate:", &Window::setFrameDisplayAnimate)
        .method("constrainFrameRect:toScreen:", &Window::constrainFrameRect)
        NS_MEMBERS(zoom, performZoom)
        .method("fieldEditor:forObject:", &Window::fieldEditor)
        .method("orderWindow:relativeTo:", &Window::orderWindowRelativeTo)
        .method("addChildWindow:ordered:",
                +[](Window* self, Window* child, int place) {
                    // Zero counts as Above here, unlike in orderWindowRelativeTo, where zero takes
                    // the window off the screen.
                    self->addChildWindow(child, place < 0 ? WindowOrderingMode::Below : WindowOrderingMode::Above);
                })
        NS_PROPERTIES((frame), (contentView, setContentView), (toolbar, setToolbar))
        NS_MEMBERS(toggleToolbarShown, validateMenuItem, runToolbarCustomizationPalette)
        NS_PROPERTIES((styleMask, setStyleMask), (title, setTitle),
                      (representedFilename, setRepresentedFilename), (firstResponder),
                      (initialFirstResponder, setInitialFirstResponder),
                      (acceptsMouseMovedEvents, setAcceptsMouseMovedEvents), (level, setLevel),
                      (hidesOnDeactivate, setHidesOnDeactivate), (worksWhenModal, setWorksWhenModal),
                      (isReleasedWhenClosed, setReleasedWhenClosed), (isDocumentEdited, setDocumentEdited),
                      (minSize, setMinSize), (maxSize, setMaxSize), (aspectRatio, setAspectRatio),
                      (isOpaque, setOpaque), (alphaValue, setAlphaValue), (hasShadow, setHasShadow))
        .method("invalidateShadow", &Window::invalidateShadow)
        NS_PROPERTIES((ignoresMouseEvents, setIgnoresMouseEvents), (backgroundColor, setBackgroundColor),
                      (showsResizeIndicator, setShowsResizeIndicator),
                      (viewsNeedDisplay, setViewsNeedDisplay), (delegate, setDelegate),
                      (windowController, setWindowController));
    b NS_MEMBERS(setReleasedWhenClosed, setDocumentEdited, setOpaque);
}

// The rectangle is the content's, so the frame is 100 wide and 100 plus the title bar's height
// tall.
Window::Window() : Window(MakeRect(0, 0, 100, 100), TitledWindowMask, BackingStoreType::Buffered, true) {}

// The caller gives the content rectangle and the frame is worked out from it. The frame is
// computed from the styleMask parameter, not the member, so it does not depend on the order in
// which the members are initialized. The last argument, the defer flag, has no effect.
Window::Window(Rect contentRect, unsigned styleMask, BackingStoreType backing, bool)
    : frame_(frameRectForContentRect(contentRect, styleMask)), styleMask_(styleMask), backing_(backing),
      windowNumber_(nextWindowNumber++) {
    auto content = make<View>(MakeRect(0, 0, contentRect.size.width, contentRect.size.height));
    // The content view follows both dimensions of whatever holds it; the window itself sizes it
    // directly in frameDidChange.
    content->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    setContentView(content.get());
    // Comes last, so the application is handed a window that already has its number, frame and
    // content view.
    Application::sharedApplication()->windowWasMade(this);
}

Ref<Window> Window::withContentRect(Rect contentRect, unsigned styleMask, BackingStoreType backing, bool defer) {
    return make<Window>(contentRect, styleMask, backing, defer);
}

// Undoes the links from outside to the window. The application and the display backend are looked
// up with existing(), and each is checked for null, so that a window dying early or late does not
// depend on either being there.
Window::~Window() {
    ForgetWindowShape(this);
    // A sheet outliving its window would stay up with nothing to attach to.
    if (Application* app = Application::existing(); app && attachedSheet_)
        app->endSheet(attachedSheet_.get(), RunAbortedResponse);
    // Someone else may still hold the content view after the window is gone, so its window and its
    // next responder are cleared rather than left pointing here.
    if (contentView_) {
        contentView_->setWindowOfTree(nullptr);
        contentView_->setNextResponder(nullptr);
    }
    if (toolbarView_) toolbarView_->setWindowOfTree(nullptr);
    if (Application* app = Application::existing()) app->windowWillDie(this);
    if (DisplayBackend* backend = DisplayBackend::existing()) backend->windowWillDie(this);
}

std::string Window::description() const {
    return format("<NSWindow %d \"%@\" %@>", windowNumber_, title_, StringFromRect(frame_));
}

// Tells the delegate first, if it has the method, and then the observers, with the same
// notification object. Either may drop the last other reference to the window, hence the one held
// here until both are done.
void Window::notify(const char* name, const char* delegateSelector) {
    Ref<Window> keep(this);
    auto note = Notification::notificationWithName(name, this);
    if (Object* d = delegate(); d && d->respondsToSelector(SEL(delegateSelector)))
        d->performSelector(SEL(delegateSelector), note.get());
    NotificationCenter::defaultCenter()->postNotification(note.get());
}

// ---- Frames -----------------------------------------------------------------

namespace {

// The utility bit counts only together with the titled bit: a utility window without a title has
// no bar and gets 0.
float titleBarHeight(unsigned styleMask) {
    if (!(styleMask & TitledWindowMask)) return 0;
    return (styleMask & UtilityWindowMask) ? UtilityTitleBarHeight : TitleBarHeight;
}

} // namespace

// The title bar lies on top and the origin is at the bottom left, so the origin and width are the
// same for both rectangles and just the height differs.
Rect Window::frameRectForContentRect(Rect contentRect, unsigned styleMask) {
    contentRect.size.height += titleBarHeight(styleMask);
    return contentRect;
}

// The height stops at zero, so a frame shorter than its title bar has an empty content rectangle.
// Converting such a rectangle back gives a taller frame than the one started from.
Rect Window::contentRectForFrameRect(Rect frameRect, unsigned styleMask) {
    frameRect.size.height = std::max(0.0f, frameRect.size.height - titleBarHeight(styleMask));
    return frameRect;
}

// The one entry for ordinary frame changes, which keeps the size within minSize_ and maxSize_. A
// frame that is unchanged after clamping returns at once: no notification is posted, and nothing
// is drawn even with display set.
void Window::setFrame(Rect frame, bool display) {
    // std::clamp needs its lower limit not to exceed the upper one. Taking the larger of the two
    // as the upper limit ensures that, and lets the minimum win: a minimum of 200 with a maximum
    // of 100 gives 200.
    frame.size.width = std::clamp(frame.size.width, minSize_.width, std::max(minSize_.width, maxSize_.width));
    frame.size.height = std::clamp(frame.size.height, minSize_.height, std::max(minSize_.height, maxSize_.height));
    Rect old = frame_;
    if (frame == old) return;
    frame_ = frame;
    frameDidChange(old);
    if (display) this->display();
}

// Moves the window to the frame in steps and returns when it has arrived. A hidden window, or a
// duration that is not above zero, takes the plain setFrame path. Each step is a full setFrame, so
// the delegate and observers hear of the frames in between and may run code during the loop.
void Window::setFrameDisplayAnimate(Rect frame, bool display, bool animate) {
    TimeInterval duration = animate && visible_ ? animationResizeTime(frame) : 0;
    if (!(duration > 0)) return setFrame(frame, display);
    Ref<Window> keep(this);
    // Sixty steps a second; the clock decides how long each takes, so a test's
    // manual clock runs the whole animation at once.
    constexpr TimeInterval step = 1.0 / 60;
    Clock& clock = Clock::current();
    Rect start = frame_;
    TimeInterval begin = clock.now();
    for (;;) {
        // Progress comes from the time passed, not from a count of steps, so slow drawing makes
        // the steps larger instead of the animation longer. With a duration of 0.2 and 0.05 gone,
        // t is 0.25, and an origin going from 100 to 300 stands at 150.
        double t = std::min(1.0, (clock.now() - begin) / duration);
        if (t >= 1) break;
        auto between = [t](float from, float to) { return std::round(from + static_cast<float>(t) * (to - from)); };
        setFrame(MakeRect(between(start.origin.x, frame.origin.x), between(start.origin.y, frame.origin.y),
                          between(start.size.width, frame.size.width), between(start.size.height, frame.size.height)),
                 display);
        clock.waitUntil(clock.now() + step);
    }
    // The steps in between are rounded to whole units; this last call sets the frame as it was
    // asked for, within the size limits.
    setFrame(frame, display);
}

// Brings everything that depends on the frame up to date. Callers store the new frame_ first and
// pass the one before it, and the size and origin are compared separately, so a plain move neither
// lays out the views nor drops the context. The views are laid out before anyone is notified, so
// handlers find them in their new places.
void Window::frameDidChange(Rect old) {
    Ref<Window> keep(this);
    if (frame_.size != old.size) {
        Rect content = contentRectForFrameRect(frame_);
        // The strip takes the top of the content area and the content view what is left under it.
        // With a content height of 400 and a strip of 50, the content view is 350 tall and the
        // strip starts at y 350.
        float below = std::max(0.0f, content.size.height - toolbarHeight_);
        if (contentView_) contentView_->setFrame(MakeRect(0, 0, content.size.width, below));
        if (toolbarView_) toolbarView_->setFrame(MakeRect(0, below, content.size.width, toolbarHeight_));
        // With no context held, the next graphicsContext() call asks the backend for a new one.
        context_ = nullptr; // the backing store follows the size
        // A new backing store holds nothing yet: the strip, laid out again
        // for the new width, must be drawn as well as the content.
        setAllViewsNeedDisplay();
    }
    if (frame_.origin != old.origin) {
        // Children are moved by the same distance, so they keep their place relative to this
        // window. Each child's own frameDidChange then moves its children in turn.
        moveChildren(frame_.origin.x - old.origin.x, frame_.origin.y - old.origin.y);
        notify(NSWindowDidMoveNotification, "windowDidMove:");
    }
    // The display is told before the resize notification goes out, so a handler that draws does so
    // after the backend has heard of the change.
    DisplayBackend::current().frameChanged(this);
    if (frame_.size != old.size) notify(NSWindowDidResizeNotification, "windowDidResize:");
    // While an autosave name is set, each change that comes through here is written to the user
    // defaults, whether the user or the program made it.
    if (!frameAutosaveName_.empty()) saveFrameUsingName(frameAutosaveName_);
}

void Window::setFrameOrigin(Point origin) { setFrame({origin, frame_.size}, false); }

// Frames are kept by their bottom left corner, so the current height is taken off: a top at 700
// with a height of 300 puts the origin at y 400.
void Window::setFrameTopLeftPoint(Point point) {
    setFrameOrigin({point.x, point.y - frame_.size.height});
}

// Works from the content outwards: the strip's height is added to the size asked for, then the
// title bar's, which gives the whole frame.
void Window::setContentSize(Size size) {
    Rect content = contentRectForFrameRect(frame_);
    // The content view's size: a shown toolbar's strip comes on top.
    size.height += toolbarHeight_;
    // Growing from the same bottom edge would push the title bar up, so the origin is set again
    // below. For a frame from y 100 to 400 that becomes 250 tall, the origin goes to 150 and the
    // top stays at 400.
    Rect frame = frameRectForContentRect({content.origin, size});
    // The top edge stays where it is.
    frame.origin.y = MaxY(frame_) - frame.size.height;
    setFrame(frame, false);
}

// The screen that shows the largest area of the window, or null when the window overlaps none.
// Callers that need a screen fall back on the main one.
Screen* Window::screen() const {
    auto screens = Screen::screens();
    Screen* best = nullptr;
    float bestArea = 0;
    for (const Ref<Screen>& s : screens) {
        Rect overlap = IntersectionRect(frame_, s->frame());
        float area = overlap.size.width * overlap.size.height;
        // The strict comparison leaves out overlaps without area, and for equal areas keeps the
        // screen that was listed first.
        if (area > bestArea) {
            best = s.get();
            bestArea = area;
        }
    }
    return best;
}

// Centres the window on the screen it is mostly on, within the visible frame.
void Window::center() {
    Screen* s = screen() ? screen() : Screen::mainScreen();
    Rect visible = s->visibleFrame();
    float x = MidX(visible) - frame_.size.width / 2;
    // A little above the middle, where the eye expects a new window.
    float y = visible.origin.y + (visible.size.height - frame_.size.height) * 2 / 3;
    setFrameOrigin({std::floor(x), std::floor(y)});
}

// Places the window with its top left at the point and returns the point for the next window, one
// title bar's height to the right and down. Passing each result to the next window's call lays the
// windows out in steps with their title bars showing.
Point Window::cascadeTopLeftFromPoint(Point topLeft) {
    // The zero point means "no point yet": the cascade then starts from where this window already
    // is.
    if (topLeft.x == 0 && topLeft.y == 0) topLeft = {MinX(frame_), MaxY(frame_)};
    Screen* s = screen() ? screen() : Screen::mainScreen();
    Rect visible = s->visibleFrame();
    // Keep the title bar on the screen: start over at the top left when the cascade runs off.
    if (topLeft.y > MaxY(visible) || topLeft.y - frame_.size.height < MinY(visible) ||
        topLeft.x + frame_.size.width > MaxX(visible))
        topLeft = {MinX(visible), MaxY(visible)};
    setFrameTopLeftPoint(topLeft);
    return {topLeft.x + TitleBarHeight, topLeft.y - TitleBarHeight};
}

// Switches between the standard frame, which is the screen's visible frame unless the delegate
// answers another, and the frame the window had before. On a 1000 by 700 screen a 400 by 300
// window first fills the screen, and the next call brings the 400 by 300 frame back.
void Window::zoom(Object*) {
    if (!(styleMask_ & ResizableWindowMask)) return;
    Ref<Window> keep(this);
    Screen* s = screen() ? screen() : Screen::mainScreen();
    Rect standard = s ? s->visibleFrame() : frame_;
    static const SEL willUseStandardFrame("windowWillUseStandardFrame:defaultFrame:");
    Ref<Object> answer;
    if (sendWithArguments(delegate(), willUseStandardFrame, {this, toObject(standard).get()}, &answer) && answer)
        standard = fromObject<Rect>(answer.get());
    // A window already at its standard frame goes back to where the user had it.
    bool atStandard = std::abs(frame_.size.width - standard.size.width) < 1 &&
                      std::abs(frame_.size.height - standard.size.height) < 1 &&
                      std::abs(frame_.origin.x - standard.origin.x) < 1 && std::abs(MaxY(frame_) - MaxY(standard)) < 1;
    // A width of zero means that no user frame has been remembered yet. The frames were compared
    // within one unit, and by their top edges, so a small rounding difference still counts as
    // being at the standard frame.
    if (atStandard && userFrame_.size.width > 0) {
        setFrame(userFrame_, true);
        return;
    }
    userFrame_ = frame_;
    setFrame(standard, true);
}

// Takes a frame size, not a content size, and lets the delegate change it before setFrame applies
// the limits. The top left corner stays put: with the top at 500 and a new height of 200 the
// origin goes to y 300.
void Window::resizeByUser(Size frameSize) {
    Ref<Window> keep(this);
    static const SEL willResize("windowWillResize:toSize:");
    Ref<Object> answer;
    if (sendWithArguments(delegate(), willResize, {this, toObject(frameSize).get()}, &answer) && answer)
        frameSize = fromObject<Size>(answer.get());
    setFrame(MakeRect(MinX(frame_), MaxY(frame_) - frameSize.height, frameSize.width, frameSize.height), true);
}

// Answers a corrected frame without moving the window. It looks at the top edge and the height; a
// window may still hang over the left, right or bottom edge.
Rect Window::constrainFrameRect(Rect frame, Screen* screen) const {
    if (!screen) return frame;
    Rect visible = screen->visibleFrame();
    // The title bar must stay reachable: not above the visible frame.
    if (MaxY(frame) > MaxY(visible)) frame.origin.y = MaxY(visible) - frame.size.height;
    // A resizable window taller than the screen is shortened, though not below its minimum, and
    // hung from the top. With a visible frame from 0 to 700 and a frame 900 tall it becomes 700
    // tall at y 0; with a minimum of 800 it becomes 800 tall at y -100.
    if (frame.size.height > visible.size.height && (styleMask_ & ResizableWindowMask)) {
        frame.size.height = std::max(minSize_.height, visible.size.height);
        frame.origin.y = MaxY(visible) - frame.size.height;
    }
    return frame;
}

// ---- Saved frames -----------------------------------------------------------

std::string Window::stringWithSavedFrame() const {
    // The text holds eight whole numbers: the window's x, y, width and height, then the same four
    // of the screen's visible frame. A window at 10.6, 20 of 300 by 200 on a screen of 1000 by 700
    // gives "11 20 300 200 0 0 1000 700 ", and setFrameFromString accepts the space at the end.
    Screen* s = screen() ? screen() : Screen::mainScreen();
    Rect v = s->visibleFrame();
    return format("%d %d %d %d %d %d %d %d ", static_cast<int>(std::lround(frame_.origin.x)),
                  static_cast<int>(std::lround(frame_.origin.y)), static_cast<int>(std::lround(frame_.size.width)),
                  static_cast<int>(std::lround(frame_.size.height)), static_cast<int>(v.origin.x),
                  static_cast<int>(v.origin.y), static_cast<int>(v.size.width), static_cast<int>(v.size.height));
}

// Reads what stringWithSavedFrame writes, or just the first four numbers. The text may come from
// stored settings, so it is checked in full before the window is touched, and false means that
// nothing was changed. The last four numbers are checked for range but do not affect the placing.
bool Window::setFrameFromString(const std::string& text) {
    std::istringstream in{text};
    std::vector<double> numbers;
    double n;
    while (in >> n) numbers.push_back(n);
    // Reading stops either at the end of the text or at something that is not a number, and eof
    // tells the two apart: "10 20 300 200 x" has four numbers but is refused. Empty text fails on
    // the count.
    if (!in.eof() || (numbers.size() != 4 && numbers.size() != 8)) return false;
    // Beyond any screen's coordinates (1e39 would not even be a float).
    constexpr double farthest = 1e7;
    for (double number : numbers)
        if (!std::isfinite(number) || std::fabs(number) > farthest) return false;
    if (numbers[2] <= 0 || numbers[3] <= 0) return false;
    Rect frame = MakeRect(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]),
                          static_cast<float>(numbers[2]), static_cast<float>(numbers[3]));
    // A window the user cannot resize takes just the position from the text, since its size is up
    // to the program and may have changed since the text was saved.
    if (!(styleMask_ & ResizableWindowMask)) frame.size = frame_.size;
    setFrame(placedOnScreen(frame), false);
    return true;
}

// A frame saved on a larger screen, or on one to the side of this one, is
// brought whole onto this screen's visible frame: no wider or taller than it
// (a window the display cannot make would not show at all), and moved in.
Rect Window::placedOnScreen(Rect frame) const {
    Screen* s = screen() ? screen() : Screen::mainScreen();
    if (!s) return frame;
    Rect visible = s->visibleFrame();
    // A screen without a usable area gives nothing to fit into, so the frame is left as it is.
    if (visible.size.width <= 0 || visible.size.height <= 0) return frame;
    // The minimum size is applied last and so wins over the screen's size. A fixed-size window
    // keeps its size and is just moved.
    if (styleMask_ & ResizableWindowMask) {
        frame.size.width = std::max(std::min(frame.size.width, visible.size.width), minSize_.width);
        frame.size.height = std::max(std::min(frame.size.height, visible.size.height), minSize_.height);
    }
    // When the frame is wider than the screen, both limits become the left edge, so the left side
    // shows and the right side runs off.
    frame.origin.x = std::clamp(frame.origin.x, MinX(visible), std::max(MinX(visible), MaxX(visible) - frame.size.width));
    // When the frame is too tall, the top is what stays visible. With a visible frame from 0 to
    // 700 and a height of 900 both limits are -200, which puts the top edge at 700.
    frame.origin.y = std::clamp(frame.origin.y, std::min(MinY(visible), MaxY(visible) - frame.size.height),
                                MaxY(visible) - frame.size.height);
    return frame;
}

// Ties the window's frame to a name in the user defaults: a frame saved under it is applied now,
// and later changes are saved. A name that another window already uses is refused with false,
// since the two would overwrite each other's frame. An empty name turns the saving off.
bool Window::setFrameAutosaveName(std::string name) {
    if (name == frameAutosaveName_) return true;
    if (!name.empty())
        if (Application* app = Application::existing())
            for (const Ref<Window>& w : app->windows())
                if (w.get() != this && w->frameAutosaveName_ == name) return false;
    // Set before the saved frame is applied, so that a frame moved to fit this screen is saved
    // again in its new form by frameDidChange.
    frameAutosaveName_ = std::move(name);
    // With nothing usable saved under the name, the present frame becomes the first saved one.
    if (!frameAutosaveName_.empty() && !setFrameUsingName(frameAutosaveName_)) saveFrameUsingName(frameAutosaveName_);
    return true;
}

void Window::saveFrameUsingName(const std::string& name) const {
    if (name.empty()) return;
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with(stringWithSavedFrame()).get(), savedFrameKey(name));
}

// False means that there was no saved frame or that it could not be used; the window's frame is
// then untouched.
bool Window::setFrameUsingName(const std::string& name) {
    Ref<Object> saved = UserDefaults::standardUserDefaults()->objectForKey(savedFrameKey(name));
    if (!saved) return false;
    // The user defaults can hold other kinds of objects under this key, so text is null for one
    // that is not a string. The message below quotes at most 80 characters of a bad string.
    const std::string* text = saved->textIfString();
    if (text && setFrameFromString(*text)) return true;
    // The caller keeps the window's own frame, and an autosaving window writes it over the bad one.
    std::string why = text ? "\"" + text->substr(0, 80) + "\" is not a frame on a screen" : "it is not text";
    Log("The saved frame of the window %@ is ignored (%@); the window keeps its default frame", name, why);
    return false;
}

void Window::removeFrameUsingName(const std::string& name) {
    UserDefaults::standardUserDefaults()->setObjectForKey(nullptr, savedFrameKey(name));
}

// ---- Coordinates ------------------------------------------------------------

Point Window::convertBaseToScreen(Point point) const { return {point.x + frame_.origin.x, point.y + frame_.origin.y}; }

// Base coordinates have their origin at the frame's bottom left corner: for a window at 100, 50
// the screen point 130, 90 is 30, 40.
Point Window::convertScreenToBase(Point point) const { return {point.x - frame_.origin.x, point.y - frame_.origin.y}; }

// Uses the pointer's present place and not that of an event, so it can be asked at any time. The
// result may lie outside the window, with negative coordinates to the left of it or below it.
Point Window::mouseLocationOutsideOfEventStream() const {
    return convertScreenToBase(Application::sharedApplication()->mouseLocation());
}

// ---- Content and responders -------------------------------------------------

void Window::setContentView(View* view) {
    // Setting the same view again does nothing, so it is not taken out and put back. A null view
    // is allowed and leaves the window without content, which is why the other methods check
    // contentView_.
    if (view == contentView_.get()) return;
    // The view may be owned by nothing but its present superview, and removeFromSuperview below
    // would then destroy it.
    Ref<View> keep(view);
    if (contentView_) {
        contentView_->viewWillMoveToWindow(nullptr);
        contentView_->setWindowOfTree(nullptr);
        contentView_->setNextResponder(nullptr);
        contentView_->viewDidMoveToWindow();
    }
    contentView_ = keep;
    if (!view) return;
    // A view has one place in a tree, so it leaves its old superview before this window claims it.
    if (view->superview()) view->removeFromSuperview();
    Rect content = contentRectForFrameRect(frame_);
    view->viewWillMoveToWindow(this);
    // Sized before it joins the window, to the content area without the toolbar strip, which is
    // the same layout that frameDidChange keeps up later.
    view->setFrame(MakeRect(0, 0, content.size.width, std::max(0.0f, content.size.height - toolbarHeight_)));
    view->setWindowOfTree(this);
    // Ends the views' responder chain at the window, so a key that no view handles reaches
    // Window::keyDown.
    view->setNextResponder(this);
    view->viewDidMoveToWindow();
    view->setNeedsDisplay(true);
}

// The title is the part after the last slash, so "/tmp/notes.txt" gives "notes.txt"; a path
// without a slash is used whole.
void Window::setTitleWithRepresentedFilename(std::string path) {
    representedFilename_ = path;
    auto slash = path.find_last_of('/');
    title_ = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Moves the keyboard in three steps: the current responder must agree to resign, the window takes
// over for a moment, and the new one must accept. Null gives the keyboard to the window itself.
// The result tells whether the change went through.
bool Window::makeFirstResponder(Responder* responder) {
    Ref<Window> keep(this);
    Responder* current = firstResponder();
    if (responder == current) return true;
    // A refusal here, for instance from an editor whose text is not valid yet, leaves the focus
    // exactly as it was.
    if (current && !send(current, messages::resignFirstResponder, &Responder::resignFirstResponder)) return false;
    Ref<Responder> newResponder(responder);
    if (!responder) {
        firstResponder_ = this;
        return true;
    }
    // Between the two the window answers; a responder that hands the keyboard
    // on while it becomes first responder (a text field to its field editor)
    // keeps what it handed on.
    firstResponder_ = this;
    // The old responder has already resigned, so when the new one refuses, the keyboard stays with
    // the window and does not go back.
    if (responder != this && (!send(responder, messages::acceptsFirstResponder, &Responder::acceptsFirstResponder) ||
                              !send(responder, messages::becomeFirstResponder, &Responder::becomeFirstResponder))) {
        firstResponder_ = this;
        return false;
    }
    // If the window is no longer the first responder, becomeFirstResponder has passed the keyboard
    // on, and that choice must not be overwritten.
    if (firstResponder() == this) firstResponder_ = responder;
    return true;
}

// Builds the loop afresh on each call by walking the content view's tree, so views that are added,
// hidden or disabled need no bookkeeping. A hidden view is left out with its whole subtree. Null
// means that no view accepts the keyboard.
View* Window::keyViewLoopAfter(View* view, bool forward) const {
    // The key-view loop: the views that accept the keyboard, in tree order.
    std::vector<View*> loop;
    std::function<void(View*)> collect = [&](View* v) {
        if (v->isHidden()) return;
        if (send(v, messages::acceptsFirstResponder, &Responder::acceptsFirstResponder)) loop.push_back(v);
        for (auto& sub : v->subviews()) collect(sub.get());
    };
    if (contentView_) collect(contentView_.get());
    if (loop.empty()) return nullptr;
    auto it = std::find(loop.begin(), loop.end(), view);
    // A view outside the loop, or null when the window itself has the keyboard, starts at the
    // first view going forward and at the last going back.
    if (it == loop.end()) return forward ? loop.front() : loop.back();
    long index = it - loop.begin();
    long n = static_cast<long>(loop.size());
    // Adding n before the second remainder is needed because % keeps the sign in C++. With three
    // views, going back from index 0 gives -1, then 2, the last view; going forward from index 2
    // gives 3, then 0.
    return loop[static_cast<std::size_t>(((forward ? index + 1 : index - 1) % n + n) % n)];
}

void Window::selectKeyViewFollowingView(View* view) {
    if (View* next = keyViewLoopAfter(view, true)) makeFirstResponder(next);
}

void Window::selectKeyViewPrecedingView(View* view) {
    if (View* previous = keyViewLoopAfter(view, false)) makeFirstResponder(previous);
}

// A first responder that is not a view becomes null in the cast, which enters the loop at its
// beginning, or at its end for selectPreviousKeyView.
void Window::selectNextKeyView(Object*) { selectKeyViewFollowingView(dynamicCast<View>(firstResponder())); }
void Window::selectPreviousKeyView(Object*) { selectKeyViewPrecedingView(dynamicCast<View>(firstResponder())); }

void Window::keyDown(Event* event) {
    // Tab moves through the key-view loop when no view took it.
    char16_t c = event->firstCharacter();
    if (c == TabCharacter && !(event->modifierFlags() & ShiftKeyMask)) return selectNextKeyView(this);
    // Going back can arrive as a character of its own or as a Tab with Shift held; both are
    // treated alike.
    if (c == BackTabCharacter || (c == TabCharacter && (event->modifierFlags() & ShiftKeyMask)))
        return selectPreviousKeyView(this);
    Responder::keyDown(event);
}

// The same two moves for keys that a responder has already turned into editing commands and passed
// up the chain.
void Window::doCommandBySelector(SEL selector) {
    if (selector == SEL("insertTab:")) return selectNextKeyView(this);
    if (selector == SEL("insertBacktab:")) return selectPreviousKeyView(this);
    Responder::doCommandBySelector(selector);
}

// Takes the window's field editor away from the object it edits for. With an object given, this
// happens only if the editor belongs to it, as its next responder, its superview or its delegate;
// null ends the editing whoever it is for.
void Window::endEditingFor(Object* object) {
    if (!fieldEditor_) return;
    if (object && fieldEditor_->nextResponder() != object && fieldEditor_->superview() != object) {
        Object* delegate = fieldEditor_->valueForKey("delegate").get();
        if (delegate != object) return;
    }
    // Set directly, without makeFirstResponder, so the editor is not asked and cannot refuse.
    // close() takes the other way so that the text is committed.
    if (firstResponder() == fieldEditor_.get()) firstResponder_ = this;
    fieldEditor_->removeFromSuperview();
}

// Answers the editor that the window's text controls share. One supplied by the delegate comes
// first and is not stored; otherwise the window's own is made at the first call with createFlag
// set and used again afterwards. The result is null when none exists and none may be or can be
// made.
View* Window::fieldEditor(bool createFlag, Object* forObject) {
    SEL willReturn("windowWillReturnFieldEditor:toObject:");
    if (Object* d = delegate(); d && d->respondsToSelector(willReturn)) {
        Ref<Object> supplied = d->performSelector(willReturn, this, forObject);
        if (auto* editor = dynamicCast<View>(supplied.get())) return editor;
    }
    if (!fieldEditor_ && createFlag) {
        // The text system sits above the windows: its class is found by name.
        if (Class* textView = Class::named("NSTextView")) {
            fieldEditor_ = dynamicCast<View>(textView->createInstance());
            if (fieldEditor_ && fieldEditor_->respondsToSelector(SEL("setFieldEditor:")))
                fieldEditor_->performSelector(SEL("setFieldEditor:"), toObject(true).get());
        }
    }
    return fieldEditor_.get();
}

// Looks for the undo manager nearest to the data: the delegate's, then that of the window
// controller's document, and at last one of the window's own, made when first needed. Windows of
// one document thus share its undo history.
UndoManager* Window::undoManager() {
    SEL willReturn("windowWillReturnUndoManager:");
    if (Object* d = delegate(); d && d->respondsToSelector(willReturn))
        if (auto* manager = dynamicCast<UndoManager>(d->performSelector(willReturn, this).get())) return manager;
    if (Object* controller = windowController())
        if (Object* document = controller->valueForKey("document").get())
            if (auto* manager = dynamicCast<UndoManager>(document->valueForKey("undoManager").get())) return manager;
    if (!undoManager_) undoManager_ = make<UndoManager>();
    return undoManager_.get();
}

// ---- Events -----------------------------------------------------------------

Event* Window::currentEvent() const { return Application::sharedApplication()->currentEvent(); }

Ref<Event> Window::nextEventMatchingMask(unsigned mask) {
    return Application::sharedApplication()->nextEventMatchingMask(mask, 63113904000.0, NSEventTrackingRunLoopMode,
                                                                   true);
}

// Sends an event to the view or responder it is meant for. Handlers may close the window or let go
// of the event, so both are held until the end.
void Window::sendEvent(Event* event) {
    Ref<Window> keep(this);
    Ref<Event> keepEvent(event);
    // A tool tip goes as soon as the user does anything else.
    if (event->type() != EventType::MouseMoved && event->type() != EventType::ApplicationDefined &&
        event->type() != EventType::Periodic)
        ToolTipManager::shared().hide();
    switch (event->type()) {
    case EventType::LeftMouseDown:
    case EventType::RightMouseDown:
    case EventType::OtherMouseDown: {
        // Held for the whole press, since making the window key or changing the first responder
        // may run code that takes the view out of its tree.
        View* hit = viewAtPoint(event->locationInWindow());
        Ref<View> keepHit(hit);
        bool wasKey = isKeyWindow();
        if (!wasKey && event->type() == EventType::LeftMouseDown && canBecomeKeyWindow()) {
            bool needsKey = true, onlyIfNeeded = false;
            // Asked by selector, because this is a question for window classes that define the
            // method; a window that lacks it becomes key on a left press whenever it can.
            if (SEL only("becomesKeyOnlyIfNeeded"); respondsToSelector(only) &&
                                                    fromObject<bool>(performSelector(only).get())) {
                onlyIfNeeded = true;
                // When the view does not need the keyboard, the window stays as it is, neither key
                // nor moved to the front, and the press still goes to the view.
                needsKey = hit && hit->needsPanelToBecomeKey();
            }
            if (needsKey) {
                makeKeyAndOrderFront(this);
                // The click that activates a window goes on only to views that
                // want it; a panel that takes the keyboard only for the view
                // clicked (the font panel's Size field) was clicked for that view.
                if (hit && !onlyIfNeeded && !send(hit, messages::acceptsFirstMouse, &View::acceptsFirstMouse, event))
                    return;
            }
        }
        // The display may have made the window key on the focus a press gives
        // before the press itself arrived: a click still brings it to the
        // front of its level.
        if (wasKey && event->type() == EventType::LeftMouseDown)
            for (const Ref<Window>& w : Application::sharedApplication()->orderedWindows())
                if (w->level() == level()) {
                    // Only the first window of this level in the list is looked at: if it is this
                    // window, there is nothing to reorder.
                    if (w.get() != this) orderFront(this);
                    break;
                }
        if (!hit) return;
        // Control-click is the one-button mouse's right click. On the display
        // the Control key types Command, so there it is Super-click (and the
        // right button); Control-Command-click stays a plain Command-click.
        if (event->type() == EventType::LeftMouseDown &&
            (event->modifierFlags() & (ControlKeyMask | CommandKeyMask)) == ControlKeyMask)
            for (Ref<View> v(hit); v; v = Ref<View>(v->superview()))
                if (v->popUpMenuForEvent(event)) {
                    // The release (taken by the menu or still to come) belongs to no view.
                    mouseDownView_ = nullptr;
                    return;
                }
        // A Control-click for which neither the view nor any of its superviews had a menu arrives
        // here too and is handled as a plain press. The view is recorded before it gets the press,
        // so a drag or release delivered while it handles the press already finds it.
        mouseDownView_ = hit;
        // Just the left button moves the keyboard. If the present first responder refuses to
        // resign, the view gets the press all the same.
        if (event->type() == EventType::LeftMouseDown && hit != firstResponder() &&
            send(hit, messages::acceptsFirstResponder, &Responder::acceptsFirstResponder))
            makeFirstResponder(hit);
        hit->dispatchEvent(event);
        break;
    }
    case EventType::LeftMouseUp:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseUp:
    case EventType::RightMouseDragged:
    case EventType::OtherMouseUp:
    case EventType::OtherMouseDragged: {
        // Drags and the release go where the press went.
        Ref<View> target(mouseDownView_.get());
        // Without a pressed view, for instance when the press hit nothing, the view under the
        // pointer gets the event.
        if (!target) target = Ref<View>(viewAtPoint(event->locationInWindow()));
        if (target) target->dispatchEvent(event);
        bool up = event->type() == EventType::LeftMouseUp || event->type() == EventType::RightMouseUp ||
                  event->type() == EventType::OtherMouseUp;
        // Cleared after the dispatch, so the release itself still went to the pressed view.
        if (up) mouseDownView_ = nullptr;
        break;
    }
    case EventType::ScrollWheel: {
        // Scrolling goes to the view under the pointer, whichever view has the keyboard.
        View* hit = viewAtPoint(event->locationInWindow());
        if (hit) send(hit, messages::scrollWheel, &Responder::scrollWheel, event);
        break;
    }
    case EventType::MouseMoved: {
        // The cursor and the tool tips follow the pointer in any case. The event itself is passed
        // on only if the window asked for such events, and then to the first responder, not to the
        // view under the pointer.
        updateCursorAt(event->locationInWindow());
        ToolTipManager::shared().pointerMoved(this, event->locationInWindow());
        if (acceptsMouseMovedEvents_)
            if (Responder* first = firstResponder()) send(first, messages::mouseMoved, &Responder::mouseMoved, event);
        break;
    }
    case EventType::KeyDown:
    case EventType::KeyUp:
    case EventType::FlagsChanged: {
        // Without a first responder the window takes the key itself, so Tab can still move into
        // the key-view loop.
        Responder* first = firstResponder() ? firstResponder() : this;
        Ref<Responder> keepFirst(first);
        first->dispatchEvent(event);
        break;
    }
    default:
        break;
    }
}

// ---- Ordering ---------------------------------------------------------------

void Window::orderFront(Object*) { orderWindow(WindowOrderingMode::Above, 0); }
void Window::orderBack(Object*) { orderWindow(WindowOrderingMode::Below, 0); }
void Window::orderFrontRegardless() { orderFront(nullptr); }

void Window::orderOut(Object*) {
    Ref<Window> keep(this);
    orderWindow(WindowOrderingMode::Out, 0);
}

// Turns the sign of the number into an ordering mode: negative is Below, positive is Above, and
// zero takes the window out.
void Window::orderWindowRelativeTo(int place, int otherWindowNumber) {
    orderWindow(place < 0 ? WindowOrderingMode::Below : place > 0 ? WindowOrderingMode::Above : WindowOrderingMode::Out,
                otherWindowNumber);
}

// The ordering methods come together here. The application does the ordering; this method adds
// what belongs to the window: placing it before its first show, taking its children along, and
// drawing it when it appears.
void Window::orderWindow(WindowOrderingMode place, int otherWindowNumber) {
    Ref<Window> keep(this);
    Application* app = Application::sharedApplication();
    // Read before the application reorders the window, because the steps below depend on whether
    // it was showing until then.
    bool wasVisible = visible_;
    if (place != WindowOrderingMode::Out && !shownBefore_) {
        // Set before the call, so that ordering the window from within placeBeforeFirstShow does
        // not run it a second time.
        shownBefore_ = true;
        placeBeforeFirstShow();
    }
    app->orderWindow(this, place, otherWindowNumber ? app->windowWithWindowNumber(otherWindowNumber) : nullptr);
    if (place == WindowOrderingMode::Out) {
        // The application needs to hear of this only when a showing window that is key or main
        // goes away.
        if (wasVisible && (isKeyWindow() || isMainWindow())) app->windowDidClose(this);
        // Goes through a copy that holds the children, since ordering one out can run code that
        // changes the list.
        for (const Ref<Window>& child : childWindows()) child->orderOut(nullptr);
        return;
    }
    // Children stay just in front of (or behind) their parent.
    for (const Weak<Window>& child : childWindows_)
        if (child) app->orderWindow(child.get(), WindowOrderingMode::Above, this);
    // Draws what has been waiting, so a window that has just appeared does not stay blank until
    // the next update.
    if (!wasVisible) displayIfNeeded();
}

void Window::setLevel(int level) {
    if (level_ == level) return;
    level_ = level;
    // A showing window is ordered again so that it takes its place within the new level; a hidden
    // one gets there when it is next shown.
    if (visible_) orderFront(nullptr);
}

void Window::setIgnoresMouseEvents(bool flag) {
    if (ignoresMouseEvents_ == flag) return;
    ignoresMouseEvents_ = flag;
    // The backend is handed the window and not the value, so the member must be set before this
    // call.
    if (DisplayBackend* backend = DisplayBackend::existing()) backend->attributesChanged(this);
}

void Window::setAlphaValue(float value) {
    if (alphaValue_ == value) return;
    alphaValue_ = value;
    if (DisplayBackend* backend = DisplayBackend::existing()) backend->attributesChanged(this);
}

// The order matters: canBecomeMainWindow asks for a visible window, so one that was hidden must be
// brought to the front before makeMainWindow.
void Window::makeKeyAndOrderFront(Object* sender) {
    Ref<Window> keep(this);
    orderFront(sender);
    makeKeyWindow();
    makeMainWindow();
}

// The application alone records which window is key, so two windows cannot both claim it. Without
// an application the answer is false.
bool Window::isKeyWindow() const {
    Application* app = Application::existing();
    return app && app->keyWindow() == this;
}

bool Window::isMainWindow() const {
    Application* app = Application::existing();
    return app && app->mainWindow() == this;
}

// A window with neither a title bar nor a resizable frame does not take the keyboard unless a
// subclass says otherwise.
bool Window::canBecomeKeyWindow() const {
    return (styleMask_ & (TitledWindowMask | ResizableWindowMask)) != 0;
}

bool Window::canBecomeMainWindow() const {
    return visible_ && (styleMask_ & (TitledWindowMask | ResizableWindowMask)) != 0;
}

void Window::makeKeyWindow() {
    if (!canBecomeKeyWindow()) return;
    Application::sharedApplication()->makeKey(this);
}

void Window::makeMainWindow() {
    if (!canBecomeMainWindow()) return;
    Application::sharedApplication()->makeMain(this);
}

void Window::becomeKeyWindow() {
    // Used only when no view has the keyboard yet, so a window that becomes key again keeps the
    // focus where the user left it. It comes before the notification, so handlers see the final
    // first responder.
    if (!firstResponder() || firstResponder() == this)
        if (View* initial = initialFirstResponder()) makeFirstResponder(initial);
    notify(NSWindowDidBecomeKeyNotification, "windowDidBecomeKey:");
}

void Window::resignKeyWindow() { notify(NSWindowDidResignKeyNotification, "windowDidResignKey:"); }
void Window::becomeMainWindow() { notify(NSWindowDidBecomeMainNotification, "windowDidBecomeMain:"); }
void Window::resignMainWindow() { notify(NSWindowDidResignMainNotification, "windowDidResignMain:"); }

// ---- Closing ----------------------------------------------------------------

void Window::performClose(Object*) {
    // Closing as the user does it, which may be refused; close() itself asks nobody. The delegate
    // is asked first, the window's own method only if the delegate has none, and then the window
    // controller. The window stays open at the first refusal.
    Ref<Window> keep(this);
    if (!(styleMask_ & ClosableWindowMask)) {
        Beep();
        return;
    }
    SEL shouldClose("windowShouldClose:");
    if (Object* d = delegate(); d && d->respondsToSelector(shouldClose)) {
        if (!fromObject<bool>(d->performSelector(shouldClose, this).get())) return;
    } else if (respondsToSelector(shouldClose) && !fromObject<bool>(performSelector(shouldClose, this).get())) {
        return;
    }
    // A document's window asks its document whether it may close.
    if (Object* controller = windowController())
        if (controller->respondsToSelector(SEL("shouldCloseWindow")) &&
            !fromObject<bool>(controller->performSelector(SEL("shouldCloseWindow")).get()))
            return;
    close();
}

// Closes without asking. The notifications go out while the window is still showing and still tied
// to its parent and sheet, so handlers can look at it as it was; the links are undone afterwards.
void Window::close() {
    Ref<Window> keep(this);
    // Text being edited is ended as a click elsewhere would end it: it is
    // committed, not dropped with the window.
    if (fieldEditor_ && firstResponder() == fieldEditor_.get()) makeFirstResponder(this);
    notify(NSWindowWillCloseNotification, "windowWillClose:");
    if (Object* controller = windowController(); controller && controller->respondsToSelector(SEL("windowWillClose")))
        controller->performSelector(SEL("windowWillClose"));
    // A child left in its parent's list would be brought up again the next time the parent is
    // ordered in.
    if (Window* parent = parentWindow()) parent->removeChildWindow(this);
    if (attachedSheet_) Application::sharedApplication()->endSheet(attachedSheet_.get(), RunAbortedResponse);
    orderOut(nullptr);
}

void Window::miniaturize(Object*) {
    if (miniaturized_) return;
    notify(NSWindowWillMiniaturizeNotification, "windowWillMiniaturize:");
    // Set before the window is ordered out, so code that runs during the ordering can tell this
    // from a close.
    miniaturized_ = true;
    orderOut(nullptr);
    notify(NSWindowDidMiniaturizeNotification, "windowDidMiniaturize:");
}

// Does nothing unless the window is miniaturized; it comes back as the key window and, where
// allowed, the main one.
void Window::deminiaturize(Object*) {
    if (!miniaturized_) return;
    miniaturized_ = false;
    makeKeyAndOrderFront(nullptr);
}

// ---- Child windows ----------------------------------------------------------

void Window::addChildWindow(Window* child, WindowOrderingMode place) {
    if (!child || child == this) return;
    // A window has at most one parent. This also covers adding the same child twice, since the
    // first entry is removed before the new one is added.
    if (Window* old = child->parentWindow()) old->removeChildWindow(child);
    // The list holds weak references: a parent does not keep its children alive. Children of a
    // hidden parent are shown when the parent is ordered in.
    childWindows_.emplace_back(child);
    child->parentWindow_ = this;
    if (visible_) Application::sharedApplication()->orderWindow(child, place, this);
}

void Window::removeChildWindow(Window* child) {
    // Also sweeps out entries whose window has died, so a call with null does just that.
    std::erase_if(childWindows_, [&](const Weak<Window>& w) { return !w || w.get() == child; });
    // The child's parent is cleared only if it is this window, so a call on the wrong window does
    // not break the link to the real one.
    if (child && child->parentWindow() == this) child->parentWindow_ = nullptr;
}

// Holds each living child strongly, so callers can order or move them while the window's own list
// changes.
std::vector<Ref<Window>> Window::childWindows() const {
    std::vector<Ref<Window>> list;
    for (const Weak<Window>& w : childWindows_)
        if (w) list.emplace_back(w.get());
    return list;
}

void Window::moveChildren(float dx, float dy) {
    for (const Ref<Window>& child : childWindows()) {
        Rect f = child->frame();
        child->setFrameOrigin({f.origin.x + dx, f.origin.y + dy});
    }
}

// ---- Appearance and drawing -------------------------------------------------

Color* Window::backgroundColor() const { return backgroundColor_.get(); }
void Window::setBackgroundColor(Color* color) { backgroundColor_ = Ref<Color>(color); }

// Makes the context when it is first asked for, and again when frameDidChange has dropped it or
// the backend reports it stale.
GraphicsContext* Window::graphicsContext() {
    DisplayBackend& backend = DisplayBackend::current();
    if (!context_ || backend.contextIsStale(this)) context_ = backend.makeContext(this);
    return context_.get();
}

void Window::setGraphicsContext(GraphicsContext* context) { context_ = Ref<GraphicsContext>(context); }

// Draws the whole window now, marked or not. The strip is not part of the content view's tree, so
// it needs a call of its own here and in the other passes over the views.
void Window::display() {
    if (contentView_) contentView_->display();
    if (toolbarView_ && !toolbarView_->isHidden()) toolbarView_->display();
    viewsNeedDisplay_ = false;
    flushDrawing();
}

void Window::setAllViewsNeedDisplay() {
    if (contentView_) contentView_->setNeedsDisplay(true);
    if (toolbarView_) toolbarView_->setNeedsDisplay(true);
}

void Window::displayIfNeeded() {
    if (!viewsNeedDisplay_) return;
    // Cleared before the drawing, so that a view marked while others draw sets it again and is
    // drawn in the next pass.
    viewsNeedDisplay_ = false;
    if (contentView_) contentView_->displayIfNeeded();
    if (toolbarView_ && !toolbarView_->isHidden()) toolbarView_->displayIfNeeded();
    flushDrawing();
}

// Collects the areas to be sent to the display at the next flush. One that lies inside a noted
// area adds nothing, and one that covers noted areas replaces them; areas that merely overlap are
// both kept.
void Window::noteDrawn(Rect rect) {
    if (IsEmptyRect(rect)) return;
    for (const Rect& r : drawn_)
        if (ContainsRect(r, rect)) return;
    std::erase_if(drawn_, [&](const Rect& r) { return ContainsRect(rect, r); });
    drawn_.push_back(rect);
    // Many small pieces cost more to send one by one than their bounding box.
    if (drawn_.size() > 16) {
        // The seventeenth rectangle triggers this, after which the list is a single box and starts
        // to fill again.
        Rect all = drawn_.front();
        for (const Rect& r : drawn_) all = UnionRect(all, r);
        drawn_.assign(1, all);
    }
}

void Window::flushDrawing() {
    if (drawn_.empty()) return;
    // Taken out before the flush, so areas noted while the backend works go into a fresh list for
    // the next one. The clear is there because a moved-from vector has no guaranteed content.
    std::vector<Rect> drawn = std::move(drawn_);
    drawn_.clear();
    DisplayBackend::current().flush(this, drawn);
}

// Toolbar items are validated first, so that a change in their state is drawn in the same pass,
// and the notification comes after the drawing.
void Window::update() {
    if (toolbar_ && toolbar_->isVisible()) toolbar_->validateVisibleItems();
    displayIfNeeded();
    notify(NSWindowDidUpdateNotification, "windowDidUpdate:");
}

Toolbar* Window::toolbar() const { return toolbar_.get(); }

// Unlinks the old toolbar and its strip from the window before linking the new ones. Null removes
// the toolbar, and tileToolbar then gives the strip's height back by shrinking the window.
void Window::setToolbar(Toolbar* toolbar) {
    if (toolbar == toolbar_.get()) return;
    if (toolbar_) toolbar_->setWindow(nullptr);
    if (toolbarView_) toolbarView_->setWindowOfTree(nullptr);
    toolbar_ = Ref<Toolbar>(toolbar);
    toolbarView_ = nullptr;
    if (toolbar) {
        toolbar->setWindow(this);
        toolbarView_ = Ref<View>(make<ToolbarView>(toolbar).get());
        toolbarView_->setWindowOfTree(this);
        // The strip has no superview, so its responder chain is tied to the window here, as
        // setContentView does for the content view.
        toolbarView_->setNextResponder(this);
    }
    tileToolbar();
}

// Enables a menu item by what the window's style and toolbar allow. An action that is not listed,
// or an item without one, is enabled.
bool Window::validateMenuItem(MenuItem* item) {
    if (!item) return false;
    if (item->action().isNull()) return true;
    const std::string& action = item->action().name();
    if (action == "performClose:") return (styleMask_ & ClosableWindowMask) != 0;
    if (action == "performZoom:" || action == "zoom:") return (styleMask_ & ResizableWindowMask) != 0;
    if (action == "miniaturize:" || action == "performMiniaturize:")
        return (styleMask_ & MiniaturizableWindowMask) != 0;
    if (action == "toggleToolbarShown:") return toolbar_ != nullptr;
    if (action == "runToolbarCustomizationPalette:") return toolbar_ && toolbar_->allowsUserCustomization();
    return true;
}

void Window::toggleToolbarShown(Object*) {
    if (toolbar_) toolbar_->setVisible(!toolbar_->isVisible());
}

void Window::runToolbarCustomizationPalette(Object* sender) {
    if (toolbar_ && toolbar_->allowsUserCustomization()) toolbar_->runCustomizationPalette(sender);
}

// Brings the window into line with the strip's present height; it is needed after the toolbar is
// set, shown, hidden or changed. The content view keeps its size, because the frame takes up the
// difference.
void Window::tileToolbar() {
    auto* strip = dynamicCast<ToolbarView>(toolbarView_.get());
    // The test of strip comes first because toolbar_ is null when there is none. Hidden and
    // missing toolbars both count as height 0.
    float height = strip && toolbar_->isVisible() ? strip->preferredHeight() : 0;
    if (strip) strip->setHidden(height == 0);
    if (height != toolbarHeight_) {
        // The window grows or shrinks by the strip, its top left staying put.
        float change = height - toolbarHeight_;
        // Must be stored before frameDidChange, which divides the content area by it. With a strip
        // of 50 appearing on a frame at y 100 that is 400 tall, the frame goes to y 50 and 450
        // tall, and its top stays at 500.
        toolbarHeight_ = height;
        Rect frame = frame_;
        frame.origin.y -= change;
        frame.size.height += change;
        Rect old = frame_;
        // Set directly and not through setFrame, so the size limits do not cut into the room made
        // for the strip.
        frame_ = frame;
        frameDidChange(old);
    } else if (strip) {
        // With the height unchanged the frame stays as it is and frameDidChange does not run, so
        // the items are laid out here.
        strip->layoutItems();
    }
    if (strip) strip->setNeedsDisplay(true);
}

// The point is in base coordinates, which both views take as their superview's, having none. The
// strip is asked first, and a point it does not claim goes on to the content view.
View* Window::viewAtPoint(Point point) const {
    if (toolbarView_ && !toolbarView_->isHidden())
        if (View* hit = toolbarView_->hitTest(point)) return hit;
    return contentView_ ? contentView_->hitTest(point) : nullptr;
}

void Window::invalidateCursorRectsForView(View* view) {
    if (!view || view->window() != this) return;
    // The old rectangles go first, since resetCursorRects adds to the list and would otherwise
    // leave outdated ones in it.
    view->discardCursorRects();
    send(view, messages::resetCursorRects, &View::resetCursorRects);
}

// Rebuilds the rectangles of the whole content view tree. A hidden view loses its own and is not
// asked for new ones.
void Window::resetCursorRects() {
    std::function<void(View*)> reset = [&](View* v) {
        v->discardCursorRects();
        if (!v->isHidden()) send(v, messages::resetCursorRects, &View::resetCursorRects);
        for (auto& sub : v->subviews()) reset(sub.get());
    };
    if (contentView_) reset(contentView_.get());
    cursorRectsValid_ = true;
}

// Empties the rectangles without asking for new ones; updateCursorAt rebuilds them when the
// pointer next moves. The flag saves the walk through the tree when they are already gone.
void Window::discardCursorRects() {
    if (!cursorRectsValid_) return;
    std::function<void(View*)> discard = [&](View* v) {
        v->discardCursorRects();
        for (auto& sub : v->subviews())
            discard(sub.get());
    };
    if (contentView_) discard(contentView_.get());
    cursorRectsValid_ = false;
}

void Window::enableCursorRects() {
    cursorRectsEnabled_ = true;
    // Views may have moved while the rectangles were off, so the next pointer movement builds them
    // again.
    cursorRectsValid_ = false;
}

namespace {
// The cursor a window's rectangle set, put back to the arrow once the
// pointer is over no rectangle, in this window or another.
Weak<Cursor>& rectCursor() {
    // One for the whole program, not one per window, because the cursor is shared too. The
    // reference is weak, so a cursor that has died reads as null.
    static Weak<Cursor> cursor;
    return cursor;
}
} // namespace

void Window::updateCursorAt(Point pointInWindow) {
    if (!cursorRectsEnabled_) return;
    if (!cursorRectsValid_) resetCursorRects();
    View* hit = contentView_ ? contentView_->hitTest(pointInWindow) : nullptr;
    // Climbs from the deepest view under the point, so a subview's rectangle wins over its
    // superview's. The null view in the conversion stands for the window's base coordinates.
    for (View* v = hit; v; v = v->superview())
        if (Cursor* cursor = v->cursorAtPoint(v->convertPointFromView(pointInWindow, nullptr))) {
            if (Cursor::currentCursor() != cursor) cursor->set();
            rectCursor() = cursor;
            return;
        }
    // The arrow comes back only if the current cursor is still the one a rectangle set; a cursor
    // that the program has set by other means since then is left alone.
    if (Cursor* set = rectCursor().get(); set && Cursor::currentCursor() == set) Cursor::arrowCursor()->set();
    rectCursor() = nullptr;
}

} // namespace ns
