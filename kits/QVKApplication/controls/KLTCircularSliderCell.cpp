/*
 * Draws a slider cell as a dial with its value as text in the middle, and turns pointer positions
 * into values. Angles are in degrees, counterclockwise from the right; angleForValue maps a value
 * to an angle for drawing, and valueForPointInFrame does the reverse for tracking. Both use the
 * same start angle and direction, so they must be changed together. Tracking measures against the
 * track rectangle stored by the last drawing.
 */
#include "QVKApplication/controls/KLTCircularSliderCell.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/TextFieldCell.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

NS_DEFINE_CLASS(KLTCircularSliderCell)

namespace {
constexpr double degreesPerRadian = 180 / std::numbers::pi;

// Brings a fraction of a turn into one turn. fmod keeps the sign, so -0.25 stays negative and
// needs the added 1 to become 0.75.
double wrapped(double fraction) {
    fraction = std::fmod(fraction, 1.0);
    return fraction < 0 ? fraction + 1 : fraction;
}
} // namespace

void KLTCircularSliderCell::describeClass(ns::ClassBuilder<KLTCircularSliderCell>& b) {
    NS_METHODS(b, titleCell, angleForValue)
        .property("clockwise", &KLTCircularSliderCell::isClockwise, &KLTCircularSliderCell::setClockwise)
        NS_PROPERTIES((startAngle, setStartAngle), (titleCellIsEditable, setTitleCellIsEditable),
                      (titleCellBezeled, setTitleCellBezeled));
}

// With a maximum of 360 and a minimum of 0 the value reads directly as degrees. The title starts
// out not editable, so clicks on it turn the dial until editing is switched on.
KLTCircularSliderCell::KLTCircularSliderCell() : titleCell_(ns::make<ns::TextFieldCell>(std::string())) {
    setSliderType(ns::CircularSlider);
    setMaxValue(360);
    titleCell_->setEditable(false);
    titleCell_->setBezeled(false);
    titleCell_->setAlignment(ns::TextAlignment::Center);
    updateTitle();
}

// The title cell is copied too; sharing it would let one dial's value or editing show in the
// other.
KLTCircularSliderCell::KLTCircularSliderCell(const KLTCircularSliderCell& other)
    : SliderCell(other), titleCell_(ns::dynamicCast<ns::Cell>(other.titleCell_->copy())), clockwise_(other.clockwise_),
      startAngle_(other.startAngle_) {}

ns::Ref<ns::Object> KLTCircularSliderCell::copy() const { return ns::make<KLTCircularSliderCell>(*this); }

bool KLTCircularSliderCell::titleCellIsEditable() const { return titleCell_->isEditable(); }

void KLTCircularSliderCell::setTitleCellIsEditable(bool flag) { titleCell_->setEditable(flag); }

bool KLTCircularSliderCell::titleCellBezeled() const { return titleCell_->isBezeled(); }

void KLTCircularSliderCell::setTitleCellBezeled(bool flag) { titleCell_->setBezeled(flag); }

void KLTCircularSliderCell::updateTitle() {
    // Rounds to one decimal, and %g drops a trailing zero: 12.34 shows as "12.3" and 359.96 as
    // "360".
    titleCell_->setStringValue(ns::format("%g", std::round(doubleValue() * 10) / 10));
}

// A 20 by 20 frame gives a title of 16 by 10, while a 100 by 100 frame reaches the limits of 46 by
// 17.
ns::Rect KLTCircularSliderCell::titleRectForBounds(ns::Rect frame) const {
    float side = std::min(frame.size.width, frame.size.height);
    // Wide enough for an angle such as "359.9" in a small dial, and no wider
    // in a large one, whose ring stays for turning.
    float width = std::clamp(side * 0.8f, 0.0f, 46.0f), height = std::min(17.0f, side * 0.5f);
    return {{std::floor(ns::MidX(frame) - width / 2), std::floor(ns::MidY(frame) - height / 2)}, {width, height}};
}

float KLTCircularSliderCell::angleForValue(double value) const {
    double span = maxValue() - minValue();
    // An empty range puts every value at the start angle instead of dividing by zero.
    double fraction = span > 0 ? (value - minValue()) / span : 0;
    return static_cast<float>(clockwise_ ? startAngle_ - 360 * fraction : startAngle_ + 360 * fraction);
}

double KLTCircularSliderCell::valueForPointInFrame(ns::Point point, ns::Rect frame, bool flipped) const {
    double dx = point.x - ns::MidX(frame), dy = point.y - ns::MidY(frame);
    if (flipped) dy = -dy;
    double angle = std::atan2(dy, dx) * degreesPerRadian;
    // Clockwise from a start angle of 90, a point straight to the right (angle 0) gives 0.25,
    // which is 90 in a range of 0 to 360. A point at angle 180 gives -0.25, wrapped to 0.75, which
    // is 270.
    double fraction = wrapped((clockwise_ ? startAngle_ - angle : angle - startAngle_) / 360);
    return minValue() + (maxValue() - minValue()) * fraction;
}

// Pressing and dragging both come here, so the value jumps to the pointer at once, wherever the
// knob was.
bool KLTCircularSliderCell::trackFrom(ns::Point point, ns::View* view) {
    ns::Rect frame = trackRect();
    setDoubleValue(valueForPointInFrame(point, frame, view && view->isFlipped()));
    updateTitle();
    return true;
}

bool KLTCircularSliderCell::startTrackingAt(ns::Point point, ns::View* view) { return trackFrom(point, view); }

bool KLTCircularSliderCell::continueTracking(ns::Point, ns::Point current, ns::View* view) {
    return trackFrom(current, view);
}

void KLTCircularSliderCell::drawInteriorWithFrame(ns::Rect frame, ns::View* view) {
    // Stored before the check for a context, so tracking gets its rectangle and the title its text
    // even when nothing can be painted.
    setTrackRect(frame);
    updateTitle();
    if (!ns::GraphicsContext::currentContext()) return;
    ns::Rect dial = ns::InsetRect(frame, 1, 1);
    float side = std::min(dial.size.width, dial.size.height);
    // The dial is the largest centred square, so a frame that is not square still gives a circle.
    dial = {{ns::MidX(frame) - side / 2, ns::MidY(frame) - side / 2}, {side, side}};
    ns::Color::controlColor()->setFill();
    auto path = ns::BezierPath::bezierPathWithOvalInRect(dial);
    path->fill();
    ns::Color::controlShadowColor()->setStroke();
    path->stroke();
    bool flipped = view && view->isFlipped();
    double radius = side / 2;
    auto pointAt = [&](double degrees, double distance) {
        double radians = degrees / degreesPerRadian;
        double dy = std::sin(radians) * distance;
        // Sines grow upward, so the vertical offset is negated in a flipped view, matching the
        // reversal in valueForPointInFrame.
        return ns::Point{static_cast<float>(ns::MidX(dial) + std::cos(radians) * distance),
                         static_cast<float>(ns::MidY(dial) + (flipped ? -dy : dy))};
    };
    // Ticks at the divisions, then the knob: a dot near the rim.
    for (long i = 0; i < numberOfTickMarks(); ++i) {
        // Divides by the count, not the count less one, because the ends of the range meet on the
        // circle: 4 ticks stand at 0, 0.25, 0.5 and 0.75 of a turn.
        double fraction = static_cast<double>(i) / numberOfTickMarks();
        float angle = angleForValue(minValue() + (maxValue() - minValue()) * fraction);
        auto tick = ns::BezierPath::bezierPath();
        tick->moveToPoint(pointAt(angle, radius - 3));
        tick->lineToPoint(pointAt(angle, radius));
        tick->stroke();
    }
    ns::Point knob = pointAt(angleForValue(doubleValue()), radius - 5);
    ns::Color::controlDarkShadowColor()->setFill();
    ns::BezierPath::bezierPathWithOvalInRect({{knob.x - 2.5f, knob.y - 2.5f}, {5, 5}})->fill();
    // `side` is measured after the inset of 1 on each edge, so the text appears once the frame's
    // shorter side is at least 32.
    if (side >= 30) titleCell_->drawWithFrame(titleRectForBounds(frame), view);
}
