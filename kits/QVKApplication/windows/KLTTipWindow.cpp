/*
 * Shows a small text window near the pointer. A plain text is given the tip attributes and passed
 * to setAttributedTipString, which stores it, sizes the window and lets showOrHide order it in or
 * out. The updateTip methods move the window at its present size, keep it on the main screen and
 * end in showOrHide too. Set the text before the place: a text set afterwards resizes the window
 * without checking it against the screen again. While fadeTimer_ is valid, a removed text stays in
 * tip_ and on view until the timer fires.
 */
#include "QVKApplication/windows/KLTTipWindow.h"

#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Screen.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(KLTTipWindow)

namespace {
// Draws the tip window's background and text.
class TipView : public ns::View {
public:
    explicit TipView(KLTTipWindow* tip) : View(ns::Rect{}), tip_(tip) {}
    void drawRect(ns::Rect rect) override {
        KLTTipWindow* tip = tip_.get();
        if (!tip) return;
        // A rounded tip is filled along its whole outline and gets no frame line. A square one
        // fills just the part to redraw, but its gray frame follows the full bounds.
        if (float radius = tip->cornerRadius(); radius > 0) {
            tip->tipBackgroundColor()->set();
            ns::BezierPath::bezierPathWithRoundedRect(bounds(), radius, radius)->fill();
        } else {
            tip->tipBackgroundColor()->set();
            ns::RectFill(rect);
            ns::Color::colorWithCalibratedWhite(0.5, 1)->set();
            ns::FrameRect(bounds());
        }
        if (ns::AttributedString* text = tip->attributedTipString())
            text->drawAtPoint({KLTTipWindow::horizontalMargin, KLTTipWindow::verticalMargin});
    }

private:
    // Weak, so the view does not keep its window alive; drawRect draws nothing once the window is
    // gone.
    ns::Weak<KLTTipWindow> tip_;
};

} // namespace

void KLTTipWindow::describeClass(ns::ClassBuilder<KLTTipWindow>& b) {
    NS_METHODS(b, sharedTipWindow, sizeToFit, updateTipAtPoint, updateTipAtMouseLocation)
        .method("updateTipAtPoint:avoidingRect:", &KLTTipWindow::updateTipAtPointAvoidingRect)
        NS_PROPERTIES((attributedTipString, setAttributedTipString), (tipString, setTipString),
                      (tipAttributes, setTipAttributes), (tipBackgroundColor, setTipBackgroundColor),
                      (fadeDuration, setFadeDuration), (fadeDelay, setFadeDelay),
                      (cornerRadius, setCornerRadius));
}

KLTTipWindow::KLTTipWindow()
    : Window(ns::MakeRect(0, 0, 10, 10), ns::BorderlessWindowMask, ns::BackingStoreType::Buffered, true),
      background_(ns::Color::colorWithCalibratedRed(1, 1, 0.8, 1)) {
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(ns::Font::systemFontOfSize(ns::Font::smallSystemFontSize()).get(), ns::NSFontAttributeName);
    attributes->setObjectForKey(ns::Color::blackColor().get(), ns::NSForegroundColorAttributeName);
    attributes_ = ns::Ref<ns::Dictionary>(attributes.get());
    setLevel(ns::StatusWindowLevel);
    setOpaque(false);
    setHasShadow(true);
    setReleasedWhenClosed(false);
    // It shows beside the pointer, often under it: the pointer's events belong to what it covers.
    setIgnoresMouseEvents(true);
    auto view = ns::make<TipView>(this);
    setContentView(view.get());
}

KLTTipWindow* KLTTipWindow::sharedTipWindow() {
    static ns::SharedInstance<KLTTipWindow> shared;
    return shared.get();
}

bool KLTTipWindow::isFading() const { return fadeTimer_ && fadeTimer_->isValid(); }

void KLTTipWindow::setCornerRadius(float radius) {
    // A negative radius becomes 0, which drawRect takes as the square, framed look.
    cornerRadius_ = radius > 0 ? radius : 0;
    if (contentView()) contentView()->setNeedsDisplay(true);
}

// Null and zero-length texts both count as removal. With a delay of 2 seconds, a text cleared at 0
// s and again at 1 s still goes at 2 s, because the second request returns early. A new text at 1
// s cancels the timer and stays.
void KLTTipWindow::setAttributedTipString(ns::AttributedString* text) {
    const bool removing = !text || text->length() == 0;
    if (removing && isFading()) return;
    // The delay applies only when a text is on view; otherwise there is nothing to keep readable
    // and the removal happens at once.
    if (removing && fadeDelay_ > 0 && isVisible() && tip_ && tip_->length() > 0) {
        // The timer's block holds the window weakly, so a pending fade neither keeps it alive nor
        // touches it after it is gone.
        ns::Weak<KLTTipWindow> weak(this);
        fadeTimer_ = ns::Timer::scheduledTimer(fadeDelay_, false, [weak](ns::Timer*) {
            if (KLTTipWindow* tip = weak.get()) {
                tip->fadeTimer_ = nullptr;
                // The text goes only now, so showOrHide finds none and orders the window out.
                tip->tip_ = nullptr;
                tip->showOrHide();
            }
        });
        // A fade only changes what is shown: a wait never moves a test's clock to reach it.
        fadeTimer_->setRefreshesDisplayOnly(true);
        return;
    }
    // A timer left running would later take away the text stored below.
    if (fadeTimer_) {
        fadeTimer_->invalidate();
        fadeTimer_ = nullptr;
    }
    // The window needs its own reference: setTipString passes a temporary that ends with the call.
    tip_ = ns::Ref<ns::AttributedString>(text);
    // Tools set the text as the pointer moves and never size the window
    // themselves: without this the tip stays the 10-point square it was made.
    if (tip_ && tip_->length() > 0) sizeToFit();
    if (contentView()) contentView()->setNeedsDisplay(true);
    showOrHide();
}

std::string KLTTipWindow::tipString() const { return tip_ ? tip_->string() : std::string(); }

void KLTTipWindow::setTipString(const std::string& text) {
    setAttributedTipString(ns::AttributedString::with(text, attributes_.get()).get());
}

void KLTTipWindow::setTipAttributes(ns::Dictionary* attributes) {
    // Used from the next setTipString on; a text already showing keeps the attributes it was built
    // with. Null means no attributes, not the constructor's defaults.
    attributes_ = attributes ? ns::Ref<ns::Dictionary>(attributes) : ns::make<ns::Dictionary>();
}

void KLTTipWindow::setTipBackgroundColor(ns::Color* color) {
    // Null gives white, so background_ is not left empty; drawRect uses the color without a check.
    background_ = color ? ns::Ref<ns::Color>(color) : ns::Color::whiteColor();
    if (contentView()) contentView()->setNeedsDisplay(true);
}

void KLTTipWindow::sizeToFit() {
    ns::Size text = tip_ ? tip_->size() : ns::Size{};
    ns::Rect f = frame();
    // Grows and shrinks from the top left, where the pointer is.
    float top = f.origin.y + f.size.height;
    // The y axis points up, so keeping the top still means moving the origin. A text of 50.3 by
    // 12.5 gives a window of 59 by 17; if the old frame had y 100 and height 10, the top stays at
    // 110 and y becomes 93.
    ns::Size size{std::ceil(text.width) + 2 * horizontalMargin, std::ceil(text.height) + 2 * verticalMargin};
    setFrame({{f.origin.x, top - size.height}, size}, isVisible());
}

void KLTTipWindow::updateTipAtPoint(ns::Point screenPoint) {
    ns::Rect f = frame();
    // The height is subtracted because the origin is the bottom left corner. For a pointer at
    // (200, 300) and a tip 17 high the origin is (212, 271), which puts the top edge at 288, 12
    // below the pointer.
    f.origin = {screenPoint.x + pointerOffset, screenPoint.y - pointerOffset - f.size.height};
    setFrame(constrainedToScreen(f), isVisible());
    showOrHide();
}

void KLTTipWindow::updateTipAtPointAvoidingRect(ns::Point screenPoint, ns::Rect avoid) {
    ns::Rect f = frame();
    f.origin = {screenPoint.x + pointerOffset, screenPoint.y - pointerOffset - f.size.height};
    f = constrainedToScreen(f);
    if (ns::IntersectsRect(f, avoid)) {
        // Below the rectangle first, then above it, then beside it.
        ns::Rect below = f, above = f, beside = f;
        below.origin.y = avoid.origin.y - f.size.height - 1;
        above.origin.y = avoid.origin.y + avoid.size.height + 1;
        beside.origin.x = avoid.origin.x + avoid.size.width + 1;
        // Each candidate is tested after it is fitted to the screen, since fitting can push it
        // back over the rectangle. For a rectangle with y 100 and a tip 17 high, the place below
        // has y 82 and leaves a gap of 1. If all three still overlap, the first position stands
        // and the tip covers part of the rectangle.
        for (ns::Rect candidate : {below, above, beside}) {
            ns::Rect kept = constrainedToScreen(candidate);
            if (!ns::IntersectsRect(kept, avoid)) {
                f = kept;
                break;
            }
        }
    }
    setFrame(f, isVisible());
    showOrHide();
}

void KLTTipWindow::updateTipAtMouseLocation() { updateTipAtPoint(ns::Event::mouseLocation()); }

ns::Rect KLTTipWindow::constrainedToScreen(ns::Rect f) const {
    ns::Screen* screen = ns::Screen::mainScreen();
    if (!screen) return f;
    ns::Rect visible = screen->visibleFrame();
    // The order of the limits decides which edge wins when the tip is larger than the screen: the
    // left edge for x, the top edge for y. On a screen from 0 to 100, a tip 120 wide ends at x 0,
    // and one 120 high ends at y -20 with its top at 100. That keeps the start of the text in
    // view.
    f.origin.x = std::min(f.origin.x, visible.origin.x + visible.size.width - f.size.width);
    f.origin.x = std::max(f.origin.x, visible.origin.x);
    f.origin.y = std::max(f.origin.y, visible.origin.y);
    f.origin.y = std::min(f.origin.y, visible.origin.y + visible.size.height - f.size.height);
    return f;
}

void KLTTipWindow::showOrHide() {
    if (!tip_ || tip_->length() == 0)
        orderOut(nullptr);
    else
        orderFront(nullptr);
}
