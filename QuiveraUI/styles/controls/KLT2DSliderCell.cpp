/*
 * Holds the two values with their ranges, draws the track, tick marks and knob, and follows the
 * mouse. Drawing stores the frame, and the hit tests, the knob position and the tip window are
 * worked out from that stored frame, so it must be set before tracking begins. While tracking, a
 * point becomes a fraction of the active rectangle, then a value, which the setters clamp before
 * they notify the control; then the tip is updated and the action sent. The bezel cell, the knob
 * cell and the tip window are shared between slider cells, so whatever depends on one slider is
 * set again at each use.
 */
#include "QuiveraUI/styles/controls/KLT2DSliderCell.h"

#include "QVKApplication/windows/KLTTipWindow.h"
#include "QuiveraUI/styles/controls/KLTComponentSliderCell.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Application.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/Control.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ImageCell.h"
#include "appkit/MouseTracker.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SharedInstance.h"

#include <cmath>

NS_DEFINE_CLASS(KLT2DSliderCell)

using namespace ns;

namespace {
// The events that send the action when the cell is continuous. The tracking loop tests the action
// mask against these same three.
constexpr unsigned continuousActionMask = LeftMouseDownMask | LeftMouseDraggedMask | LeftMouseUpMask;
// How wide (across the edge) a tick's hit rectangle is.
constexpr float tickHitWidth = 3.0f;

// Centres a one-point line on a pixel.
float snap(float v) {
    // With these offsets a whole coordinate goes to the middle of the pixel that starts there: 10
    // gives rint(9.55) + 0.5 = 10.5, and 10.9 also gives 10.5.
    return std::rint(v - 0.45f) + 0.5f;
}

// The distance between ticks spread over `length`; a single tick has none
// and sits at the start.
float tickStep(float length, unsigned ticks) {
    // Dividing by one less than the count puts the first and last ticks on the two ends: 73 points
    // with 5 ticks gives steps of 18.25.
    return ticks > 1 ? length / static_cast<float>(ticks - 1) : 0.0f;
}

// A missing sender, or one that does not answer the selector, counts as 0; the value setter then
// clamps that into the range.
double numberFrom(Object* sender, const char* selector) {
    if (!sender || !sender->respondsToSelector(SEL(selector))) return 0;
    return fromObject<double>(sender->performSelector(SEL(selector)).get());
}
} // namespace

void KLT2DSliderCell::describeClass(ClassBuilder<KLT2DSliderCell>& b) {
    b.version(1);
    // Names listed here can be reached by selector. takeXYValuesFrom asks its sender for xValue
    // and yValue in this way, so those names have to stay for one slider or cell to follow
    // another.
    NS_METHODS(b, utilityImageCell, utilitySliderCell, trackingWindow, isOpaque, setCenterXValue,
               setCenterYValue, setCenterValues, takeXValueFrom, takeYValueFrom, takeXYValuesFrom, xMagnitude,
               yMagnitude, centerXValue, centerYValue, setUnconstrained, floatingValueString, drawingRect,
               calcDrawInfo, tickLength, knobSize, trackRectForFrame, trackInsideRectForFrame,
               trackActiveRectForFrame, knobXFraction, knobYFraction, knobCenter, drawKnob,
               indexOfTickMarkAtPoint)
        .method("endEditing:", &KLT2DSliderCell::endEditing)
        .classMethod("_utilityImageCell", &KLT2DSliderCell::utilityImageCell)
        .classMethod("_utilitySliderCell", &KLT2DSliderCell::utilitySliderCell)
        .method("_updateTrackingValueWindowInView:", &KLT2DSliderCell::updateTrackingValueWindowInView)
        .method("setValuesForPoint:inView:", &KLT2DSliderCell::setValuesForPoint)
        .method("drawMarksWithFrame:inView:", &KLT2DSliderCell::drawMarksWithFrame)
        .method("setContinuous:", &KLT2DSliderCell::setContinuous)
        NS_PROPERTIES((xValue, setXValue), (yValue, setYValue), (minXValue, setMinXValue),
                      (maxXValue, setMaxXValue), (minYValue, setMinYValue), (maxYValue, setMaxYValue),
                      (numberOfTickMarks, setNumberOfTickMarks), (constrainToX, setConstrainToX),
                      (constrainToY, setConstrainToY), (showsFloatingValue, setShowsFloatingValue));
}

KLT2DSliderCell::KLT2DSliderCell() {
    commonInit();
}

KLT2DSliderCell::KLT2DSliderCell(const std::string& text) : ActionCell(text) {
    commonInit();
}

// Both constructors come through here. Values and bounds are written straight to the fields, which
// skips the clamping and the notices to the control that the setters would bring.
void KLT2DSliderCell::commonInit() {
    setEnabled(true);
    setContinuous(true);
    numberOfTickMarks_ = 5;
    setControlSize(ControlSize::Small);
    showsFloatingValue_ = true;
    xValue_ = 0;
    yValue_ = 0;
    minXValue_ = -1;
    minYValue_ = -1;
    maxXValue_ = 1;
    maxYValue_ = 1;
}

// ---- shared cells -------------------------------------------------------------

ImageCell* KLT2DSliderCell::utilityImageCell() {
    // The bezel looks the same for all slider cells, so one image cell, set up once, is enough.
    static SharedInstance<ImageCell> shared;
    return shared.get([] {
        auto cell = make<ImageCell>();
        cell->setEnabled(true);
        cell->setImageFrameStyle(ImageFrameGrayBezel);
        return cell;
    });
}

KLTComponentSliderCell* KLT2DSliderCell::utilitySliderCell() {
    static SharedInstance<KLTComponentSliderCell> shared;
    return shared.get();
}

KLTTipWindow* KLT2DSliderCell::trackingWindow() {
    // One tip window serves all slider cells, so its text, level and place are set anew on each
    // update.
    static SharedInstance<KLTTipWindow> shared;
    return shared.get();
}

// ---- values -------------------------------------------------------------------

void KLT2DSliderCell::updateInControlView() {
    Object* view = controlView();
    if (auto* control = dynamicCast<Control>(view))
        control->updateCell(this);
    else if (view && view->respondsToSelector(SEL("updateCell:")))
        view->performSelector(SEL("updateCell:"), this);
}

namespace {
// What a value setter stores: within the range, and the minimum for what is no number.
double clampedValue(double value, double minimum, double maximum) {
    // Tested first because comparisons with NaN are false and would not clamp it reliably. For a
    // range from -1 to 1, 3 becomes 1 and -4 becomes -1.
    if (std::isnan(value)) return minimum;
    return value > maximum ? maximum : std::max(minimum, value);
}
} // namespace

void KLT2DSliderCell::setXValue(double value) {
    value = clampedValue(value, minXValue_, maxXValue_);
    // Compared after clamping, so pushing further against an edge causes no redraw.
    if (value == xValue_) return;
    xValue_ = value;
    updateInControlView();
}

void KLT2DSliderCell::setYValue(double value) {
    value = clampedValue(value, minYValue_, maxYValue_);
    if (value == yValue_) return;
    yValue_ = value;
    updateInControlView();
}

void KLT2DSliderCell::setCenterValues() {
    setCenterXValue();
    setCenterYValue();
}

void KLT2DSliderCell::takeXValueFrom(Object* sender) {
    setXValue(numberFrom(sender, "doubleValue"));
}
void KLT2DSliderCell::takeYValueFrom(Object* sender) {
    setYValue(numberFrom(sender, "doubleValue"));
}

void KLT2DSliderCell::takeXYValuesFrom(Object* sender) {
    // The two axes are set one after the other, so the control may be told about the new x while y
    // still has its old value.
    setXValue(numberFrom(sender, "xValue"));
    setYValue(numberFrom(sender, "yValue"));
}

namespace {
// Sets a range bound; true when it changed. A bound that is no finite number is refused.
bool setBound(double& bound, double value) {
    // Changing a bound does not clamp the current value again. Callers setting both should give
    // the bounds first and then the value.
    if (!std::isfinite(value) || bound == value) return false;
    bound = value;
    return true;
}
} // namespace

void KLT2DSliderCell::setMinXValue(double value) {
    if (setBound(minXValue_, value)) updateInControlView();
}
void KLT2DSliderCell::setMaxXValue(double value) {
    if (setBound(maxXValue_, value)) updateInControlView();
}
void KLT2DSliderCell::setMinYValue(double value) {
    if (setBound(minYValue_, value)) updateInControlView();
}
void KLT2DSliderCell::setMaxYValue(double value) {
    if (setBound(maxYValue_, value)) updateInControlView();
}

void KLT2DSliderCell::setContinuous(bool flag) {
    ActionCell::setContinuous(flag);
    // The mask decides when trackMouse sends the action: on press, drag and release for a
    // continuous cell, on release alone otherwise.
    sendActionOn(flag ? continuousActionMask : LeftMouseUpMask);
}

void KLT2DSliderCell::setNumberOfTickMarks(unsigned count) {
    // A single tick would leave no interval to divide the range by, since spacing uses the count
    // less one. The test comes before the comparison, so 1 raises whatever the current count.
    if (count == 1)
        raise(NSInvalidArgumentException, "%@ %@ must be 0 or >= 2", className(), "setNumberOfTickMarks:");
    if (count == numberOfTickMarks_) return;
    numberOfTickMarks_ = count;
    updateInControlView();
}

// Constraining to x means that dragging leaves y alone. The two constraints exclude each other, so
// turning one on turns the other off; turning one off leaves the other as it was.
void KLT2DSliderCell::setConstrainToX(bool flag) {
    constrainToX_ = flag;
    if (flag) constrainToY_ = false;
}

void KLT2DSliderCell::setConstrainToY(bool flag) {
    constrainToY_ = flag;
    if (flag) constrainToX_ = false;
}

void KLT2DSliderCell::setUnconstrained() {
    constrainToX_ = false;
    constrainToY_ = false;
}

std::string KLT2DSliderCell::floatingValueString() {
    SEL question("sliderFloatingValueString:");
    // The cell's own target is asked first, and the control's target only if the cell has none.
    // Without an answer the text is the two values, such as "0.50 -0.25".
    Object* asked = target();
    if (!asked)
        if (auto* control = dynamicCast<Control>(controlView())) asked = control->target();
    if (asked && asked->respondsToSelector(question))
        if (Ref<Object> answer = asked->performSelector(question, this))
            return fromObject<std::string>(answer.get());
    return format("%.2f %.2f", xValue_, yValue_);
}

// ---- geometry -----------------------------------------------------------------

Size KLT2DSliderCell::cellSizeForBounds(Rect bounds) const {
    // The shorter side wins, so bounds of 120 by 80 give a square of 80.
    float side = std::min(bounds.size.width, bounds.size.height);
    return {side, side};
}

Rect KLT2DSliderCell::drawingRect() const {
    // An empty rectangle is logged because geometry worked out from it would mean nothing; the
    // frame has to be stored first, as drawing does.
    if (drawingRect_.size.width == 0 || drawingRect_.size.height == 0)
        Log("***** %@ %@ %@", className(), "drawingRect", StringFromRect(drawingRect_));
    return drawingRect_;
}

float KLT2DSliderCell::tickLength() const {
    return controlSize() == ControlSize::Small ? 6.0f : 8.0f;
}

Size KLT2DSliderCell::knobSize() const {
    return controlSize() == ControlSize::Small ? Size{15, 15} : Size{21, 21};
}

// Tick marks take a strip around the track, less 2 points by which they reach into it. A small
// cell with a frame of 100 has ticks of 6 points, an inset of 4 and so a track from 4 to 96.
// Without ticks the track fills the frame.
Rect KLT2DSliderCell::trackRectForFrame(Rect frame) const {
    if (numberOfTickMarks_ == 0) return frame;
    float inset = tickLength() - 2;
    return InsetRect(frame, inset, inset);
}

Rect KLT2DSliderCell::trackInsideRectForFrame(Rect frame) const {
    return InsetRect(trackRectForFrame(frame), 2, 2);
}

// The area the knob's middle can reach, half a knob in from the inside of the track. In the small
// 100-point frame with ticks, the inside runs from 6 to 94 and this from 13.5 to 86.5, a length of
// 73. Ticks and mouse positions are both measured against it, so they agree with the knob.
Rect KLT2DSliderCell::trackActiveRectForFrame(Rect frame) const {
    Size knob = knobSize();
    return InsetRect(trackInsideRectForFrame(frame), knob.width / 2, knob.height / 2);
}

namespace {
// Where a value lies in its range, 0 … 1; the middle for a range without extent.
double fraction(double value, double maximum, double magnitude) {
    // A zero, infinite or NaN magnitude would spoil the division, so the knob goes to the middle.
    // Otherwise a value of 0.5 with maximum 1 and magnitude 2 gives 1 - 0.5 / 2 = 0.75.
    if (!(magnitude != 0) || !std::isfinite(magnitude)) return 0.5;
    return 1 - (maximum - value) / magnitude;
}
} // namespace

double KLT2DSliderCell::knobXFraction() const {
    return fraction(xValue_, maxXValue_, xMagnitude());
}
double KLT2DSliderCell::knobYFraction() const {
    return fraction(yValue_, maxYValue_, yMagnitude());
}

// Despite the name, this is the corner of the knob with the greatest x and y, not its middle. At
// fraction 0 in the 100-point example x is 6 + 15 = 21, while the middle is at 13.5. drawKnob
// subtracts the whole knob size to get the rectangle, and the tip window is placed from this
// corner, so a change here must be matched in both.
Point KLT2DSliderCell::knobCenter() const {
    Rect inside = trackInsideRectForFrame(drawingRect_);
    Size knob = knobSize();
    return {inside.origin.x + (inside.size.width - knob.width) * static_cast<float>(knobXFraction()) +
                knob.width,
            inside.origin.y + (inside.size.height - knob.height) * static_cast<float>(knobYFraction()) +
                knob.height};
}

// ---- drawing ------------------------------------------------------------------

void KLT2DSliderCell::drawInteriorWithFrame(Rect frame, View* view) {
    // The bezel is drawn around the track rectangle, not the whole frame, which leaves the strip
    // for the tick marks free.
    utilityImageCell()->drawWithFrame(trackRectForFrame(frame), view);
}

Ref<BezierPath> KLT2DSliderCell::marksPathForFrame(Rect frame) const {
    auto lines = BezierPath::bezierPath();
    unsigned n = numberOfTickMarks_;
    // Without ticks the path stays empty, and the centre cross is left out too.
    if (n == 0) return lines;
    // Ticks are spaced along the active rectangle but drawn from the edges of the frame, so that a
    // tick lines up with the knob's middle at that value.
    Rect active = trackActiveRectForFrame(frame);
    float t = tickLength();
    auto line = [&](Point from, Point to) {
        lines->moveToPoint(from);
        lines->lineToPoint(to);
    };
    float stepY = tickStep(active.size.height, n);
    float stepX = tickStep(active.size.width, n);
    for (unsigned k = 0; k < n; ++k) {
        float y = snap(active.origin.y + static_cast<float>(k) * stepY);
        line({MinX(frame), y}, {MinX(frame) + t, y});
    }
    for (unsigned k = 0; k < n; ++k) {
        float y = snap(active.origin.y + static_cast<float>(k) * stepY);
        line({MaxX(frame), y}, {MaxX(frame) - t, y});
    }
    for (unsigned k = 0; k < n; ++k) {
        float x = snap(active.origin.x + static_cast<float>(k) * stepX);
        line({x, MinY(frame)}, {x, MinY(frame) + t});
    }
    for (unsigned k = 0; k < n; ++k) {
        float x = snap(active.origin.x + static_cast<float>(k) * stepX);
        line({x, MaxY(frame)}, {x, MaxY(frame) - t});
    }
    // With an odd count the middle tick falls on the centre of the active rectangle, and a cross
    // as wide as a tick is long marks it: for 5 ticks, 13.5 + 2 * 18.25 = 50. An even count has no
    // middle tick and gets no cross.
    if (n % 2 == 1) {
        float cx = MidX(active), cy = MidY(active);
        line({snap(cx - t / 2), snap(cy)}, {snap(cx + t / 2), snap(cy)});
        line({snap(cx), snap(cy - t / 2)}, {snap(cx), snap(cy + t / 2)});
    }
    lines->setLineWidth(1.0f);
    lines->setLineCapStyle(ButtLineCapStyle);
    return lines;
}

void KLT2DSliderCell::drawMarksWithFrame(Rect frame, View*) const {
    // Stroking needs a current graphics context, so without one nothing is done.
    if (numberOfTickMarks_ == 0 || !GraphicsContext::currentContext()) return;
    Color::colorWithCalibratedWhite(isEnabled() ? 0.5 : 0.75, 1.0)->setStroke();
    marksPathForFrame(frame)->stroke();
}

void KLT2DSliderCell::drawKnob() {
    KLTComponentSliderCell* knobCell = utilitySliderCell();
    // The shared knob cell may still have the size and state of another slider, so these are set
    // before each drawing. The client is cleared afterwards so that the shared cell is not left
    // pointing at this one.
    knobCell->setClient(this);
    knobCell->setControlSize(controlSize());
    knobCell->setEnabled(isEnabled());
    Point corner = knobCenter();
    Size knob = knobSize();
    knobCell->drawKnob(MakeRect(corner.x - knob.width, corner.y - knob.height, knob.width, knob.height));
    knobCell->setClient(nullptr);
}

void KLT2DSliderCell::drawWithFrame(Rect frame, View* view) {
    // Stored first because the knob position is worked out from the stored frame. The knob is
    // drawn last so that it lies over the track and the marks.
    drawingRect_ = frame;
    drawInteriorWithFrame(frame, view);
    drawMarksWithFrame(frame, view);
    drawKnob();
}

void KLT2DSliderCell::endEditing(View* editor) {
    Log("%@ %p", "endEditing:", static_cast<const void*>(editor));
    ActionCell::endEditing(editor);
}

long KLT2DSliderCell::indexOfTickMarkAtPoint(Point point) const {
    Log("%@ %@ = %d", "indexOfTickMarkAtPoint:", StringFromPoint(point), 0);
    return 0;
}

// ---- tracking -----------------------------------------------------------------

std::optional<float> KLT2DSliderCell::tickPositionInMark(Axis axis, Point at, Rect frame, Rect active,
                                                         unsigned ticks, float tickLength) {
    if (ticks == 0) return std::nullopt;
    bool x = axis == Axis::X;
    float origin = x ? active.origin.x : active.origin.y;
    float step = tickStep(x ? active.size.width : active.size.height, ticks);
    // The bottom edge, then the top one (for y: the left edge, then the right one).
    for (float edge : {x ? MinY(frame) : MinX(frame), (x ? MaxY(frame) : MaxX(frame)) - tickLength})
        for (unsigned k = 0; k < ticks; ++k) {
            // The plain position is returned, while the hit rectangle is built around the snapped
            // one, where the line is drawn. In the 100-point example tick 1 lies at 31.75 and is
            // drawn at 31.5, so x from 30 to 33 hits it and 31.75 comes back.
            float u = origin + static_cast<float>(k) * step;
            Rect hit = x ? MakeRect(snap(u) - tickHitWidth / 2, edge, tickHitWidth, tickLength)
                         : MakeRect(edge, snap(u) - tickHitWidth / 2, tickLength, tickHitWidth);
            if (PointInRect(at, hit)) return u;
        }
    return std::nullopt;
}

// Replaces one coordinate of the point with the tick's position, and leaves the point untouched if
// no tick is hit. The tested position is passed by value, so callers may give the same point for
// both.
bool KLT2DSliderCell::newValueInMark(Axis axis, Point* point, Point at, Rect frame) const {
    if (!point) return false;
    std::optional<float> tick =
        tickPositionInMark(axis, at, frame, trackActiveRectForFrame(frame), numberOfTickMarks_, tickLength());
    if (!tick) return false;
    (axis == Axis::X ? point->x : point->y) = *tick;
    return true;
}

namespace {
// The value a position along the active rectangle stands for; a position on
// a tick gives the tick's value exactly, whatever the rounding of the position.
double valueAt(float position, float origin, float length, double minimum, double magnitude, unsigned ticks,
               bool onTick) {
    // An active rectangle without extent, as in a frame too small for the knob, or a range without
    // extent leaves nothing to divide or scale by, so the minimum is the answer.
    if (!(length > 0) || magnitude == 0) return minimum;
    double part = (position - origin) / length;
    // Rounds to the nearest whole tick interval, which removes float error: with 5 ticks a part of
    // 0.2500001 becomes 1 / 4, and a range from -1 to 1 gives exactly -0.5.
    if (onTick && ticks >= 2) part = std::round(part * (ticks - 1)) / (ticks - 1);
    // The result may lie outside the range when the point is outside the active rectangle. At x =
    // -20 in the 100-point example it is about -1.92, and the setter clamps it to -1.
    return minimum + part * magnitude;
}
} // namespace

void KLT2DSliderCell::setValuesForPoint(Point point, View*) {
    Rect frame = drawingRect_;
    Rect active = trackActiveRectForFrame(frame);
    // An axis is skipped when the press began in a strip that belongs to the other axis, or when
    // the cell is constrained to the other axis. Otherwise x = 50 in the 100-point example gives
    // (50 - 13.5) / 73 = 0.5, the middle of the range.
    if (!trackYOnly_ && !constrainToY_) {
        bool onTick = newValueInMark(Axis::X, &point, point, frame);
        double x = valueAt(point.x, active.origin.x, active.size.width, minXValue_, xMagnitude(),
                           numberOfTickMarks_, onTick);
        if (x != xValue_) setXValue(x);
    }
    if (!trackXOnly_ && !constrainToX_) {
        bool onTick = newValueInMark(Axis::Y, &point, point, frame);
        double y = valueAt(point.y, active.origin.y, active.size.height, minYValue_, yMagnitude(),
                           numberOfTickMarks_, onTick);
        if (y != yValue_) setYValue(y);
    }
}

bool KLT2DSliderCell::startTrackingAt(Point point, View* view) {
    Rect frame = drawingRect_;
    // An empty stored frame contains no point, so a cell that has no frame yet refuses to track.
    if (!PointInRect(point, frame)) return false;
    Rect inside = trackInsideRectForFrame(frame);
    // Where the press lands decides the axes for the whole drag. Below or above the inside of the
    // track only x moves, to its left or right only y; a press in a corner strip sets both marks,
    // and then neither value moves. In the 100-point example a press at (31, 3) moves only x and
    // lands on tick 1.
    trackXOnly_ = point.y < MinY(inside) || point.y > MaxY(inside);
    trackYOnly_ = point.x < MinX(inside) || point.x > MaxX(inside);
    // The strip allows one axis and the constraint the other, so no value could change. The press
    // is refused with a beep instead of starting a drag without effect.
    if ((trackXOnly_ && constrainToY_) || (trackYOnly_ && constrainToX_)) {
        Beep();
        return false;
    }
    setValuesForPoint(point, view);
    // Also needed when the press left both values as they were, since the setters tell the control
    // only about changes.
    updateInControlView();
    if (showsFloatingValue_) updateTrackingValueWindowInView(view);
    return true;
}

bool KLT2DSliderCell::continueTracking(Point, Point current, View* view) {
    setValuesForPoint(current, view);
    if (showsFloatingValue_) updateTrackingValueWindowInView(view);
    return true;
}

void KLT2DSliderCell::stopTracking(Point, Point, View*, bool) {
    if (showsFloatingValue_) trackingWindow()->setTipString("");
    updateInControlView();
}

bool KLT2DSliderCell::trackMouse(Event* event, Rect frame, View* view, bool untilMouseUp) {
    if (!event || !view || !view->window()) return false;
    // The action sent during tracking may release the cell or its view. These references keep both
    // alive until the method returns.
    Ref<KLT2DSliderCell> keep(this);
    Ref<View> keepView(view);
    auto send = [&](EventMask mask) {
        if (actionMask() & mask) sendAction(action(), target(), view);
    };
    // Event locations are in window coordinates; a null view in the conversion stands for the
    // window.
    Point last = view->convertPointFromView(event->locationInWindow(), nullptr);
    if (!startTrackingAt(last, view)) return false;
    send(LeftMouseDownMask);
    bool completed = false;
    MouseTracker()
        .onDrag([&](Event* drag) {
            Point current = view->convertPointFromView(drag->locationInWindow(), nullptr);
            // A cell that does not track until mouse up gives up as soon as the pointer leaves the
            // frame, and this point changes no value.
            if (!untilMouseUp && !view->mouseInRect(current, frame)) {
                stopTracking(last, current, view, false);
                return false;
            }
            // Values are set before the action is sent, so that the target reads the new ones.
            continueTracking(last, current, view);
            last = current;
            send(LeftMouseDraggedMask);
            return true;
        })
        .onUp([&](Event* up) {
            Point current = view->convertPointFromView(up->locationInWindow(), nullptr);
            // Releasing the button takes no value from the release point; the values stay as the
            // press or the last drag set them. Tracking is closed before the final action, so the
            // target is called after the tip text has been reset.
            stopTracking(last, current, view, true);
            send(LeftMouseUpMask);
            completed = true;
            return false;
        })
        .track();
    // Covers tracking that ended without a release. After a drag out of the frame stopTracking has
    // already run once, so it must bear being called twice.
    if (!completed) stopTracking(last, last, view, false);
    return completed;
}

void KLT2DSliderCell::updateTrackingValueWindowInView(View* view) {
    Window* window = view ? view->window() : nullptr;
    if (!window) return;
    KLTTipWindow* tip = trackingWindow();
    tip->setTipString(format(" %@ ", floatingValueString()));
    // One level above the slider's own window, so that the tip also stays in front when that
    // window is itself a raised pop-up.
    tip->setLevel(window->level() + 1);
    // The knob's corner goes from view to window coordinates, and adding the window's origin gives
    // screen coordinates. With a corner at 57.5 in the window and a window origin of 300, the tip
    // goes to 57.5 + 300 + 2 = 359.5.
    Point knob = view->convertPointToView(knobCenter(), nullptr);
    Point origin = window->frame().origin;
    tip->updateTipAtPoint({knob.x + origin.x + 2, knob.y + origin.y + 2});
}

// ---- Archiving

// The cell keeps everything a person set: a slider read back from an archive
// has its values, ranges, ticks and constraints, not a range without extent.
void KLT2DSliderCell::encodeWithCoder(Coder* coder) const {
    if (coder->allowsKeyedCoding()) {
        coder->encodeDouble(xValue_, "KLT2DSXValue");
        coder->encodeDouble(yValue_, "KLT2DSYValue");
        coder->encodeDouble(minXValue_, "KLT2DSMinXValue");
        coder->encodeDouble(maxXValue_, "KLT2DSMaxXValue");
        coder->encodeDouble(minYValue_, "KLT2DSMinYValue");
        coder->encodeDouble(maxYValue_, "KLT2DSMaxYValue");
        coder->encodeInt(static_cast<int>(numberOfTickMarks_), "KLT2DSNumberOfTickMarks");
        coder->encodeBool(constrainToX_, "KLT2DSConstrainToX");
        coder->encodeBool(constrainToY_, "KLT2DSConstrainToY");
        coder->encodeBool(showsFloatingValue_, "KLT2DSShowsFloatingValue");
        return;
    }
    // A sequential archive has no keys, so the order is the format: six doubles, the tick count,
    // then three flags. initWithCoder reads the same order and types, and the two must change
    // together.
    double values[] = {xValue_, yValue_, minXValue_, maxXValue_, minYValue_, maxYValue_};
    for (double& value : values) coder->encodeValueOfObjCType("d", &value);
    unsigned ticks = numberOfTickMarks_;
    coder->encodeValueOfObjCType("I", &ticks);
    char flags[] = {constrainToX_, constrainToY_, showsFloatingValue_};
    for (char& flag : flags) coder->encodeValueOfObjCType("c", &flag);
}

// Decoded over a new cell's defaults, through the setters: bounds that are no
// finite number are refused, values are clamped and a single tick raises.
Ref<Object> KLT2DSliderCell::initWithCoder(Coder* coder) {
    // Filled with the current state first, so a key missing from a keyed archive leaves that
    // setting as it is.
    double values[6] = {xValue_, yValue_, minXValue_, maxXValue_, minYValue_, maxYValue_};
    unsigned ticks = numberOfTickMarks_;
    char flags[3] = {constrainToX_, constrainToY_, showsFloatingValue_};
    if (coder->allowsKeyedCoding()) {
        static const char* const valueKeys[] = {"KLT2DSXValue",    "KLT2DSYValue",    "KLT2DSMinXValue",
                                                "KLT2DSMaxXValue", "KLT2DSMinYValue", "KLT2DSMaxYValue"};
        for (int i = 0; i < 6; ++i)
            if (coder->containsValueForKey(valueKeys[i])) values[i] = coder->decodeDoubleForKey(valueKeys[i]);
        if (coder->containsValueForKey("KLT2DSNumberOfTickMarks")) {
            int count = coder->decodeIntForKey("KLT2DSNumberOfTickMarks");
            // Refused before the cast, which would turn -1 into a huge count.
            if (count < 0) raise(NSInvalidArgumentException, "%@ %@ must be 0 or >= 2", className(), "initWithCoder:");
            ticks = static_cast<unsigned>(count);
        }
        static const char* const flagKeys[] = {"KLT2DSConstrainToX", "KLT2DSConstrainToY", "KLT2DSShowsFloatingValue"};
        for (int i = 0; i < 3; ++i)
            if (coder->containsValueForKey(flagKeys[i])) flags[i] = coder->decodeBoolForKey(flagKeys[i]);
    } else {
        for (double& value : values) coder->decodeValueOfObjCType("d", &value);
        coder->decodeValueOfObjCType("I", &ticks);
        for (char& flag : flags) coder->decodeValueOfObjCType("c", &flag);
    }
    // Bounds come before values because the value setters clamp against them. An x of 5 in a range
    // from 0 to 10 would become 1 if it were set while the default range from -1 to 1 still held.
    setMinXValue(values[2]);
    setMaxXValue(values[3]);
    setMinYValue(values[4]);
    setMaxYValue(values[5]);
    setXValue(values[0]);
    setYValue(values[1]);
    setNumberOfTickMarks(ticks);
    // Cleared first so that a constraint already on the receiver does not outlast an archive that
    // has none. If an archive has both flags set, y is applied last and wins, as the setters
    // exclude each other.
    setUnconstrained();
    if (flags[0]) setConstrainToX(true);
    if (flags[1]) setConstrainToY(true);
    showsFloatingValue_ = flags[2] != 0;
    return Ref<Object>(this);
}
