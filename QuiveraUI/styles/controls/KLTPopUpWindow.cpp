/*
 * Runs a pop-up panel from its appearance to its release. makeFront and animateFrontWithFrame
 * record the current frame in originalFrame_, fit the panel to the screen and register it with the
 * application through makeKeyAndOrderFront. Events for other windows and unhandled keys then lead
 * to animateOut, which shrinks the panel towards the recorded frame and closes it, and close ends
 * the registration. An owner therefore has to set the starting frame before bringing the panel up.
 */
#include "QuiveraUI/styles/controls/KLTPopUpWindow.h"

#include "QuiveraUI/Support/KLTApplication.h"
#include "QuiveraUI/styles/controls/KLTPopUpWindowContentView.h"

#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/Screen.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTPopUpWindow)

using namespace ns;

namespace {
constexpr TimeInterval resizeTime = 0.15;
constexpr TimeInterval slowResizeTime = 1.5;
constexpr int popUpMenuLevelKey = 11;
// Narrower or lower than this, a frame to shrink back to would not be seen.
constexpr float smallestVisibleSize = 8.0f;

KLTApplication* sharedApplication() {
    return dynamicCast<KLTApplication>(Application::existing());
}
} // namespace

void KLTPopUpWindow::describeClass(ClassBuilder<KLTPopUpWindow>& b) {
    NS_METHODS(b, shouldAnimateOutWithEventForOtherWindow, eventForOtherWindow, makeFront,
               animateFrontWithFrame, animateOut, cancelOperation, originalFrame)
        .method("_cancelKey:", &KLTPopUpWindow::cancelKey)
        .method("windowShouldZoom:toFrame:", &KLTPopUpWindow::windowShouldZoomToFrame)
        .method("_validateNewFrame:", &KLTPopUpWindow::validateNewFrame);
}

Ref<KLTPopUpWindow> KLTPopUpWindow::withContentRect(Rect contentRect, unsigned styleMask,
                                                    BackingStoreType backing, bool defer) {
    return make<KLTPopUpWindow>(contentRect, styleMask, backing, defer);
}

KLTPopUpWindow::KLTPopUpWindow(Rect contentRect, unsigned styleMask, BackingStoreType backing, bool defer)
    : Panel(contentRect, styleMask, backing, defer) {
    auto content =
        make<KLTPopUpWindowContentView>(MakeRect(0, 0, contentRect.size.width, contentRect.size.height));
    content->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    setContentView(content.get());
    setOpaque(false);
    setAlphaValue(0.9f);
    setHasShadow(true);
    // Closing gives up a reference, which is why methods that may close the panel hold one of
    // their own until they return.
    setReleasedWhenClosed(true);
    // The size at creation becomes the minimum, and animateOut also uses it to judge whether
    // originalFrame_ is large enough to shrink back to.
    setMinSize(frame().size);
    setAspectRatio({1, 1});
    setShowsResizeIndicator(true);
    setLevel(WindowLevelForKey(popUpMenuLevelKey));
}

bool KLTPopUpWindow::shouldAnimateOutWithEventForOtherWindow(Event* event) {
    switch (event->type()) {
    case EventType::MouseMoved:
    case EventType::MouseEntered:
    case EventType::MouseExited:
    case EventType::AppKitDefined:
    case EventType::ScrollWheel:
        return false;
    case EventType::SystemDefined:
        // A system event tied to no window, number 0, is not the user turning to another window
        // and leaves the pop-up open.
        return event->windowNumber() != 0;
    default:
        return true;
    }
}

void KLTPopUpWindow::eventForOtherWindow(Event* event) {
    Ref<KLTPopUpWindow> keep(this);
    if (!event) return close();
    if (shouldAnimateOutWithEventForOtherWindow(event)) animateOut();
}

TimeInterval KLTPopUpWindow::animationResizeTime(Rect) const {
    Application* app = Application::existing();
    Event* current = app ? app->currentEvent() : nullptr;
    // Shift is read from the event being handled, not from the keyboard's present state; with no
    // current event the short time applies.
    return current && (current->modifierFlags() & ShiftKeyMask) ? slowResizeTime : resizeTime;
}

void KLTPopUpWindow::makeKeyAndOrderFront(Object* sender) {
    Ref<KLTPopUpWindow> keep(this);
    Panel::makeKeyAndOrderFront(sender);
    if (KLTApplication* app = sharedApplication()) app->setPopUpWindow(this);
}

void KLTPopUpWindow::makeFront() {
    // Recorded before the move onto the screen, so the shrink returns to where the owner placed
    // the panel.
    originalFrame_ = frame();
    setFrame(validateNewFrame(frame()), false);
    makeKeyAndOrderFront(nullptr);
}

void KLTPopUpWindow::animateFrontWithFrame(Rect target) {
    Ref<KLTPopUpWindow> keep(this);
    originalFrame_ = frame();
    // The target is fitted to the screen the panel starts on, since validateNewFrame asks for the
    // window's present screen.
    Rect validated = validateNewFrame(target);
    makeKeyAndOrderFront(nullptr);
    setFrameDisplayAnimate(validated, true, true);
}

void KLTPopUpWindow::animateOut() {
    if (!isVisible()) return;
    Ref<KLTPopUpWindow> keep(this);
    Rect current = frame();
    Rect end = originalFrame_;
    Size minimum = minSize();
    if (end.size.width < minimum.width || end.size.height < minimum.height ||
        end.size.width < smallestVisibleSize || end.size.height < smallestVisibleSize) {
        // Shrinks about the centre, by at most a third per side and not below the minimum. From
        // 200 by 120 with a minimum of 100 by 100, dx = min(50, 66.7) = 50 and dy = min(10, 40) =
        // 10, so it ends at 100 by 100.
        float dx = std::min((current.size.width - minimum.width) / 2, current.size.width * 0.33333334f);
        float dy = std::min((current.size.height - minimum.height) / 2, current.size.height * 0.33333334f);
        end = InsetRect(current, dx, dy);
    }
    setFrameDisplayAnimate(end, true, true);
    // Comes last so that the panel is still on screen while it shrinks.
    close();
}

void KLTPopUpWindow::cancelOperation(Object*) {
    animateOut();
}
void KLTPopUpWindow::insertText(Object*) {
    animateOut();
}
void KLTPopUpWindow::doCommandBySelector(SEL) {
    animateOut();
}

void KLTPopUpWindow::keyDown(Event* event) {
    // Key interpretation answers with insertText or doCommandBySelector, and both close the
    // pop-up.
    interpretKeyEvents({Ref<Event>(event)});
}

void KLTPopUpWindow::close() {
    Ref<KLTPopUpWindow> keep(this);
    // Another pop-up may have registered since; its registration must survive this one's closing.
    if (KLTApplication* app = sharedApplication(); app && app->popUpWindow() == this)
        app->setPopUpWindow(nullptr);
    Panel::close();
}

Rect KLTPopUpWindow::validateNewFrame(Rect frame) const {
    Screen* onScreen = screen() ? screen() : Screen::mainScreen();
    if (!onScreen) return frame;
    Rect visible = onScreen->visibleFrame();
    if (ContainsRect(visible, frame)) return frame;
    // With a visible area from 0 to 1440, a frame 100 wide at x = 1400 overshoots by 60 and moves
    // to 1340. The right edge is tested first, so a frame wider than the screen that passes both
    // edges ends flush right.
    if (MaxX(frame) > MaxX(visible))
        frame.origin.x -= MaxX(frame) - MaxX(visible);
    else if (MinX(frame) < MinX(visible))
        frame.origin.x = MinX(visible);
    // Handled apart from the horizontal move, so a frame past a corner is shifted both ways; the
    // top edge is tested first.
    if (MaxY(frame) > MaxY(visible))
        frame.origin.y -= MaxY(frame) - MaxY(visible);
    else if (MinY(frame) < MinY(visible))
        frame.origin.y = MinY(visible);
    return frame;
}
