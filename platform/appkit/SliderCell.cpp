/*
 * Keeps a number within a range, optionally snapped to tick marks, and converts between that
 * number and positions on a track. Every way of setting the value ends in setDoubleValue(), which
 * passes it through clamped(); changes to the range or marks send the current value through again.
 * Drawing stores the frame in trackRect_, which the knob, tick mark and hit calculations all read,
 * so the track must be set before any of them is used. Tracking takes the opposite way, from a
 * point through valueForPoint() back to setDoubleValue().
 */
#include "appkit/SliderCell.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ns {

NS_DEFINE_CLASS_NAMED(SliderCell, "NSSliderCell")

void SliderCell::describeClass(ClassBuilder<SliderCell>& b) {
    NS_METHODS(b, tickMarkValueAtIndex, rectOfTickMarkAtIndex, indexOfTickMarkAtPoint, closestTickMarkValueToValue,
               isVertical, knobThickness, trackRect, knobRectFlipped)
        .method("drawKnob", static_cast<void (SliderCell::*)() const>(&SliderCell::drawKnob))
        .method("drawKnob:", static_cast<void (SliderCell::*)(Rect) const>(&SliderCell::drawKnob))
        .method("drawBarInside:flipped:", &SliderCell::drawBarInside)
        NS_PROPERTIES((minValue, setMinValue), (maxValue, setMaxValue),
                      (altIncrementValue, setAltIncrementValue), (sliderType, setSliderType),
                      (numberOfTickMarks, setNumberOfTickMarks), (tickMarkPosition, setTickMarkPosition),
                      (allowsTickMarkValuesOnly, setAllowsTickMarkValuesOnly));
}

SliderCell::SliderCell() {
    setContinuous(true);
    setDoubleValue(0);
}

double SliderCell::clamped(double value) const {
    // NaN would pass through std::clamp unchanged, since its comparisons are all false.
    if (std::isnan(value)) value = minValue_;
    // The bounds are sorted because std::clamp requires low <= high, and a range may run
    // backwards: minimum 10 and maximum 0 clamp to 0 through 10.
    value = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return tickValuesOnly_ && numberOfTickMarks_ > 0 ? closestTickMarkValueToValue(value) : value;
}

void SliderCell::setMinValue(double value) {
    minValue_ = value;
    // Brings the current value into the new range: with a range of 0 to 100 and value 20, a
    // minimum of 30 moves the value to 30. Lowering the minimum again does not restore 20.
    setDoubleValue(doubleValue());
}

void SliderCell::setMaxValue(double value) {
    maxValue_ = value;
    setDoubleValue(doubleValue());
}

// Calls the base class by name: this class's own setObjectValue comes back here and would recurse
// without end.
void SliderCell::setDoubleValue(double value) { ActionCell::setObjectValue(Number::withDouble(clamped(value)).get()); }

void SliderCell::setObjectValue(Object* value) {
    // Numbers are taken directly and strings are parsed; anything else goes the string way as
    // empty text.
    Object* v = nilIfNull(value);
    if (auto* number = dynamicCast<Number>(v))
        setDoubleValue(number->doubleValue());
    else
        setStringValue(v && v->textIfString() ? *v->textIfString() : std::string());
}

void SliderCell::setStringValue(const std::string& text) { setDoubleValue(String::with(text)->doubleValue()); }

void SliderCell::setNumberOfTickMarks(long count) {
    numberOfTickMarks_ = std::max(0L, count);
    // Needed when only tick values are allowed, as the current value may lie on none of the new
    // marks.
    setDoubleValue(doubleValue());
}

void SliderCell::setAllowsTickMarkValuesOnly(bool flag) {
    tickValuesOnly_ = flag;
    setDoubleValue(doubleValue());
}

double SliderCell::tickMarkValueAtIndex(long index) const {
    if (index < 0 || index >= numberOfTickMarks_)
        raise(NSRangeException, "NSSliderCell tickMarkValueAtIndex: index %ld beyond %ld tick marks", index,
              numberOfTickMarks_);
    // A lone mark sits mid-range; on a linear slider the division below would otherwise be by zero
    // steps.
    if (numberOfTickMarks_ == 1) return (minValue_ + maxValue_) / 2;
    // A circular slider's marks go round the whole dial, so the last does not meet the first.
    long steps = sliderType_ == CircularSlider ? numberOfTickMarks_ : numberOfTickMarks_ - 1;
    // For 0 to 100, five linear marks give 0, 25, 50, 75 and 100, while four circular ones give 0,
    // 25, 50 and 75.
    return minValue_ + (maxValue_ - minValue_) * static_cast<double>(index) / static_cast<double>(steps);
}

double SliderCell::closestTickMarkValueToValue(double value) const {
    if (numberOfTickMarks_ == 0) return value;
    double best = tickMarkValueAtIndex(0);
    for (long i = 1; i < numberOfTickMarks_; ++i) {
        double tick = tickMarkValueAtIndex(i);
        // The strict comparison leaves a tie with the lower index: with marks at 0 and 25, 12.5
        // gives 0.
        if (std::fabs(tick - value) < std::fabs(best - value)) best = tick;
    }
    // On a dial the maximum is the same place as the minimum. With marks at 0, 25, 50 and 75 in a
    // range of 0 to 100, 90 is 15 from the last mark but 10 from the top, so it becomes 0.
    if (sliderType_ == CircularSlider && std::fabs(maxValue_ - value) < std::fabs(best - value)) best = minValue_;
    return best;
}

int SliderCell::isVertical() const {
    // -1 means no track is known yet. Callers here test for 1, so an unknown or square track is
    // treated as horizontal.
    if (trackRect_.size.width <= 0 && trackRect_.size.height <= 0) return -1;
    return trackRect_.size.height > trackRect_.size.width ? 1 : 0;
}

float SliderCell::knobThickness() const { return controlSize() == ControlSize::Regular ? 21 : 15; }

namespace {
// The fraction of the range the value stands at, 0 for an empty range.
double fractionOf(double value, double minimum, double maximum) {
    return maximum == minimum ? 0 : (value - minimum) / (maximum - minimum);
}
} // namespace

Rect SliderCell::knobRectFlipped(bool flipped) const {
    float knob = knobThickness();
    double fraction = fractionOf(doubleValue(), minValue_, maxValue_);
    Rect track = trackRect_;
    if (isVertical() == 1) {
        // The knob stays wholly on the track, so it travels the length less its own thickness: a
        // track of 121 with a knob of 21 leaves 100.
        float travel = std::max(0.0f, track.size.height - knob);
        // In a flipped view y grows downwards, so the fraction is reversed to keep the maximum at
        // the top. At a quarter of a travel of 100 the offset is 75 flipped and 25 otherwise.
        float offset = static_cast<float>(travel * (flipped ? 1 - fraction : fraction));
        return {{track.origin.x, track.origin.y + offset}, {track.size.width, knob}};
    }
    float travel = std::max(0.0f, track.size.width - knob);
    return {{track.origin.x + static_cast<float>(travel * fraction), track.origin.y}, {knob, track.size.height}};
}

double SliderCell::valueForPoint(Point point) const {
    Rect track = trackRect_;
    double fraction;
    if (sliderType_ == CircularSlider) {
        // Clockwise from the top of the dial.
        double dx = point.x - MidX(track), dy = point.y - MidY(track);
        // Swapping the usual atan2 arguments puts zero at the top and makes angles grow clockwise.
        // A point straight right gives a quarter turn, 0.25; one straight left gives a negative
        // angle, which the next step turns into 0.75.
        double angle = std::atan2(dx, dy);
        if (angle < 0) angle += 2 * std::numbers::pi;
        fraction = angle / (2 * std::numbers::pi);
    } else {
        float knob = knobThickness();
        bool vertical = isVertical() == 1;
        float travel = std::max(0.0f, (vertical ? track.size.height : track.size.width) - knob);
        // Half a knob is taken off so that the knob's centre lands under the point. On a
        // horizontal track 121 long with a knob of 21, a point 35.5 in gives 25 of 100, a fraction
        // of 0.25.
        float offset = (vertical ? point.y - track.origin.y : point.x - track.origin.x) - knob / 2;
        // A track no longer than the knob leaves nothing to divide by and gives the minimum;
        // points beyond the ends give the end values.
        fraction = travel <= 0 ? 0 : std::clamp(offset / travel, 0.0f, 1.0f);
    }
    return minValue_ + (maxValue_ - minValue_) * fraction;
}

Rect SliderCell::rectOfTickMarkAtIndex(long index) const {
    // An index out of range raises in tickMarkValueAtIndex.
    double fraction = fractionOf(tickMarkValueAtIndex(index), minValue_, maxValue_);
    float knob = knobThickness();
    Rect track = trackRect_;
    if (isVertical() == 1) {
        float y = track.origin.y + knob / 2 + static_cast<float>((track.size.height - knob) * fraction);
        float x = tickMarkPosition_ == TickMarkLeft ? track.origin.x : MaxX(track) - 4;
        return {{x, y - 0.5f}, {4, 1}};
    }
    // Uses the same inset and travel as the knob, so a mark lines up with the centre of a knob at
    // its value; the half pixel below centres the one-wide mark on x.
    float x = track.origin.x + knob / 2 + static_cast<float>((track.size.width - knob) * fraction);
    float y = tickMarkPosition_ == TickMarkBelow ? track.origin.y : MaxY(track) - 4;
    return {{x - 0.5f, y}, {1, 4}};
}

long SliderCell::indexOfTickMarkAtPoint(Point point) const {
    // Each mark is widened by 2 on every side, making a 1 by 4 mark a 5 by 8 target. Where targets
    // overlap, the lowest index wins.
    for (long i = 0; i < numberOfTickMarks_; ++i)
        if (PointInRect(point, InsetRect(rectOfTickMarkAtIndex(i), -2, -2))) return i;
    return static_cast<long>(NotFound);
}

Size SliderCell::cellSize() const {
    return sliderType_ == CircularSlider ? Size{28, 28} : Size{knobThickness() * 4, knobThickness()};
}

void SliderCell::drawBarInside(Rect rect, bool) const {
    Color::controlShadowColor()->setFill();
    // Judged from the rectangle passed in, not from the track, so the bar can be drawn in any
    // rectangle.
    bool vertical = rect.size.height > rect.size.width;
    Rect bar = vertical ? Rect{{MidX(rect) - 2, rect.origin.y}, {4, rect.size.height}}
                        : Rect{{rect.origin.x, MidY(rect) - 2}, {rect.size.width, 4}};
    BezierPath::bezierPathWithRoundedRect(bar, 2, 2)->fillAndStroke(false);
}

void SliderCell::drawKnob(Rect knobRect) const {
    (isEnabled() ? Color::controlColor() : Color::controlBackgroundColor())->setFill();
    Color::controlShadowColor()->setStroke();
    BezierPath::bezierPathWithOvalInRect(InsetRect(knobRect, 1.5f, 1.5f))->fillAndStroke();
}

void SliderCell::drawWithFrame(Rect frame, View* view) {
    trackRect_ = frame;
    drawInteriorWithFrame(frame, view);
}

void SliderCell::drawInteriorWithFrame(Rect frame, View*) {
    // Stored again because this may be called without drawWithFrame, and before the context check
    // so that the track is known even when nothing can be drawn.
    trackRect_ = frame;
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context) return;
    if (sliderType_ == CircularSlider) {
        Color::controlColor()->setFill();
        Color::controlShadowColor()->setStroke();
        BezierPath::bezierPathWithOvalInRect(InsetRect(frame, 1, 1))->fillAndStroke();
        return;
    }
    drawBarInside(frame, context->isFlipped());
    Color::controlShadowColor()->setFill();
    for (long i = 0; i < numberOfTickMarks_; ++i) RectFill(rectOfTickMarkAtIndex(i));
    // Drawn last so that the knob covers the bar and the marks.
    drawKnob(knobRectFlipped(context->isFlipped()));
}

bool SliderCell::startTrackingAt(Point point, View*) {
    setDoubleValue(valueForPoint(point));
    return true;
}

bool SliderCell::continueTracking(Point, Point current, View*) {
    // Works from the current point alone rather than adding up movements, so rounding to tick
    // marks cannot build up during a drag.
    setDoubleValue(valueForPoint(current));
    return true;
}

} // namespace ns
