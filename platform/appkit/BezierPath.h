#pragma once
// A path of lines and cubic curves in subpaths, with the settings it is drawn
// with (line width, caps, joins, miter limit, dash, winding rule, flatness).
// Fills, strokes and clips go through the current graphics context.
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace ns {

template <class T>
class ClassBuilder;
class AffineTransform;
struct RGBA;

enum LineCapStyle : int { ButtLineCapStyle = 0, RoundLineCapStyle = 1, SquareLineCapStyle = 2 };
enum LineJoinStyle : int { MiterLineJoinStyle = 0, RoundLineJoinStyle = 1, BevelLineJoinStyle = 2 };
enum WindingRule : int { NonZeroWindingRule = 0, EvenOddWindingRule = 1 };
enum BezierPathElement : int { MoveToBezierPathElement = 0, LineToBezierPathElement = 1,
                               CurveToBezierPathElement = 2, ClosePathBezierPathElement = 3 };

class NS_EXPORT BezierPath : public Object {
    NS_OBJECT(BezierPath, Object)
    static void describeClass(ClassBuilder<BezierPath>& b);

    BezierPath();
    static Ref<BezierPath> bezierPath() { return make<BezierPath>(); }
    static Ref<BezierPath> bezierPathWithRect(Rect rect);
    static Ref<BezierPath> bezierPathWithOvalInRect(Rect rect);
    static Ref<BezierPath> bezierPathWithRoundedRect(Rect rect, float xRadius, float yRadius);

    // Class operations on the current context with the default settings.
    static void fillRect(Rect rect);
    static void strokeRect(Rect rect);
    static void clipRect(Rect rect);
    static void strokeLineFromPoint(Point from, Point to);

    // Settings new paths start with.
    static float defaultLineWidth();
    static void setDefaultLineWidth(float width);
    static LineCapStyle defaultLineCapStyle();
    static void setDefaultLineCapStyle(LineCapStyle style);
    static LineJoinStyle defaultLineJoinStyle();
    static void setDefaultLineJoinStyle(LineJoinStyle style);
    static float defaultMiterLimit();
    static void setDefaultMiterLimit(float limit);
    static float defaultFlatness();
    static void setDefaultFlatness(float flatness);
    static WindingRule defaultWindingRule();
    static void setDefaultWindingRule(WindingRule rule);

    // Construction. Line, curve and the relative forms need a current point
    // and raise NSGenericException without one.
    void moveToPoint(Point p);
    void lineToPoint(Point p);
    void curveToPoint(Point end, Point control1, Point control2);
    void closePath();
    void relativeMoveToPoint(Point delta);
    void relativeLineToPoint(Point delta);
    void relativeCurveToPoint(Point end, Point control1, Point control2);
    void removeAllPoints();
    void appendBezierPath(const BezierPath* path);
    void appendBezierPathWithRect(Rect rect);
    void appendBezierPathWithPoints(const std::vector<Point>& points);
    void appendBezierPathWithOvalInRect(Rect rect);
    void appendBezierPathWithRoundedRect(Rect rect, float xRadius, float yRadius);
    // Angles in degrees, counter-clockwise in unflipped space unless `clockwise`.
    // Starts with a line from the current point, or a move when there is none.
    void appendBezierPathWithArcWithCenter(Point center, float radius, float startAngle, float endAngle,
                                           bool clockwise = false);
    // The arc of `radius` tangent to the lines from the current point to
    // `point1` and from `point1` to `point2`.
    void appendBezierPathWithArcFromPoint(Point point1, Point point2, float radius);

    // Settings.
    float lineWidth() const { return lineWidth_; }
    void setLineWidth(float width) { lineWidth_ = width; }
    LineCapStyle lineCapStyle() const { return lineCap_; }
    void setLineCapStyle(LineCapStyle style) { lineCap_ = style; }
    LineJoinStyle lineJoinStyle() const { return lineJoin_; }
    void setLineJoinStyle(LineJoinStyle style) { lineJoin_ = style; }
    float miterLimit() const { return miterLimit_; }
    void setMiterLimit(float limit) { miterLimit_ = limit; }
    float flatness() const { return flatness_; }
    void setFlatness(float flatness) { flatness_ = flatness; }
    WindingRule windingRule() const { return windingRule_; }
    void setWindingRule(WindingRule rule) { windingRule_ = rule; }
    // An empty pattern draws solid lines.
    void setLineDash(const std::vector<float>& pattern, float phase);
    const std::vector<float>& lineDashPattern() const { return dash_; }
    float lineDashPhase() const { return dashPhase_; }

    // Queries.
    bool isEmpty() const { return elements_.empty(); }
    // Raises NSGenericException for an empty path.
    Point currentPoint() const;
    // The smallest rectangle around the drawn path (curves at their extremes),
    // and the one around every point including control points; zero when empty.
    Rect bounds() const;
    Rect controlPointBounds() const;
    // Inside by the path's winding rule.
    bool containsPoint(Point p) const;
    // On the line the path would stroke, with its width, caps, joins and dash.
    bool strokeContainsPoint(Point p) const;

    int elementCount() const { return static_cast<int>(elements_.size()); }
    // Raises NSRangeException for an index outside the path. `points` receives
    // one point (three for a curve: control 1, control 2, end).
    BezierPathElement elementAtIndex(int index, Point* points = nullptr) const;
    void setAssociatedPoints(const Point* points, int index);

    void transformUsingAffineTransform(const AffineTransform* transform);
    // The path with curves replaced by lines no farther than `flatness` from them.
    Ref<BezierPath> bezierPathByFlatteningPath() const;

    // Drawing through the current context (raises NSInternalInconsistencyException without one).
    void fill() const;
    void stroke() const;
    // Strokes this path with `settings`' width, caps, joins, miter limit,
    // flatness and dash: a style's settings kept on one path of its own
    // instead of on a copy of each path it strokes.
    void strokeWithLineSettingsOf(const BezierPath* settings) const;
    // Fills, then strokes when `strokes`, as fill() and stroke() do; on pixels
    // in plain colours without a log, through a picture kept for the shape
    // (ShapePictureCache), so a control's bezel redrawn unchanged is a copy.
    void fillAndStroke(bool strokes = true) const;
    // Intersects the context's clip with the path / replaces the clip by it.
    void addClip() const;
    void setClip() const;

    // Appends the path to a cairo context; the line settings with applyLineSettings.
    void appendToCairo(cairo_t* cr) const;
    void applyLineSettings(cairo_t* cr) const;

    Ref<Object> copy() const override;
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;

private:
    struct Element {
        BezierPathElement type;
        Point points[3];
    };
    BezierPath(const BezierPath& other);
    void requireCurrentPoint(const char* operation) const;
    void append(BezierPathElement type, Point a, Point b = {}, Point c = {});
    // What the shape looks like filled (and stroked) in these colours, wherever it lies: the key of its picture.
    std::string pictureKey(Point origin, bool strokes, const RGBA& fill, const RGBA& stroke) const;

    std::vector<Element> elements_;
    Point current_;
    Point subpathStart_;
    bool hasCurrentPoint_ = false;
    float lineWidth_;
    LineCapStyle lineCap_;
    LineJoinStyle lineJoin_;
    float miterLimit_;
    float flatness_;
    WindingRule windingRule_;
    std::vector<float> dash_;
    float dashPhase_ = 0;
};

} // namespace ns
