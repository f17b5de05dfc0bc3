// Where the palette stands: free, with its own saved frame, or attached as a
// child window at the left edge of the main window of an unlocked document,
// moving with it; and the room it leaves for document windows.
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVToolBoxPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"

#include "appkit/Application.h"
#include "appkit/Screen.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <cmath>

using namespace ns;

namespace {

constexpr const char* panelAutosaveName = "QVToolBox";
// Must match the name given in describeClass. The same selector serves to schedule the call and to
// cancel it.
const SEL delayedFollow("_delayedFollowDocumentWindow:");

} // namespace

void QVToolBox::preferenceToolBoxFollowsDocumentDidChange(Notification* notification) {
    setFollowsDocument(notification && fromObject<bool>(notification->object()));
}

// The flag is kept even without a panel. Both ways end in followDocumentWindow, so attaching and
// detaching happen in the delayed pass and not here.
void QVToolBox::setFollowsDocument(bool flag) {
    followsDocument_ = flag;
    if (!panel_) return;
    Application* app = Application::existing();
    if (flag) {
        panel_->setFrameAutosaveName("");
        followDocumentWindow(app ? app->mainWindow() : nullptr);
    } else {
        // A visible palette saves its present frame before it takes the autosave name, since
        // setting the name can bring back a frame stored earlier and make the palette jump.
        if (panel_->isVisible()) panel_->saveFrameUsingName(panelAutosaveName);
        panel_->setFrameAutosaveName(panelAutosaveName);
        followDocumentWindow(nullptr);
    }
}

// A window without a document can't be followed, nor can one whose ZNRDocument is locked.
// Documents of other classes have no lock to check and can be followed.
bool QVToolBox::documentIsFollowable(Window* window) const {
    Document* document =
        window ? ZNRDocumentController::sharedDocumentController()->documentForWindow(window) : nullptr;
    auto* doc = dynamicCast<ZNRDocument>(document);
    return document && !(doc && doc->isLocked());
}

// Each request replaces the one still waiting, so several window changes in one event lead to a
// single pass for the last window. A null window asks for the palette to be detached.
void QVToolBox::followDocumentWindow(Window* window) {
    windowToFollow_ = Ref<Window>(window);
    cancelPreviousPerformRequests(this, delayedFollow, nullptr);
    ns::performSelector(this, delayedFollow, nullptr, 0);
}

void QVToolBox::stopHidingOnDeactivate() {
    panel_->setHidesOnDeactivate(false);
}

void QVToolBox::delayedFollowDocumentWindow(Object*) {
    // Keeps the tool box alive while windows are ordered and observers run.
    Ref<QVToolBox> keep(this);
    // The request is taken out of the member first, so one made during this pass is kept for the
    // next.
    Ref<Window> window = std::move(windowToFollow_);
    if (!panel_) return;
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // A null object removes the observer for whichever window was followed before, so moves of the
    // old window no longer reach the palette.
    center->removeObserver(this, NSWindowDidMoveNotification, nullptr);
    center->removeObserver(this, NSWindowDidResizeNotification, nullptr);
    if (Window* parent = panel_->parentWindow()) {
        parent->removeChildWindow(panel_.get());
        // Puts back the user's choice, which stopHidingOnDeactivate overrides while the palette is
        // attached.
        panel_->setHidesOnDeactivate(
            !UserDefaults::standardUserDefaults()->boolForKey("QVPanelDontHideOnDeactivate"));
    }
    if (!window || !documentIsFollowable(window.get())) {
        // Asked to show with no document to stand beside, it shows where it stands.
        if (shouldBecomeVisible_) {
            panel_->orderFront(nullptr);
            shouldBecomeVisible_ = false;
        }
        return;
    }
    // The window is observed even if the palette is hidden or free; the handlers check for
    // themselves whether there is anything to move.
    center->addObserver(this, SEL("windowDidMove:"), NSWindowDidMoveNotification, window.get());
    center->addObserver(this, SEL("windowDidResize:"), NSWindowDidResizeNotification, window.get());
    bool visible = panel_->isVisible();
    if (followsDocument_ && (shouldBecomeVisible_ || visible)) {
        // Placed first, so that it never shows where it stood before.
        setPanelPositionEdge(window.get(), 0);
        if (!visible) panel_->orderFront(nullptr);
        stopHidingOnDeactivate();
        // As a child window the palette moves with the document. It has to be on the screen by
        // now, and ordered below so that it doesn't cover the document.
        window->addChildWindow(panel_.get(), WindowOrderingMode::Below);
        shouldBecomeVisible_ = false;
        orderToolBoxPanelRelativeToWindow(window.get());
    } else if (!followsDocument_ && (shouldBecomeVisible_ || visible)) {
        panel_->orderFront(nullptr);
    }
}

// Edge 0 is the left side and 2 the right. Any other edge raises, even when there is no panel or
// window.
void QVToolBox::setPanelPositionEdge(Window* window, int edge) {
    if (edge != 0 && edge != 2)
        raise(NSInternalInconsistencyException, "Can't %@ %d", "setPanelPosition:edge:", edge);
    if (!panel_ || !window) return;
    Rect frame = window->frame();
    // For a document at x 400 and 800 wide, a palette 60 wide goes to 340 on the left or 1200 on
    // the right.
    float x = edge == 0 ? frame.origin.x - panel_->frame().size.width : frame.origin.x + frame.size.width;
    // The palette's content stands level with the document's. The window
    // manager draws both title bars alike, taller than the palette's own
    // (a utility panel's) is reckoned: with the frames' tops level, the
    // palette's bar rose above the document's, under the menu bar for a
    // document at the top of the screen.
    const float contentTop = MaxY(window->contentRectForFrameRect(frame));
    // The palette's title bar is measured from its own frame. With the document's content ending
    // at 700 and a bar of 16, the palette's top goes to 716.
    const Rect panelFrame = panel_->frame();
    const float panelTitleBar = MaxY(panelFrame) - MaxY(panel_->contentRectForFrameRect(panelFrame));
    panel_->setFrameTopLeftPoint({x, contentTop + panelTitleBar});
}

void QVToolBox::orderToolBoxPanelRelativeToWindow(Window* window) {
    int number = window ? window->windowNumber() : 0;
    // A window that isn't on the screen may have no valid number, and ordering below number 0
    // would put the palette behind all windows.
    if (number < 1) {
        Log("%@ windowNumber == %d", "orderToolBoxPanelRelativeToWindow:", number);
        return;
    }
    panel_->orderWindow(WindowOrderingMode::Below, number);
}

void QVToolBox::showToolPanel() {
    if (!panel_) return;
    // The cells show what the current document allows before the next event comes.
    windowDidUpdate(nullptr);
    Application* app = Application::existing();
    // With a main window, showing is left to the delayed pass, which places the palette before it
    // appears. If that window can't be followed, the pass shows the palette where it stands.
    if (Window* main = app ? app->mainWindow() : nullptr) {
        shouldBecomeVisible_ = true;
        followDocumentWindow(main);
    } else {
        panel_->orderFront(nullptr);
    }
}

Size QVToolBox::toolPanelSize() const {
    return panel_ ? panel_->frame().size : Size{};
}

// Answers the place even while the palette is hidden. An empty rectangle means that no room is
// needed, which callers can tell by its width. For a window at x 400 with its top at 800, a 60 by
// 400 palette gets x 340 and y 400.
Rect QVToolBox::frameBesideWindow(Window* window) const {
    if (!panel_ || !window || !followsDocument_ || !documentIsFollowable(window)) return {};
    const Rect frame = window->frame();
    const Size size = toolPanelSize();
    return {{MinX(frame) - size.width, MaxY(frame) - size.height}, size};
}

// Takes the palette's width off the left, whether it is visible or not. A screen area from 0 to
// 1440 with a palette of 60 becomes 60 to 1440.
Rect QVToolBox::availableDocumentFrameForVisibleScreenFrame(Rect visibleFrame) const {
    if (!followsDocument_) return visibleFrame;
    float width = toolPanelSize().width;
    visibleFrame.origin.x += width;
    visibleFrame.size.width -= width;
    return visibleFrame;
}

Rect QVToolBox::maximumScreenFrameForWindow(Window* window) const {
    // A window that is on no screen is measured against the main screen.
    Screen* screen = window && window->screen() ? window->screen() : Screen::mainScreen();
    Rect room = availableDocumentFrameForVisibleScreenFrame(screen ? screen->visibleFrame() : Rect{});
    // The left edge is rounded up to a whole point, so 60.5 becomes 61. The bottom rises by 1 and
    // the height shrinks by 1, which leaves the top edge where it was.
    return {{std::ceil(room.origin.x), room.origin.y + 1}, {room.size.width, room.size.height - 1}};
}

void QVToolBox::updatePanelPosition() {
    Application* app = Application::existing();
    updatePanelPositionForWindow(app ? app->mainWindow() : nullptr);
}

void QVToolBox::updatePanelPositionForWindow(Window* window) {
    if (!panel_ || !window || !followsDocument_) return;
    if (!panel_->isVisible() && !shouldBecomeVisible_) return;
    if (!documentIsFollowable(window)) return;
    // An attached palette is moved by its parent, so it is placed again only after another window
    // has become main. Otherwise only its order is renewed.
    if (!panel_->parentWindow() || needsPositioning_) {
        setPanelPositionEdge(window, 0);
        needsPositioning_ = false;
    }
    orderToolBoxPanelRelativeToWindow(window);
}

// Acts only for the window the palette is attached to. The palette is taken off at once, before
// the window goes and takes its child along; the null request then replaces a waiting one and ends
// the observing.
void QVToolBox::detachPanelFromParent(Window* window) {
    if (!panel_ || !window || panel_->parentWindow() != window) return;
    window->removeChildWindow(panel_.get());
    followDocumentWindow(nullptr);
}

void QVToolBox::windowDidBecomeMain(Notification* notification) {
    // Set so that the next updatePanelPositionForWindow places the palette anew even if it has a
    // parent.
    needsPositioning_ = true;
    followDocumentWindow(dynamicCast<Window>(notification->object()));
}

void QVToolBox::windowWillMiniaturize(Notification* notification) {
    detachPanelFromParent(dynamicCast<Window>(notification->object()));
}

void QVToolBox::windowWillClose(Notification* notification) {
    detachPanelFromParent(dynamicCast<Window>(notification->object()));
}

// A palette closed by the user leaves its document first, so the document no longer has a closed
// window as its child.
bool QVToolBox::windowShouldClose(Object*) {
    if (Window* parent = panel_ ? panel_->parentWindow() : nullptr) parent->removeChildWindow(panel_.get());
    return true;
}

void QVToolBox::windowDidMove(Notification* notification) {
    auto* window = dynamicCast<Window>(notification->object());
    if (window && ZNRDocumentController::sharedDocumentController()->documentForWindow(window))
        updatePanelPositionForWindow(window);
}

void QVToolBox::windowDidResize(Notification* notification) {
    auto* window = dynamicCast<Window>(notification->object());
    // A resize can move the document's left or top edge, which a child window doesn't follow by
    // itself, so the palette is placed again.
    if (window && panel_ && panel_->parentWindow()) setPanelPositionEdge(window, 0);
}
