/*
 * Builds vector paths as a list of move, line, curve and close elements, and measures, hit-tests,
 * flattens and paints them through cairo. The compound shapes (rectangles, ovals, arcs) are
 * reduced to the basic element methods, which also keep the current point and the start of the
 * subpath. A path must begin with a move, or with a shape that makes one, because lines and curves
 * raise without a current point. Painting replays the elements into a cairo context obtained from
 * the current GraphicsContext, while hit tests and flattening use one shared scratch context. Line
 * settings are copied from process-wide defaults when a path is created.
 */
#include "appkit/BezierPath.h"

#include "appkit/AffineTransform.h"
#include "appkit/CairoLineSettings.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ShapePictureCache.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ns {

NS_DEFINE_CLASS_NAMED(BezierPath, "NSBezierPath")

namespace {

// The settings a new path starts with. The setDefault methods change them for paths created
// afterwards; existing paths keep their own copies.
struct Defaults {
    float lineWidth = 1;
    LineCapStyle lineCap = ButtLineCapStyle;
    LineJoinStyle lineJoin = MiterLineJoinStyle;
    float miterLimit = 10;
    float flatness = 0.6f;
    WindingRule windingRule = NonZeroWindingRule;
};

Defaults& defaults() {
    static Defaults d;
    return d;
}

// The share of the radius at which the control points of a quarter-circle curve lie.
constexpr double kappa = 0.5522847498307936;

// A cairo context over a one-pixel surface, for hit tests and flattening.
cairo_t* scratchContext() {
    // Made once and reused by later calls. The context holds its own reference to the surface, so
    // the local one can be dropped at once.
    static cairo_t* cr = [] {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* c = cairo_create(surface);
        cairo_surface_destroy(surface);
        return c;
    }();
    // Only the path and the matrix are reset. The fill rule, line settings and tolerance stay as
    // the last user left them, so a caller that depends on one must set it.
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    return cr;
}

// Callers use the result without a null test, so a missing context has to raise here.
GraphicsContext* requireContext(const char* operation) {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context) raise(NSInternalInconsistencyException, "NSBezierPath %s: no current graphics context", operation);
    return context;
}

// Grows the box to hold a point. Callers start the minima at +infinity and the maxima at
// -infinity, so the first point sets all four.
void includePoint(double x, double y, double& minX, double& minY, double& maxX, double& maxY) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

// One coordinate of a cubic Bezier curve at t, as the weighted sum of its four points. Values 0,
// 1, 1, 0 at t = 0.5 give 0.375 + 0.375 = 0.75.
double cubicAt(double p0, double p1, double p2, double p3, double t) {
    double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// The parameters in (0, 1) where one coordinate of a cubic has an extreme.
std::vector<double> cubicExtrema(double p0, double p1, double p2, double p3) {
    // A third of the curve's derivative is a*t^2 + b*t + c, and the extremes lie at its roots. For
    // 0, 1, 1, 0 this gives a = 0, b = -2, c = 1, and so the single root 0.5.
    double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    std::vector<double> roots;
    auto keep = [&](double t) {
        // The ends are left out because bounds() includes the end points of each curve anyway.
        if (t > 0 && t < 1) roots.push_back(t);
    };
    // Without a squared term the quadratic formula would divide by zero, so the linear equation is
    // solved instead. If b vanishes too, the slope is constant and there is no extreme to report.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) keep(-c / b);
        return roots;
    }
    double disc = b * b - 4 * a * c;
    // No real root: the coordinate runs in one direction along the whole curve.
    if (disc < 0) return roots;
    double s = std::sqrt(disc);
    keep((-b + s) / (2 * a));
    keep((-b - s) / (2 * a));
    return roots;
}

std::string windingName(WindingRule rule) { return rule == EvenOddWindingRule ? "evenOdd" : "nonZero"; }

} // namespace

BezierPath::BezierPath()
    : lineWidth_(defaults().lineWidth), lineCap_(defaults().lineCap), lineJoin_(defaults().lineJoin),
      miterLimit_(defaults().miterLimit), flatness_(defaults().flatness), windingRule_(defaults().windingRule) {}

void BezierPath::describeClass(ClassBuilder<BezierPath>& b) {
    NS_METHODS(b, bezierPath, bezierPathWithRect, bezierPathWithOvalInRect, fillRect, strokeRect, clipRect)
        .classMethod("strokeLineFromPoint:toPoint:", &BezierPath::strokeLineFromPoint)
        .classMethod("defaultLineWidth", &BezierPath::defaultLineWidth)
        .classMethod("setDefaultLineWidth:", &BezierPath::setDefaultLineWidth)
        NS_MEMBERS(moveToPoint, lineToPoint, closePath, relativeMoveToPoint, relativeLineToPoint,
                   removeAllPoints, appendBezierPath, appendBezierPathWithRect,
                   appendBezierPathWithOvalInRect, containsPoint, transformUsingAffineTransform,
                   bezierPathByFlatteningPath, fill, stroke, addClip, setClip)
        NS_PROPERTIES((lineWidth, setLineWidth), (lineCapStyle, setLineCapStyle),
                      (lineJoinStyle, setLineJoinStyle), (miterLimit, setMiterLimit), (flatness, setFlatness),
                      (windingRule, setWindingRule), (isEmpty), (bounds), (controlPointBounds),
                      (elementCount));
}

Ref<BezierPath> BezierPath::bezierPathWithRect(Rect rect) {
    auto path = make<BezierPath>();
    path->appendBezierPathWithRect(rect);
    return path;
}

Ref<BezierPath> BezierPath::bezierPathWithOvalInRect(Rect rect) {
    auto path = make<BezierPath>();
    path->appendBezierPathWithOvalInRect(rect);
    return path;
}

Ref<BezierPath> BezierPath::bezierPathWithRoundedRect(Rect rect, float xRadius, float yRadius) {
    auto path = make<BezierPath>();
    path->appendBezierPathWithRoundedRect(rect, xRadius, yRadius);
    return path;
}

// These three work on a temporary path, so the class defaults apply: strokeRect uses the default
// line width, and fillRect the default winding rule.
void BezierPath::fillRect(Rect rect) { bezierPathWithRect(rect)->fill(); }
void BezierPath::strokeRect(Rect rect) { bezierPathWithRect(rect)->stroke(); }
void BezierPath::clipRect(Rect rect) { bezierPathWithRect(rect)->addClip(); }

void BezierPath::strokeLineFromPoint(Point from, Point to) {
    auto path = make<BezierPath>();
    path->moveToPoint(from);
    path->lineToPoint(to);
    path->stroke();
}

float BezierPath::defaultLineWidth() { return defaults().lineWidth; }
void BezierPath::setDefaultLineWidth(float width) { defaults().lineWidth = width; }
LineCapStyle BezierPath::defaultLineCapStyle() { return defaults().lineCap; }
void BezierPath::setDefaultLineCapStyle(LineCapStyle style) { defaults().lineCap = style; }
LineJoinStyle BezierPath::defaultLineJoinStyle() { return defaults().lineJoin; }
void BezierPath::setDefaultLineJoinStyle(LineJoinStyle style) { defaults().lineJoin = style; }
float BezierPath::defaultMiterLimit() { return defaults().miterLimit; }
void BezierPath::setDefaultMiterLimit(float limit) { defaults().miterLimit = limit; }
float BezierPath::defaultFlatness() { return defaults().flatness; }
void BezierPath::setDefaultFlatness(float flatness) { defaults().flatness = flatness; }
WindingRule BezierPath::defaultWindingRule() { return defaults().windingRule; }
void BezierPath::setDefaultWindingRule(WindingRule rule) { defaults().windingRule = rule; }

// Guards the operations that start from the current point. Only moveToPoint establishes one, and
// removeAllPoints takes it away.
void BezierPath::requireCurrentPoint(const char* operation) const {
    if (!hasCurrentPoint_) raise(NSGenericException, "NSBezierPath %s: no current point", operation);
}

// Every element has three point slots. A move, line or close uses only the first; a curve holds
// its two control points in the first two and its end in the third.
void BezierPath::append(BezierPathElement type, Point a, Point b, Point c) {
    elements_.push_back({type, {a, b, c}});
}

// Needs no current point, so it can open a path. It also fixes the point to which the next
// closePath returns.
void BezierPath::moveToPoint(Point p) {
    append(MoveToBezierPathElement, p);
    current_ = subpathStart_ = p;
    hasCurrentPoint_ = true;
}

void BezierPath::lineToPoint(Point p) {
    requireCurrentPoint("lineToPoint:");
    append(LineToBezierPathElement, p);
    current_ = p;
}

// The end comes first among the arguments but is stored last, after the control points, which is
// the order cairo_curve_to takes.
void BezierPath::curveToPoint(Point end, Point control1, Point control2) {
    requireCurrentPoint("curveToPoint:controlPoint1:controlPoint2:");
    append(CurveToBezierPathElement, control1, control2, end);
    current_ = end;
}

void BezierPath::closePath() {
    // A current point implies at least one element, so back() has something to look at. Closing
    // twice in a row adds nothing.
    if (!hasCurrentPoint_ || elements_.back().type == ClosePathBezierPathElement) return;
    // The close element records the start of the subpath, so that bounds() knows where a following
    // curve begins. Later lines go on from that point too.
    append(ClosePathBezierPathElement, subpathStart_);
    current_ = subpathStart_;
}

void BezierPath::relativeMoveToPoint(Point d) {
    requireCurrentPoint("relativeMoveToPoint:");
    moveToPoint({current_.x + d.x, current_.y + d.y});
}

void BezierPath::relativeLineToPoint(Point d) {
    requireCurrentPoint("relativeLineToPoint:");
    lineToPoint({current_.x + d.x, current_.y + d.y});
}

void BezierPath::relativeCurveToPoint(Point end, Point c1, Point c2) {
    requireCurrentPoint("relativeCurveToPoint:controlPoint1:controlPoint2:");
    // All three offsets count from the point before the curve, not from one another: from (10,
    // 10), an end offset of (5, 0) gives (15, 10).
    Point o = current_;
    curveToPoint({o.x + end.x, o.y + end.y}, {o.x + c1.x, o.y + c1.y}, {o.x + c2.x, o.y + c2.y});
}

// Drops the geometry only; line width, dash, winding rule and the other settings stay.
void BezierPath::removeAllPoints() {
    elements_.clear();
    hasCurrentPoint_ = false;
    current_ = subpathStart_ = {};
}

// Replays the other path's elements through the public methods, which keeps the current point and
// subpath start right. Its line settings are not taken over, and null adds nothing.
void BezierPath::appendBezierPath(const BezierPath* path) {
    if (!path) return;
    for (const Element& e : path->elements_) {
        switch (e.type) {
        case MoveToBezierPathElement: moveToPoint(e.points[0]); break;
        case LineToBezierPathElement: lineToPoint(e.points[0]); break;
        // Stored order is control, control, end, while curveToPoint wants the end first.
        case CurveToBezierPathElement: curveToPoint(e.points[2], e.points[0], e.points[1]); break;
        case ClosePathBezierPathElement: closePath(); break;
        }
    }
}

// For a positive size the corners run counter-clockwise with y up, the same direction as the
// oval's. Under the non-zero rule, direction decides whether nested shapes add up or cut holes.
void BezierPath::appendBezierPathWithRect(Rect r) {
    moveToPoint(r.origin);
    lineToPoint({MaxX(r), MinY(r)});
    lineToPoint({MaxX(r), MaxY(r)});
    lineToPoint({MinX(r), MaxY(r)});
    closePath();
}

void BezierPath::appendBezierPathWithPoints(const std::vector<Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // With a current point the first point is joined to it by a line; otherwise it starts the
        // path. An empty list adds nothing.
        if (i == 0 && !hasCurrentPoint_) moveToPoint(points[i]);
        else lineToPoint(points[i]);
    }
}

void BezierPath::appendBezierPathWithOvalInRect(Rect r) {
    // Four quarter curves, counter-clockwise from the middle of the right edge.
    double cx = MidX(r), cy = MidY(r), rx = r.size.width / 2.0, ry = r.size.height / 2.0;
    // How far the control points lie from the ends of each quarter. An oval 100 wide has rx = 50
    // and kx of about 27.6.
    double kx = rx * kappa, ky = ry * kappa;
    auto p = [](double x, double y) { return Point{static_cast<float>(x), static_cast<float>(y)}; };
    moveToPoint(p(cx + rx, cy));
    curveToPoint(p(cx, cy + ry), p(cx + rx, cy + ky), p(cx + kx, cy + ry));
    curveToPoint(p(cx - rx, cy), p(cx - kx, cy + ry), p(cx - rx, cy + ky));
    curveToPoint(p(cx, cy - ry), p(cx - rx, cy - ky), p(cx - kx, cy - ry));
    curveToPoint(p(cx + rx, cy), p(cx + kx, cy - ry), p(cx + rx, cy - ky));
    closePath();
}

void BezierPath::appendBezierPathWithRoundedRect(Rect r, float xRadius, float yRadius) {
    // A radius is limited to half its side so that neighbouring corners cannot overlap: in a 100
    // by 40 rectangle, radii of 30 become 30 and 20. The absolute value keeps clamp's upper limit
    // from falling below 0 for a negative size.
    double rx = std::clamp<double>(xRadius, 0, std::fabs(r.size.width) / 2.0);
    double ry = std::clamp<double>(yRadius, 0, std::fabs(r.size.height) / 2.0);
    // If either radius is zero there is no corner to round, and the plain rectangle has fewer
    // elements.
    if (rx <= 0 || ry <= 0) {
        appendBezierPathWithRect(r);
        return;
    }
    double x0 = MinX(r), y0 = MinY(r), x1 = MaxX(r), y1 = MaxY(r);
    double kx = rx * kappa, ky = ry * kappa;
    auto p = [](double x, double y) { return Point{static_cast<float>(x), static_cast<float>(y)}; };
    // Starts one radius in from the corner. Each line stops a radius short of the next corner and
    // a quarter curve carries the path round it, so the last curve ends where the path began.
    moveToPoint(p(x0 + rx, y0));
    lineToPoint(p(x1 - rx, y0));
    curveToPoint(p(x1, y0 + ry), p(x1 - rx + kx, y0), p(x1, y0 + ry - ky));
    lineToPoint(p(x1, y1 - ry));
    curveToPoint(p(x1 - rx, y1), p(x1, y1 - ry + ky), p(x1 - rx + kx, y1));
    lineToPoint(p(x0 + rx, y1));
    curveToPoint(p(x0, y1 - ry), p(x0 + rx - kx, y1), p(x0, y1 - ry + ky));
    lineToPoint(p(x0, y0 + ry));
    curveToPoint(p(x0 + rx, y0), p(x0, y0 + ry - ky), p(x0 + rx - kx, y0));
    closePath();
}

void BezierPath::appendBezierPathWithArcWithCenter(Point c, float radius, float startAngle, float endAngle,
                                                   bool clockwise) {
    // Angles come in degrees, and the rest of the method works in radians.
    double start = startAngle * std::numbers::pi / 180.0, end = endAngle * std::numbers::pi / 180.0;
    // The sweep, in the arc's direction, of at most one whole turn.
    double sweep = end - start;
    const double turn = 2 * std::numbers::pi;
    // Whole turns are added or removed until the sweep has the sign of its direction.
    // Counter-clockwise from 270 to 90 degrees, -180 becomes 180; clockwise from 0 to 90, 90
    // becomes -270. Equal angles leave a sweep of 0.
    if (clockwise) {
        while (sweep > 0) sweep -= turn;
        sweep = std::max(sweep, -turn);
    } else {
        while (sweep < 0) sweep += turn;
        // A longer sweep is cut to one turn, so 0 to 720 degrees draws the circle once.
        sweep = std::min(sweep, turn);
    }
    auto at = [&](double a) {
        return Point{static_cast<float>(c.x + radius * std::cos(a)), static_cast<float>(c.y + radius * std::sin(a))};
    };
    // An arc added to an existing path is joined to it by a straight line, which
    // appendBezierPathWithArcFromPoint relies on.
    if (hasCurrentPoint_) lineToPoint(at(start));
    else moveToPoint(at(start));
    // Each curve covers at most a quarter turn, where a cubic follows a circle closely. The small
    // subtraction keeps rounding from adding a segment: 90 degrees takes one, 100 degrees two, and
    // a zero sweep none.
    int segments = static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9));
    for (int i = 0; i < segments; ++i) {
        double a0 = start + sweep * i / segments, a1 = start + sweep * (i + 1) / segments;
        // The length of the control arms along the tangents. For a quarter turn the factor is
        // about 0.5523, the same as kappa. It is negative for a clockwise sweep, which turns both
        // arms round without separate formulas.
        double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4.0) * radius;
        Point p0 = at(a0), p1 = at(a1);
        // The tangent at angle a is (-sin a, cos a); the first control point goes forward along it
        // from p0, the second backward from p1.
        curveToPoint(p1, {static_cast<float>(p0.x - k * std::sin(a0)), static_cast<float>(p0.y + k * std::cos(a0))},
                     {static_cast<float>(p1.x + k * std::sin(a1)), static_cast<float>(p1.y - k * std::cos(a1))});
    }
}

// Rounds the corner at point1 between the line from the current point and the line towards point2.
// The path ends at the second tangent point, not at point2.
void BezierPath::appendBezierPathWithArcFromPoint(Point point1, Point point2, float radius) {
    requireCurrentPoint("appendBezierPathWithArcFromPoint:toPoint:radius:");
    Point p0 = current_;
    // Both vectors point away from the corner, u to the current point and v to point2.
    double ux = p0.x - point1.x, uy = p0.y - point1.y, vx = point2.x - point1.x, vy = point2.y - point1.y;
    double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    double cross = ux * vy - uy * vx;
    // No circle fits when a leg has no length, the legs lie on one line or the radius is not
    // positive. The path then just runs to the corner.
    if (lu == 0 || lv == 0 || std::fabs(cross) < 1e-9 || radius <= 0) {
        lineToPoint(point1);
        return;
    }
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    // Rounding can push the dot product slightly outside -1 to 1, where acos would return NaN.
    double angle = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));
    // How far from the corner the circle touches each leg. For radius 10 it is 10 at a right angle
    // and about 17.3 at 60 degrees. It is not limited to the length of the legs.
    double distance = radius / std::tan(angle / 2);
    Point t1{static_cast<float>(point1.x + ux * distance), static_cast<float>(point1.y + uy * distance)};
    Point t2{static_cast<float>(point1.x + vx * distance), static_cast<float>(point1.y + vy * distance)};
    // The centre lies along the bisector, at radius from both tangent points.
    double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
    // Radius 10 in a 60 degree corner puts the centre 10 / sin 30 = 20 from the corner.
    double centreDistance = radius / std::sin(angle / 2);
    Point centre{static_cast<float>(point1.x + bx / lb * centreDistance),
                 static_cast<float>(point1.y + by / lb * centreDistance)};
    double a1 = std::atan2(t1.y - centre.y, t1.x - centre.x) * 180 / std::numbers::pi;
    double a2 = std::atan2(t2.y - centre.y, t2.x - centre.x) * 180 / std::numbers::pi;
    // The sign of the cross product gives the turn. From (0, 0) round (100, 0) towards (100, 100)
    // with radius 10, it is negative: the arc runs counter-clockwise about (90, 10), from -90 to 0
    // degrees. The line up to the first tangent point comes from the arc method.
    appendBezierPathWithArcWithCenter(centre, radius, static_cast<float>(a1), static_cast<float>(a2), cross > 0);
}

// The pattern is stored unchecked; applyLineSettings decides whether cairo can use it.
void BezierPath::setLineDash(const std::vector<float>& pattern, float phase) {
    dash_ = pattern;
    dashPhase_ = phase;
}

Point BezierPath::currentPoint() const {
    requireCurrentPoint("currentPoint");
    return current_;
}

// The box round all points, control points included. A Bezier curve stays within the hull of its
// points, so this box holds the path but may be larger than bounds().
Rect BezierPath::controlPointBounds() const {
    if (elements_.empty()) return ZeroRect;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Element& e : elements_) {
        // A close only repeats a point already counted with its subpath.
        if (e.type == ClosePathBezierPathElement) continue;
        int count = e.type == CurveToBezierPathElement ? 3 : 1;
        for (int i = 0; i < count; ++i) includePoint(e.points[i].x, e.points[i].y, minX, minY, maxX, maxY);
    }
    return MakeRect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX),
                    static_cast<float>(maxY - minY));
}

// The box of the drawn curve itself. A curve from (0, 0) to (100, 0) with controls (0, 100) and
// (100, 100) rises to 75, so the height is 75 where controlPointBounds gives 100.
Rect BezierPath::bounds() const {
    if (elements_.empty()) return ZeroRect;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    Point last{};
    for (const Element& e : elements_) {
        switch (e.type) {
        case MoveToBezierPathElement:
        case LineToBezierPathElement:
            last = e.points[0];
            includePoint(last.x, last.y, minX, minY, maxX, maxY);
            break;
        case CurveToBezierPathElement: {
            const Point& c1 = e.points[0];
            const Point& c2 = e.points[1];
            const Point& end = e.points[2];
            includePoint(end.x, end.y, minX, minY, maxX, maxY);
            // The extremes in x and in y lie at different parameters, so each coordinate is solved
            // for separately. The whole point is included each time, which does no harm as it lies
            // on the curve.
            for (double t : cubicExtrema(last.x, c1.x, c2.x, end.x)) {
                double x = cubicAt(last.x, c1.x, c2.x, end.x, t), y = cubicAt(last.y, c1.y, c2.y, end.y, t);
                includePoint(x, y, minX, minY, maxX, maxY);
            }
            for (double t : cubicExtrema(last.y, c1.y, c2.y, end.y)) {
                double x = cubicAt(last.x, c1.x, c2.x, end.x, t), y = cubicAt(last.y, c1.y, c2.y, end.y, t);
                includePoint(x, y, minX, minY, maxX, maxY);
            }
            last = end;
            break;
        }
        // A curve straight after a close starts from the subpath's start, which the close element
        // holds.
        case ClosePathBezierPathElement: last = e.points[0]; break;
        }
    }
    return MakeRect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX),
                    static_cast<float>(maxY - minY));
}

// Adds to whatever path the context already has, so callers that reuse a context must clear it
// first.
void BezierPath::appendToCairo(cairo_t* cr) const {
    for (const Element& e : elements_) {
        switch (e.type) {
        case MoveToBezierPathElement: cairo_move_to(cr, e.points[0].x, e.points[0].y); break;
        case LineToBezierPathElement: cairo_line_to(cr, e.points[0].x, e.points[0].y); break;
        case CurveToBezierPathElement:
            cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
            break;
        case ClosePathBezierPathElement: cairo_close_path(cr); break;
        }
    }
}

void BezierPath::applyLineSettings(cairo_t* cr) const {
    cairo_set_line_width(cr, lineWidth_);
    static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    // The style's number is the index into the table; clamping sends a value outside 0 to 2 to the
    // nearest entry instead of reading past the array.
    cairo_set_line_cap(cr, caps[std::clamp<int>(lineCap_, 0, 2)]);
    cairo_set_line_join(cr, joins[std::clamp<int>(lineJoin_, 0, 2)]);
    cairo_set_miter_limit(cr, miterLimit_);
    // Flatness serves as cairo's tolerance, with a floor of 0.01 so that a flatness of 0 still
    // gives curves a finite number of pieces.
    cairo_set_tolerance(cr, std::max(0.01f, flatness_));
    if (dash_.empty()) {
        cairo_set_dash(cr, nullptr, 0, dashPhase_);
        return;
    }
    // Cairo refuses a dash of only zero lengths; such a dash draws solid.
    std::vector<double> dash(dash_.begin(), dash_.end());
    // A negative length is refused by cairo as well, and the error would stay on the context and
    // stop later drawing. A mix such as 0 and 4 passes.
    bool usable = std::any_of(dash.begin(), dash.end(), [](double d) { return d > 0; }) &&
                  std::none_of(dash.begin(), dash.end(), [](double d) { return d < 0; });
    cairo_set_dash(cr, usable ? dash.data() : nullptr, usable ? static_cast<int>(dash.size()) : 0, dashPhase_);
}

bool BezierPath::containsPoint(Point p) const {
    cairo_t* cr = scratchContext();
    appendToCairo(cr);
    cairo_set_fill_rule(cr, windingRule_ == EvenOddWindingRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // Cairo's hit tests ignore the surface size and the clip, so the one-pixel surface is enough.
    // Open subpaths count as closed.
    return cairo_in_fill(cr, p.x, p.y);
}

bool BezierPath::strokeContainsPoint(Point p) const {
    cairo_t* cr = scratchContext();
    // Width, caps, joins, miter limit and dashes all shape the tested area, so they are set before
    // the question is asked.
    applyLineSettings(cr);
    appendToCairo(cr);
    return cairo_in_stroke(cr, p.x, p.y);
}

BezierPathElement BezierPath::elementAtIndex(int index, Point* points) const {
    if (index < 0 || index >= elementCount())
        raise(NSRangeException, "NSBezierPath elementAtIndex: %d beyond %d elements", index, elementCount());
    const Element& e = elements_[static_cast<std::size_t>(index)];
    // The caller's array needs room for three points when the element may be a curve. With null,
    // only the type is returned.
    if (points) std::copy_n(e.points, e.type == CurveToBezierPathElement ? 3 : 1, points);
    return e.type;
}

void BezierPath::setAssociatedPoints(const Point* points, int index) {
    if (index < 0 || index >= elementCount())
        raise(NSRangeException, "NSBezierPath setAssociatedPoints:atIndex: %d beyond %d elements", index, elementCount());
    Element& e = elements_[static_cast<std::size_t>(index)];
    // The index is checked before this, so a bad one raises even with null points. A close keeps
    // its recorded point.
    if (!points || e.type == ClosePathBezierPathElement) return;
    std::copy_n(points, e.type == CurveToBezierPathElement ? 3 : 1, e.points);
    // Changing the last element moves the current point along, so that the next line starts from
    // the new end.
    if (index == elementCount() - 1) current_ = e.points[e.type == CurveToBezierPathElement ? 2 : 0];
}

void BezierPath::transformUsingAffineTransform(const AffineTransform* transform) {
    if (!transform) return;
    for (Element& e : elements_)
        for (Point& p : e.points) p = transform->transformPoint(p);
    // These must move with the elements, or the next relative element or close would use
    // coordinates from before the transform. Line width and dash are not scaled.
    current_ = transform->transformPoint(current_);
    subpathStart_ = transform->transformPoint(subpathStart_);
}

// Returns a new path whose curves are replaced by lines; this path is left alone. The settings are
// copied by hand because only the geometry passes through cairo.
Ref<BezierPath> BezierPath::bezierPathByFlatteningPath() const {
    auto flat = make<BezierPath>();
    flat->lineWidth_ = lineWidth_;
    flat->lineCap_ = lineCap_;
    flat->lineJoin_ = lineJoin_;
    flat->miterLimit_ = miterLimit_;
    flat->flatness_ = flatness_;
    flat->windingRule_ = windingRule_;
    flat->dash_ = dash_;
    flat->dashPhase_ = dashPhase_;
    cairo_t* cr = scratchContext();
    // Has to be set before the copy below, which is where cairo splits the curves.
    cairo_set_tolerance(cr, std::max(0.01f, flatness_));
    appendToCairo(cr);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    bool afterClose = false;
    // Each entry is a header followed by its points, and the header's length counts both, so it is
    // the step to the next entry.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        // A close entry has no point after its header; reading one would take the next entry or
        // run past the end.
        Point p = d.header.type == CAIRO_PATH_CLOSE_PATH
                      ? Point{}
                      : Point{static_cast<float>(path->data[i + 1].point.x), static_cast<float>(path->data[i + 1].point.y)};
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            // Cairo repeats the subpath's start after each close; the path's own model needs no move there.
            if (!(afterClose && p == flat->subpathStart_)) flat->moveToPoint(p);
            break;
        case CAIRO_PATH_LINE_TO: flat->lineToPoint(p); break;
        case CAIRO_PATH_CURVE_TO: break; // flat paths have none
        case CAIRO_PATH_CLOSE_PATH: flat->closePath(); break;
        }
        // Remembers the close for one entry only, so that just the move directly after it can be
        // skipped.
        afterClose = d.header.type == CAIRO_PATH_CLOSE_PATH;
    }
    cairo_path_destroy(path);
    cairo_new_path(cr);
    // Puts back cairo's default tolerance, since later hit tests share this context.
    cairo_set_tolerance(cr, 0.1);
    return flat;
}

void BezierPath::fill() const {
    GraphicsContext* context = requireContext("fill");
    if (context->logsOperations())
        context->logOperation("fillPath", {StringFromRect(bounds()), context->fillColorDescription(), windingName(windingRule_)});
    // The context does the painting and calls back for the outline; the last argument is true for
    // the even-odd rule.
    context->fillShape([this](cairo_t* cr) { appendToCairo(cr); }, windingRule_ == EvenOddWindingRule);
}

void BezierPath::stroke() const { strokeWithLineSettingsOf(this); }

// Strokes this path's outline with another path's width, caps, joins and dash; stroke() passes the
// path itself.
void BezierPath::strokeWithLineSettingsOf(const BezierPath* settings) const {
    GraphicsContext* context = requireContext("stroke");
    if (context->logsOperations())
        context->logOperation("strokePath", {StringFromRect(bounds()), context->strokeColorDescription(),
                                             numberText(settings->lineWidth_)});
    // The port's own line settings are put back after, without saving the
    // whole graphics state (clip included) for every stroke.
    cairo_t* cr = context->portKeepingState();
    const CairoLineSettings before(cr);
    settings->applyLineSettings(cr);
    context->strokeShape([this](cairo_t* c) { appendToCairo(c); });
    before.putBack(cr);
}

// Builds a binary key from everything that affects the picture. Points are taken relative to the
// origin, so equal rectangles at (10, 10) and (50, 50) share one. Anything new that changes the
// drawing must be added here, or a stale picture would be used.
std::string BezierPath::pictureKey(Point origin, bool strokes, const RGBA& fill, const RGBA& stroke) const {
    std::string key;
    auto add = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    for (const Element& e : elements_) {
        add(e.type);
        // A close adds no points, as its own repeats the subpath's start.
        int points = e.type == CurveToBezierPathElement ? 3 : e.type == ClosePathBezierPathElement ? 0 : 1;
        for (int i = 0; i < points; ++i) {
            add(e.points[i].x - origin.x);
            add(e.points[i].y - origin.y);
        }
    }
    add(windingRule_);
    add(fill);
    add(strokes);
    // A fill alone does not depend on the line settings, so paths that differ only in them share a
    // picture.
    if (strokes) {
        add(stroke);
        add(lineWidth_);
        add(lineCap_);
        add(lineJoin_);
        add(miterLimit_);
        add(flatness_);
        add(dashPhase_);
        for (float d : dash_) add(d);
    }
    return key;
}

// Tries the picture cache first and falls back to painting directly, with the fill below the
// stroke.
void BezierPath::fillAndStroke(bool strokes) const {
    GraphicsContext* context = requireContext("fill");
    if (!elements_.empty() && context->drawsPlainShapes()) {
        Rect box = controlPointBounds();
        // Room for the stroke outside the outline. A miter reaches at most half the line width
        // times the miter limit, so this is ample: width 2 and limit 10 give 20 on each side.
        float margin = strokes ? lineWidth_ * std::max(1.0f, miterLimit_) : 0;
        Size extent{box.size.width + 2 * margin, box.size.height + 2 * margin};
        std::string key = pictureKey(box.origin, strokes, context->fillColor(), context->strokeColor());
        // True stands for the even-odd rule.
        bool winding = windingRule_ == EvenOddWindingRule;
        bool painted = ShapePictureCache::shared().paint(context, box.origin, key, extent, [&](cairo_t* cr) {
            cairo_new_path(cr);
            appendToCairo(cr);
            cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            RGBA f = context->fillColor();
            cairo_set_source_rgba(cr, f.red, f.green, f.blue, f.alpha);
            cairo_fill(cr);
            if (!strokes) return;
            // Follows the fill so that the flatness set here affects the stroke alone, which is
            // why pictureKey lists it only for strokes.
            applyLineSettings(cr);
            // cairo_fill consumed the path, so the outline is added again for the stroke.
            appendToCairo(cr);
            RGBA s = context->strokeColor();
            cairo_set_source_rgba(cr, s.red, s.green, s.blue, s.alpha);
            cairo_stroke(cr);
        });
        if (painted) return;
    }
    fill();
    if (strokes) stroke();
}

void BezierPath::addClip() const {
    GraphicsContext* context = requireContext("addClip");
    if (context->logsOperations()) context->logOperation("clipPath", {StringFromRect(bounds())});
    context->clipToShape([this](cairo_t* cr) { appendToCairo(cr); }, windingRule_ == EvenOddWindingRule);
}

void BezierPath::setClip() const {
    GraphicsContext* context = requireContext("setClip");
    // Cairo can only narrow a clip, so the old one is removed before this path becomes the new
    // one.
    cairo_reset_clip(context->graphicsPort());
    if (context->logsOperations()) context->logOperation("setClipPath", {StringFromRect(bounds())});
    context->clipToShape([this](cairo_t* cr) { appendToCairo(cr); }, windingRule_ == EvenOddWindingRule);
}

// The Object base is constructed anew instead of being copied from the other path. Elements and
// dash are copied by value, so later edits to one path do not show in the other.
BezierPath::BezierPath(const BezierPath& other)
    : Object(), elements_(other.elements_), current_(other.current_), subpathStart_(other.subpathStart_),
      hasCurrentPoint_(other.hasCurrentPoint_), lineWidth_(other.lineWidth_), lineCap_(other.lineCap_),
      lineJoin_(other.lineJoin_), miterLimit_(other.miterLimit_), flatness_(other.flatness_),
      windingRule_(other.windingRule_), dash_(other.dash_), dashPhase_(other.dashPhase_) {}

Ref<Object> BezierPath::copy() const { return make<BezierPath>(*this); }

bool BezierPath::isEqual(const Object* other) const {
    auto* p = ns::dynamicCast<const BezierPath>(other);
    if (!p) return false;
    if (p == this) return true;
    // Of the settings, only line width and winding rule are compared; paths that differ just in
    // caps or dash count as equal.
    if (p->elements_.size() != elements_.size() || p->lineWidth_ != lineWidth_ || p->windingRule_ != windingRule_)
        return false;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const Element &a = elements_[i], &b = p->elements_[i];
        if (a.type != b.type || a.points[0] != b.points[0] || a.points[1] != b.points[1] || a.points[2] != b.points[2])
            return false;
    }
    return true;
}

// Uses only the element count and the box of the points, which are the same for paths that isEqual
// accepts. A setting that isEqual ignores must not be added here.
std::size_t BezierPath::hash() const {
    Rect r = controlPointBounds();
    return elements_.size() * 31 + std::hash<float>{}(r.origin.x) + std::hash<float>{}(r.size.width);
}

} // namespace ns
