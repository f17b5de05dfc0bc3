/*
 * Strokes a path and works out how much room the stroke takes. The factories change one attribute
 * on a copy, and the line settings (width, cap, join, dash) reach the drawing through
 * configurePathWithWidth, whether the target is a path or a context's port. Drawing puts those
 * settings on a shared scratch path and strokes the graphic's path with them. The box of a stroke
 * starts from the path's control points grown by half the width, and walkCorners then finds the
 * mitred corners and square caps that stick out further.
 */
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRStyleCoding.h"
#include "QVKBasicApplication/KLTBezierPath.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

NS_DEFINE_CLASS(ZNRGraphicLineStyle)

void ZNRGraphicLineStyle::describeClass(ns::ClassBuilder<ZNRGraphicLineStyle>& b) {
    NS_METHODS(b, strokeStyle, minimumUserStrokeWidth, color, width, dash, cap, join, clip, setInkAttributesWithInk)
        .classMethod("strokeStyleWithInk:width:dash:", &ZNRGraphicLineStyle::strokeStyleWithInkWidthDash)
        .classMethod("strokeStyleWithStyle:ink:", &ZNRGraphicLineStyle::strokeStyleWithStyleInk)
        .classMethod("strokeStyleWithStyle:width:", &ZNRGraphicLineStyle::strokeStyleWithStyleWidth)
        .classMethod("strokeStyleWithStyle:dash:", &ZNRGraphicLineStyle::strokeStyleWithStyleDash)
        .classMethod("strokeStyleWithStyle:cap:", &ZNRGraphicLineStyle::strokeStyleWithStyleCap)
        .classMethod("strokeStyleWithStyle:join:", &ZNRGraphicLineStyle::strokeStyleWithStyleJoin)
        .classMethod("strokeStyleWithStyle:clip:", &ZNRGraphicLineStyle::strokeStyleWithStyleClip)
        .method("configureContext:withWidth:", &ZNRGraphicLineStyle::configureContextWithWidth)
        .method("configurePath:withWidth:", &ZNRGraphicLineStyle::configurePathWithWidth);
}

// Shared by every default style, as the fill style's ink is.
static ns::Color* defaultLineInk() {
    static ns::Color* const ink = ns::Color::colorWithCalibratedWhite(0, 1).detach();
    return ink;
}

// Ink and dash both start non-nil, which the drawing, comparing and hashing code relies on; the
// setters keep that up by ignoring nil.
ZNRGraphicLineStyle::ZNRGraphicLineStyle() : ink_(defaultLineInk()), dash_(ZNRDash::solidLine()) {}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyle() { return ns::make<ZNRGraphicLineStyle>(); }

// The common start of the one-attribute factories: they get an object of their own to change, with
// nil standing for the default style.
ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::copyOf(const ZNRGraphicLineStyle* style) {
    return style ? ns::make<ZNRGraphicLineStyle>(*style) : strokeStyle();
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color* ink, float width, ZNRDash* dash) {
    auto style = strokeStyleWithStyleInk(nullptr, ink);
    style->width_ = std::max(width, 0.0f);
    if (dash) style->dash_ = ns::Ref<ZNRDash>(dash);
    return style;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleInk(const ZNRGraphicLineStyle* style, ns::Color* ink) {
    auto result = copyOf(style);
    if (ink) result->ink_ = ns::Ref<ns::Color>(ink);
    return result;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleWidth(const ZNRGraphicLineStyle* style, float width) {
    auto result = copyOf(style);
    // A NaN or infinite width is ignored and the copied one stays; a finite one is held at 0 or
    // above, so -3 gives 0.
    result->width_ = std::isfinite(width) ? std::max(width, 0.0f) : result->width_;
    return result;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleDash(const ZNRGraphicLineStyle* style, ZNRDash* dash) {
    auto result = copyOf(style);
    if (dash) result->dash_ = ns::Ref<ZNRDash>(dash);
    return result;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleCap(const ZNRGraphicLineStyle* style, int cap) {
    auto result = copyOf(style);
    // Kept within 0 to 2 because configurePathWithWidth casts the number straight to the enum.
    result->cap_ = cap >= 0 && cap <= 2 ? cap : 0;
    return result;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleJoin(const ZNRGraphicLineStyle* style, int join) {
    auto result = copyOf(style);
    result->join_ = join >= 0 && join <= 2 ? join : 0;
    return result;
}

ns::Ref<ZNRGraphicLineStyle> ZNRGraphicLineStyle::strokeStyleWithStyleClip(const ZNRGraphicLineStyle* style, bool clip) {
    auto result = copyOf(style);
    result->clip_ = clip;
    return result;
}

std::string ZNRGraphicLineStyle::typeDescription() const { return QuiveraEngineLocalizedString("Stroke", "Stroke"); }

ns::Ref<ZNRGraphicStyle> ZNRGraphicLineStyle::styleWithInk(ns::Color* ink) const {
    return strokeStyleWithStyleInk(this, ink);
}

void ZNRGraphicLineStyle::setInkAttributesWithInk(ns::Color* ink) const { (ink ? ink : ink_.get())->setStroke(); }

// Works from the `width` passed in and not from width_, so that drawPath can put the hairline
// width in place of 0. The dash gets the same number, as its lengths are multiples of the line's
// width.
void ZNRGraphicLineStyle::configurePathWithWidth(ns::BezierPath* path, float width) const {
    if (!path) return;
    path->setLineWidth(width);
    path->setLineCapStyle(static_cast<ns::LineCapStyle>(cap_));
    path->setLineJoinStyle(static_cast<ns::LineJoinStyle>(join_));
    dash_->applyToPath(path, width);
}

void ZNRGraphicLineStyle::configureContextWithWidth(ns::GraphicsContext* context, float width) const {
    if (!context) return;
    // A scratch path carries the settings so both forms agree.
    auto settings = ns::BezierPath::bezierPath();
    configurePathWithWidth(settings.get(), width);
    settings->applyLineSettings(context->graphicsPort());
}

void ZNRGraphicLineStyle::drawPath(const ns::BezierPath* path, ns::Object*, ns::Color* ink) const {
    ns::GraphicsContext* context = ns::GraphicsContext::currentContext();
    if (!path || path->isEmpty() || !context) return;
    // The line's settings ride on a path of their own, set afresh for each
    // stroke, so that the graphic's path is stroked without a copy.
    static ns::BezierPath* const settings = ns::make<ns::BezierPath>().detach();
    // The settings path keeps its values between strokes. Miter limit and flatness aren't part of
    // the style, so they are taken from the path in hand; otherwise the last graphic's would still
    // apply.
    settings->setMiterLimit(path->miterLimit());
    settings->setFlatness(path->flatness());
    configurePathWithWidth(settings, width_ > 0 ? width_ : KLTBezierPath::deviceHairlineWidth());
    ns::GraphicsContext::saveGraphicsState();
    // The clip has to be in place before the stroke and is undone by the restore. With a width of
    // 4, the 2 units inside the outline remain visible.
    if (clip_) path->addClip();
    setInkAttributesWithInk(ink);
    path->strokeWithLineSettingsOf(settings);
    ns::GraphicsContext::restoreGraphicsState();
}

void ZNRGraphicLineStyle::drawSampleInRect(ns::Rect rect) const {
    // The unclipped copy comes back into this method with clip_ false and goes on to the base
    // class, so the call nests only once.
    if (clip_) {
        strokeStyleWithStyleClip(this, false)->drawSampleInRect(rect);
        return;
    }
    ZNRGraphicStyle::drawSampleInRect(rect);
}

float ZNRGraphicLineStyle::drawingOutset() const {
    // Miter joins reach further than half the width at sharp corners; the
    // platform's miter limit of 10 bounds them.
    float half = std::max(width_, 1.0f) / 2;
    // A clipped stroke stays within the path and needs no margin. Otherwise a width of 4 gives 2,
    // or 20 with miter joins, and a width of 0 is reckoned as 1, giving 0.5 or 5.
    if (clip_) return 0;
    return join_ == ns::MiterLineJoinStyle ? half * 10 : half;
}

namespace {

// Scales a vector to length 1, so (3, 4) becomes (0.6, 0.8). One too short to have a usable
// direction comes back as exactly (0, 0), which is why isZero can compare without a tolerance.
ns::Point unit(ns::Point v) {
    const float length = std::hypot(v.x, v.y);
    return length > 1e-6f ? ns::Point{v.x / length, v.y / length} : ns::Point{0, 0};
}

bool isZero(ns::Point v) { return v.x == 0 && v.y == 0; }

// Grows the box just enough to take in the point; a point already inside leaves it as it was.
ns::Rect withPoint(ns::Rect box, ns::Point p) {
    const float x0 = std::min(ns::MinX(box), p.x), x1 = std::max(ns::MaxX(box), p.x);
    const float y0 = std::min(ns::MinY(box), p.y), y1 = std::max(ns::MaxY(box), p.y);
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// Walks each subpath's segments with their end tangents, telling `join` of
// every corner (coming in along `in`, leaving along `out`, both unit) and
// `end` of each open subpath's two ends (pointing out of the line).
template <class Join, class End>
void walkCorners(const ns::BezierPath* path, Join join, End end) {
    // A straight line has one tangent for both ends, while a curve may leave and arrive in
    // different directions.
    struct Segment {
        ns::Point from, to, start, finish; // ends and unit tangents there
    };
    std::vector<Segment> segments;
    // Reports the subpath gathered so far and empties the list for the next. Three open segments
    // give two corners and two ends; closed, they give three corners and no ends.
    auto finishSubpath = [&](bool closed) {
        if (segments.empty()) return;
        for (std::size_t i = 1; i < segments.size(); ++i) join(segments[i].from, segments[i - 1].finish, segments[i].start);
        // The corner at the starting point joins the last segment to the first. With a single
        // closed curve, both are the same segment.
        if (closed) join(segments.front().from, segments.back().finish, segments.front().start);
        else {
            // The start tangent points into the line, so it is turned round to point out of it, as
            // the last segment's finish already does.
            end(segments.front().from, {-segments.front().start.x, -segments.front().start.y});
            end(segments.back().to, segments.back().finish);
        }
        segments.clear();
    };
    ns::Point first{}, current{};
    for (int i = 0; i < path->elementCount(); ++i) {
        ns::Point points[3];
        switch (path->elementAtIndex(i, points)) {
        case ns::MoveToBezierPathElement:
            // A move leaves the previous subpath open. With nothing gathered yet, as at the start
            // of the path, this does nothing.
            finishSubpath(false);
            first = current = points[0];
            break;
        case ns::LineToBezierPathElement: {
            const ns::Point d = unit({points[0].x - current.x, points[0].y - current.y});
            // A line without length has no direction and would spoil the corner; leaving it out
            // lets its neighbours meet directly.
            if (!isZero(d)) segments.push_back({current, points[0], d, d});
            current = points[0];
            break;
        }
        case ns::CurveToBezierPathElement: {
            // A curve leaves towards its first distinct control point and
            // arrives from its last.
            const ns::Point to = points[2];
            // Control points lying on an end say nothing about direction, so the next point along
            // is tried. From (0, 0) with controls (0, 0) and (3, 4), the start tangent is (0.6,
            // 0.8).
            ns::Point start = unit({points[0].x - current.x, points[0].y - current.y});
            if (isZero(start)) start = unit({points[1].x - current.x, points[1].y - current.y});
            if (isZero(start)) start = unit({to.x - current.x, to.y - current.y});
            ns::Point finish = unit({to.x - points[1].x, to.y - points[1].y});
            if (isZero(finish)) finish = unit({to.x - points[0].x, to.y - points[0].y});
            if (isZero(finish)) finish = unit({to.x - current.x, to.y - current.y});
            // If no start tangent was found, all the curve's points coincide with the current one
            // and there is nothing to join.
            if (!isZero(start)) segments.push_back({current, to, start, finish});
            current = to;
            break;
        }
        case ns::ClosePathBezierPathElement: {
            // The closing side is added only when the path isn't back at its start. A square whose
            // fourth side was drawn explicitly gets no fifth segment but still has its last corner
            // reported.
            const ns::Point d = unit({first.x - current.x, first.y - current.y});
            if (!isZero(d)) segments.push_back({current, first, d, d});
            finishSubpath(true);
            // Elements that follow a close without a move carry on from the subpath's start.
            current = first;
            break;
        }
        }
    }
    // The last subpath has no later move to end it if it was left open.
    finishSubpath(false);
}

} // namespace

ns::Rect ZNRGraphicLineStyle::drawnBoxOfPath(const ns::BezierPath* path) const {
    if (!path || path->isEmpty()) return {};
    const ns::Rect outline = path->controlPointBounds();
    // What shows of a clipped stroke lies inside the path, and a curve doesn't leave the box of
    // its control points.
    if (clip_) return outline;
    const float half = std::max(width_, 1.0f) / 2;
    // Square caps on every dash would need each dash's ends: their widest reach.
    const bool squareCaps = cap_ == ns::SquareLineCapStyle;
    // A square cap's corner lies half the width along and half across, so at half times the root
    // of 2 from the line's end: about 7.07 for a width of 10. Dashes can end anywhere on the path,
    // so the whole box grows by that.
    const float around = squareCaps && !dash_->isSolid() ? half * std::sqrt(2.0f) : half;
    ns::Rect box = ns::InsetRect(outline, -around, -around);
    const bool mitres = join_ == ns::MiterLineJoinStyle;
    // Round and bevel joins, and butt and round caps, reach no further than half the width, so the
    // grown box already holds them.
    if (!mitres && !squareCaps) return box;
    const float limit = path->miterLimit();
    walkCorners(
        path,
        [&](ns::Point at, ns::Point in, ns::Point out) {
            if (!mitres) return;
            // The miter's length over the width is 1 / sin(half the angle
            // between the sides); past the limit the corner is bevelled.
            const float cosine = std::clamp(-(in.x * out.x + in.y * out.y), -1.0f, 1.0f);
            // Both tangents follow the direction of travel, so the angle between the sides is
            // measured from -in to out. A right-angled turn has cosine 0, sine 0.707 and a ratio
            // of 1.414.
            const float sine = std::sqrt((1 - cosine) / 2);
            // A line doubling straight back has sine 0, and is stopped here before the division.
            // With a limit of 10, corners sharper than about 11.5 degrees are passed over.
            if (sine <= 1e-6f || 1 / sine > limit) return;
            // Points from the corner towards the miter's tip. Going (1, 0) then (0, 1) with half
            // the width 5, it is (0.707, -0.707) and the tip lies 5 right of the corner and 5
            // below in y.
            const ns::Point outward = unit({in.x - out.x, in.y - out.y});
            box = withPoint(box, {at.x + outward.x * half / sine, at.y + outward.y * half / sine});
        },
        [&](ns::Point at, ns::Point along) {
            if (!squareCaps) return;
            // The cap's two outer corners lie either side of the line's direction. For a line
            // ending at 45 degrees with half the width 2, they are about (2.83, 0) and (0, 2.83)
            // from its end, beyond the 2 units already allowed.
            const ns::Point across{-along.y, along.x};
            for (float side : {-1.0f, 1.0f})
                box = withPoint(box, {at.x + (along.x + side * across.x) * half, at.y + (along.y + side * across.y) * half});
        });
    return box;
}

bool ZNRGraphicLineStyle::isEqual(const Object* other) const {
    if (!ZNRGraphicStyle::isEqual(other)) return false;
    auto* line = static_cast<const ZNRGraphicLineStyle*>(other);
    return line->width_ == width_ && line->cap_ == cap_ && line->join_ == join_ && line->clip_ == clip_ &&
           line->ink_->isEqual(ink_.get()) && line->dash_->isEqual(dash_.get());
}

std::size_t ZNRGraphicLineStyle::hash() const {
    // Cap, join and clip are left out, which is allowed: equal styles still hash alike, and those
    // differing only there are told apart by isEqual.
    return ZNRGraphicStyle::hash() ^ ink_->hash() ^ std::hash<float>{}(width_) ^ dash_->hash();
}

void ZNRGraphicLineStyle::encodeWithCoder(ns::Coder* coder) const {
    ZNREncodeStylePart(coder, ink_.get(), "ZNRInk");
    ZNREncodeStyleFloat(coder, width_, "ZNRWidth");
    ZNREncodeStylePart(coder, dash_.get(), "ZNRDash");
    ZNREncodeStyleInt(coder, cap_, "ZNRCap");
    ZNREncodeStyleInt(coder, join_, "ZNRJoin");
    ZNREncodeStyleInt(coder, clip_ ? 1 : 0, "ZNRClip");
}

ns::Ref<ns::Object> ZNRGraphicLineStyle::initWithCoder(ns::Coder* coder) {
    ink_ = ZNRDecodeStylePart<ns::Color>(coder, "ZNRInk", isa());
    float width = ZNRDecodeStyleFloat(coder, "ZNRWidth");
    // An archived width that isn't finite falls back to the default of 1, and a negative one
    // becomes 0.
    width_ = std::isfinite(width) ? std::max(width, 0.0f) : 1;
    dash_ = ZNRDecodeStylePart<ZNRDash>(coder, "ZNRDash", isa());
    // The declarations run left to right, so the cap is read before the join, matching the order
    // they were written in.
    int cap = ZNRDecodeStyleInt(coder, "ZNRCap"), join = ZNRDecodeStyleInt(coder, "ZNRJoin");
    cap_ = cap >= 0 && cap <= 2 ? cap : 0;
    join_ = join >= 0 && join <= 2 ? join : 0;
    clip_ = ZNRDecodeStyleInt(coder, "ZNRClip") != 0;
    return ns::Ref<Object>(this);
}
