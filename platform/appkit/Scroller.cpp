/*
 * Lays out, draws and mouse-tracks a scroll bar from two stored fractions, value_ and proportion_.
 * Drawing and hit testing both go through rectForPart, which works out a rectangle afresh from the
 * bounds, the arrow setting and the fractions, so what is drawn and what is clicked agree. A mouse
 * press is turned into a part, kept in hitPart_, and then either starts a knob drag or sends the
 * action once. Page and line clicks leave value_ alone here; moving the knob for them is left to
 * the target of the action.
 */
#include "appkit/Scroller.h"

#include "appkit/ActionDispatch.h"
#include "appkit/BezierPath.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MouseTracker.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(Scroller, "NSScroller")

void Scroller::describeClass(ClassBuilder<Scroller>& b) {
    NS_METHODS(b, isVertical, rectForPart, testPart, drawKnob, drawKnobSlot, drawArrow, trackKnob)
        NS_MEMBERS(scrollerWidth, scrollerWidthForControlSize)
        .property("enabled", &Scroller::isEnabled, &Scroller::setEnabled)
        NS_PROPERTIES((controlSize, setControlSize), (controlTint, setControlTint),
                      (arrowsPosition, setArrowsPosition), (floatValue, setFloatValue), (hitPart, setHitPart),
                      (target, setTarget), (action, setAction))
        NS_MEMBERS(isEnabled, knobProportion)
        .method("setFloatValue:knobProportion:", &Scroller::setFloatValueKnobProportion);
}

float Scroller::scrollerWidthForControlSize(ControlSize controlSize) {
    switch (controlSize) {
    case ControlSize::Small: return 11;
    case ControlSize::Mini: return 9;
    case ControlSize::Regular: break;
    }
    // Regular and a number outside the enum both end up here.
    return 15;
}

void Scroller::setEnabled(bool flag) {
    enabled_ = flag;
    setNeedsDisplay(true);
}

void Scroller::setControlSize(ControlSize size) {
    controlSize_ = size;
    setNeedsDisplay(true);
}

void Scroller::setControlTint(ControlTint tint) {
    controlTint_ = tint;
    setNeedsDisplay(true);
}

void Scroller::setArrowsPosition(int position) {
    // The argument is a plain int, so it is forced into the enum's range: -1 becomes 0 (arrows at
    // the max end) and 7 becomes 2 (no arrows).
    arrowsPosition_ = std::clamp(position, 0, 2);
    setNeedsDisplay(true);
}

// Passes the stored proportion back in, so the knob keeps its length and the limits are applied in
// one place.
void Scroller::setFloatValue(double value) { setFloatValueKnobProportion(value, proportion_); }

void Scroller::setFloatValueKnobProportion(double value, double proportion) {
    // NaN from a division by an empty range counts as the start.
    value_ = value > 0 ? std::min(value, 1.0) : 0;
    // A proportion of 0 still gives a visible knob, because rectForPart applies a minimum length.
    proportion_ = proportion > 0 ? std::min(proportion, 1.0) : 0;
    setNeedsDisplay(true);
}

// ---- Geometry ---------------------------------------------------------------

Scroller::Axis Scroller::axis() const {
    // A square scroller counts as vertical, since isVertical compares with >=.
    Size s = bounds().size;
    return isVertical() ? Axis{s.height, s.width} : Axis{s.width, s.height};
}

Rect Scroller::along(float start, float length) const {
    float thickness = axis().thickness;
    return isVertical() ? MakeRect(0, start, thickness, length) : MakeRect(start, 0, length, thickness);
}

// For a scroller 200 long and 15 thick the arrows take 30. At the max end the slot is 0 to 170 and
// the arrows start at 170; at the min end the arrows start at 0 and the slot is 30 to 200. Below a
// length of 45 the arrows are dropped and the slot takes the whole length.
void Scroller::slotExtent(float& start, float& length, float& arrowsStart) const {
    auto [total, thickness] = axis();
    float arrows = 2 * thickness;
    // Arrows need room for themselves and a knob as long as the scroller is thick.
    bool showArrows = arrowsPosition_ != ScrollerArrowsNone && total >= arrows + thickness;
    start = 0;
    length = total;
    // The mark for no arrows has to be negative, because 0 is a real position when they sit at the
    // min end.
    arrowsStart = -1;
    if (!showArrows) return;
    length = total - arrows;
    if (arrowsPosition_ == ScrollerArrowsMinEnd) {
        arrowsStart = 0;
        start = arrows;
    } else {
        arrowsStart = length;
    }
}

Rect Scroller::rectForPart(int part) const {
    float slotStart, slotLength, arrowsStart;
    slotExtent(slotStart, slotLength, arrowsStart);
    float thickness = axis().thickness;
    switch (part) {
    // The two arrows lie side by side at the same end, decrement first, each as long as the
    // scroller is thick.
    case ScrollerDecrementLine: return arrowsStart < 0 ? Rect{} : along(arrowsStart, thickness);
    case ScrollerIncrementLine: return arrowsStart < 0 ? Rect{} : along(arrowsStart + thickness, thickness);
    case ScrollerKnobSlot: return along(slotStart, slotLength);
    case ScrollerKnob:
    case ScrollerDecrementPage:
    case ScrollerIncrementPage: {
        float minimum = std::min(thickness, slotLength);
        // With no room for the knob to travel, the knob and both pages are empty together, and
        // testPart then falls through to the slot.
        if (!enabled_ || proportion_ >= 1 || slotLength <= minimum) return {};
        // With a slot of 170 and a thickness of 15, a proportion of 0.25 gives a knob of 42.5,
        // while 0.05 would give 8.5 and is raised to 15.
        float knobLength = std::max(minimum, static_cast<float>(slotLength * proportion_));
        // The value scales the free travel, not the whole slot, so 1 puts the knob's end exactly
        // at the slot's end. For the 42.5 knob, value 0.5 gives a start of 63.75. trackKnob
        // inverts this formula, so the two must change together.
        float knobStart = slotStart + static_cast<float>((slotLength - knobLength) * value_);
        if (part == ScrollerKnob) return along(knobStart, knobLength);
        if (part == ScrollerDecrementPage) return along(slotStart, knobStart - slotStart);
        return along(knobStart + knobLength, slotStart + slotLength - knobStart - knobLength);
    }
    default: return {};
    }
}

int Scroller::testPart(Point windowPoint) const {
    Point p = convertPointFromView(windowPoint, nullptr);
    if (!enabled_ || !mouseInRect(p, bounds())) return ScrollerNoPart;
    // The slot covers the knob and the pages, so it has to be tried last or it would hide them.
    for (int part : {ScrollerKnob, ScrollerDecrementPage, ScrollerIncrementPage, ScrollerDecrementLine,
                     ScrollerIncrementLine, ScrollerKnobSlot})
        if (mouseInRect(p, rectForPart(part))) return part;
    return ScrollerNoPart;
}

// ---- Events -----------------------------------------------------------------

void Scroller::sendAction() {
    // The ns:: is needed: inside the class the plain name finds this member, not the free
    // function.
    if (!action_.isNull()) ns::sendAction(action_, target(), this);
}

void Scroller::mouseDown(Event* event) {
    if (!enabled_) return;
    // An action may drop the last other reference to the scroller; this one keeps it alive until
    // the method has finished with its members.
    Ref<Scroller> keep(this);
    // Set before the action goes out, because the target reads it to tell a page from a line. A
    // press on a bare slot is recorded too but sends nothing.
    hitPart_ = testPart(event->locationInWindow());
    switch (hitPart_) {
    case ScrollerKnob: trackKnob(event); break;
    case ScrollerDecrementPage:
    case ScrollerIncrementPage:
    case ScrollerDecrementLine:
    case ScrollerIncrementLine: sendAction(); break;
    default: break;
    }
}

void Scroller::trackKnob(Event* event) {
    auto position = [&](Event* e) {
        Point p = convertPointFromView(e->locationInWindow(), nullptr);
        return isVertical() ? p.y : p.x;
    };
    Rect knob = rectForPart(ScrollerKnob);
    float slotStart, slotLength, arrowsStart;
    slotExtent(slotStart, slotLength, arrowsStart);
    float knobLength = isVertical() ? knob.size.height : knob.size.width;
    // The distance from the knob's start to the mouse is kept through the drag, so the knob does
    // not jump to the pointer. With a knob at 63.75 grabbed at 70 it is 6.25; moving to 80 over a
    // range of 127.5 gives (80 - 6.25) / 127.5, about 0.58.
    float grab = position(event) - (isVertical() ? MinY(knob) : MinX(knob));
    float range = slotLength - knobLength;
    hitPart_ = ScrollerKnob;
    if (!window()) return;
    auto follow = [&](Event* next) {
        // Guards the division when the knob fills the slot.
        if (range > 0) {
            // Pulling past either end needs no check here, as setFloatValue holds the result
            // between 0 and 1.
            setFloatValue((position(next) - grab - slotStart) / range);
            sendAction();
        }
        // The action may have taken the scroller out of its window.
        return next->type() != EventType::LeftMouseUp && window();
    };
    // The release runs through the same code as a drag, so the final mouse position also reaches
    // the target.
    MouseTracker().onDrag(follow).onUp(follow).track();
}

// ---- Drawing ----------------------------------------------------------------

void Scroller::drawKnobSlot() {
    Color::controlColor()->setFill();
    RectFill(rectForPart(ScrollerKnobSlot));
}

void Scroller::drawKnob() {
    Rect knob = rectForPart(ScrollerKnob);
    if (IsEmptyRect(knob)) return;
    Color::colorForControlTint(controlTint_)->setFill();
    // The inset of 1 leaves a rim of the slot showing around the knob.
    RectFill(InsetRect(knob, 1, 1));
    Color::controlShadowColor()->setFill();
    FrameRect(InsetRect(knob, 1, 1));
}

void Scroller::drawArrow(int part) {
    Rect r = rectForPart(part);
    if (IsEmptyRect(r)) return;
    Color::controlColor()->setFill();
    RectFill(r);
    Color::controlShadowColor()->setFill();
    FrameRect(r);
    // A triangle pointing towards the start or the end of the long axis.
    Rect t = InsetRect(r, r.size.width / 4, r.size.height / 4);
    bool decrement = part == ScrollerDecrementLine;
    auto path = BezierPath::bezierPath();
    if (isVertical()) {
        // The view is flipped, so MinY is the top edge and the decrement arrow points up.
        float tip = decrement ? MinY(t) : MaxY(t), base = decrement ? MaxY(t) : MinY(t);
        path->moveToPoint({MidX(t), tip});
        path->lineToPoint({MinX(t), base});
        path->lineToPoint({MaxX(t), base});
    } else {
        float tip = decrement ? MinX(t) : MaxX(t), base = decrement ? MaxX(t) : MinX(t);
        path->moveToPoint({tip, MidY(t)});
        path->lineToPoint({base, MinY(t)});
        path->lineToPoint({base, MaxY(t)});
    }
    path->closePath();
    (enabled_ ? Color::controlDarkShadowColor() : Color::controlShadowColor())->setFill();
    path->fill();
}

void Scroller::drawRect(Rect) {
    // The slot is painted first because its fill covers the area in which the knob is then drawn.
    drawKnobSlot();
    drawKnob();
    drawArrow(ScrollerDecrementLine);
    drawArrow(ScrollerIncrementLine);
}

} // namespace ns
