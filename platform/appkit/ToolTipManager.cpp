/*
 * Runs one tool tip at a time through a cycle of waiting, showing and hiding. Each pointer move
 * cancels what came before, looks up the text under the new point and, if there is some, starts a
 * one-shot timer. When the timer fires, the waiting text moves into a small borderless window
 * drawn by a private view. Waiting and shown text are held apart, so the shown text is empty until
 * a window is really up.
 */
#include "appkit/ToolTipManager.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/StringDrawing.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Dictionary.h"

#include <cmath>
#include <utility>

namespace ns {

namespace {

constexpr float padding = 4;

Ref<Dictionary> tipAttributes() {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::toolTipsFontOfSize(0).get(), NSFontAttributeName);
    attributes->setObjectForKey(Color::blackColor().get(), NSForegroundColorAttributeName);
    return attributes;
}

// The text on a pale background with a thin border.
class ToolTipView : public View {
    NS_OBJECT(ToolTipView, View)
    static void describeClass(ClassBuilder<ToolTipView>&) {}

public:
    ToolTipView(Rect frame, std::string text) : View(frame), text_(std::move(text)) {}
    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    void drawRect(Rect) override {
        Color::colorWithCalibratedRed(1, 1, 0.88f, 1)->setFill();
        RectFill(bounds());
        Color::grayColor()->set();
        FrameRect(bounds());
        // Half the padding above the text matches `show()`, which adds the full padding to the
        // width twice but to the height once.
        drawAtPointWithAttributes(text_, MakePoint(padding, padding / 2), tipAttributes().get());
    }

private:
    std::string text_;
};
NS_DEFINE_CLASS(ToolTipView)

} // namespace

ToolTipManager& ToolTipManager::shared() {
    // Never destroyed: a tip window must not outlive the application at exit.
    static ToolTipManager* manager = [] {
        auto* made = new ToolTipManager;
        // The manager outlives a process reset, so the reset has to take down its timer and
        // window.
        addProcessReset([made] { made->hide(); });
        return made;
    }();
    return *manager;
}

// Climbs from the deepest view hit towards the content view, so the innermost tip wins and a view
// without one shows its ancestor's. Each view is asked in its own coordinates.
std::string ToolTipManager::textAt(Window* window, Point pointInWindow) {
    View* content = window ? window->contentView() : nullptr;
    for (View* v = content ? content->hitTest(pointInWindow) : nullptr; v; v = v->superview()) {
        std::string text = v->toolTipAtPoint(v->convertPointFromView(pointInWindow, nullptr));
        if (!text.empty()) return text;
    }
    return {};
}

void ToolTipManager::pointerMoved(Window* window, Point pointInWindow) {
    // Must come first: it clears the pending text and the timer, which the lines below set afresh.
    hide();
    window_ = window;
    point_ = pointInWindow;
    pending_ = textAt(window, pointInWindow);
    if (pending_.empty()) return;
    timer_ = Timer::timer(initialDelay, false, [this](Timer*) { show(); });
    timer_->setRefreshesDisplayOnly(true);
    RunLoop::mainRunLoop()->addTimer(timer_.get(), NSDefaultRunLoopMode);
}

void ToolTipManager::hide() {
    // The member is emptied before the call on the old timer, so a nested call to `hide()` finds
    // nothing left to cancel. The window below is handled the same way.
    if (timer_) std::exchange(timer_, nullptr)->invalidate();
    pending_.clear();
    if (Ref<Window> shown = std::exchange(shown_, nullptr)) shown->orderOut(nullptr);
    shownText_.clear();
}

void ToolTipManager::show() {
    // The one-shot timer has done its work, so a later `hide()` has none to invalidate.
    timer_ = nullptr;
    Window* window = window_.get();
    // The window is held weakly and may have closed or been hidden during the delay.
    if (!window || !window->isVisible() || pending_.empty()) return;
    Size text = sizeWithAttributes(pending_, tipAttributes().get());
    // A text of 50.2 by 13.5 gives 51 + 8 = 59 by 14 + 4 = 18. Rounding up keeps the last fraction
    // of a glyph from being cut off.
    Size size = MakeSize(std::ceil(text.width) + 2 * padding, std::ceil(text.height) + padding);
    // Below and a little right of the pointer, clear of the cursor's image.
    Point pointer = window->convertBaseToScreen(point_);
    // Screen y grows upwards, so the height is subtracted too: with the pointer at y 500 and a
    // height of 18, the origin is 462 and the top edge 480.
    Rect frame = MakeRect(pointer.x + 8, pointer.y - 20 - size.height, size.width, size.height);
    shown_ = Window::withContentRect(frame, BorderlessWindowMask);
    // No title bar, so no title: a window list never shows a made-up "Window".
    shown_->setTitle("");
    // `shown_` owns the window, so closing must not release it a second time.
    shown_->setReleasedWhenClosed(false);
    shown_->setLevel(StatusWindowLevel);
    shown_->setContentView(make<ToolTipView>(MakeRect(0, 0, size.width, size.height), pending_).get());
    shownText_ = std::move(pending_);
    pending_.clear();
    shown_->orderFront(nullptr);
    shown_->displayIfNeeded();
}

} // namespace ns
