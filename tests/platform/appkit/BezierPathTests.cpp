/*
 * Checks affine transforms and vector paths, first as pure geometry and then by drawing.
 * Transforms are tested by the points they produce, which fixes the order in which combined
 * operations act. Paths are built element by element or from ready shapes, then asked for bounds,
 * hit tests and flattened outlines. The drawing tests make a small bitmap context the current one,
 * because colours, fills and transforms work on the current context, and then read single pixels
 * or the log of operations. Coordinates start at the bottom left, whereas pixel rows count from
 * the top.
 */
#include "appkit/AffineTransform.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectPoint(ns::Point p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-4);
    EXPECT_NEAR(p.y, y, 1e-4);
}

// The default tolerance suits exact shapes. Callers pass a larger one where curves only
// approximate a circle or have been flattened.
void expectRect(ns::Rect r, float x, float y, float w, float h, float tolerance = 1e-3f) {
    EXPECT_NEAR(r.origin.x, x, tolerance);
    EXPECT_NEAR(r.origin.y, y, tolerance);
    EXPECT_NEAR(r.size.width, w, tolerance);
    EXPECT_NEAR(r.size.height, h, tolerance);
}

} // namespace

TEST(AffineTransform, OperationsApplyBeforeWhatTheTransformAlreadyDoes) {
    auto t = ns::AffineTransform::transform();
    t->translateXBy(10, 0);
    t->rotateByDegrees(90);
    // The rotation acts first, then the translation.
    expectPoint(t->transformPoint({1, 0}), 10, 1);
    // The scale now acts before the two earlier steps: (1, 1) becomes (2, 3), the rotation makes
    // it (-3, 2), and the translation gives (7, 2).
    t->scaleXBy(2, 3);
    expectPoint(t->transformPoint({1, 1}), 7, 2);
    // A size has no position, so the translation is left out: (1, 0) scales to (2, 0) and turns to
    // (0, 2).
    auto size = t->transformSize({1, 0});
    EXPECT_NEAR(size.width, 0, 1e-9);
    EXPECT_NEAR(size.height, 2, 1e-9);

    // Inverting changes the object itself, so it is done on a copy. The original is still needed
    // to map the point forward.
    auto inverse = ns::AffineTransform::transformWithTransform(t.get());
    inverse->invert();
    expectPoint(inverse->transformPoint(t->transformPoint({3, -4})), 3, -4);

    auto a = ns::AffineTransform::transform();
    a->translateXBy(5, 0);
    auto b = ns::AffineTransform::transform();
    b->scaleBy(2);
    auto appended = ns::AffineTransform::transformWithTransform(a.get());
    // Appending puts the scale last: (1 + 5) * 2 = 12. Prepending below puts it first: 1 * 2 + 5 =
    // 7.
    appended->appendTransform(b.get());  // translate, then scale
    expectPoint(appended->transformPoint({1, 0}), 12, 0);
    auto prepended = ns::AffineTransform::transformWithTransform(a.get());
    prepended->prependTransform(b.get());  // scale, then translate
    expectPoint(prepended->transformPoint({1, 0}), 7, 0);
    expectPoint(ns::AffineTransform(ns::AffineTransformStruct{1, 0, 0, 1, 0, 0}).transformPoint({2, 2}), 2, 2);

    auto singular = ns::AffineTransform::transform();
    // A zero factor flattens x, the determinant becomes 0 and there is no inverse, so inverting
    // has to throw.
    singular->scaleXBy(0, 1);
    EXPECT_THROW(singular->invert(), ns::Exception);
}

TEST(AffineTransform, ConcatAndSetMoveTheContextsDrawing) {
    auto context = ns::GraphicsContext::contextWithPixelSize(20, 20);
    // The colour, the transforms and the fills name no context, so this must come before all of
    // them.
    ns::GraphicsContext::setCurrentContext(context.get());
    ns::Color::redColor()->set();
    auto t = ns::AffineTransform::transform();
    t->translateXBy(10, 10);
    t->concat();
    t->concat();  // concat accumulates: the origin is now at (20, 20), off the image
    ns::RectFill(ns::MakeRect(0, 0, 2, 2));
    // The image has 20 rows, so row 9 from the top holds y = 10. This pixel is therefore the lower
    // left corner of a square drawn with its origin at (10, 10), and it must still be empty here.
    EXPECT_EQ(context->pixelAt(10, 9)[3], 0);
    t->set();  // set replaces: the origin is at (10, 10)
    ns::RectFill(ns::MakeRect(0, 0, 2, 2));
    EXPECT_EQ(context->pixelAt(10, 9)[3], 255);
}

TEST(BezierPath, ConstructionElementsAndCurrentPoint) {
    auto path = ns::BezierPath::bezierPath();
    // A line needs a current point to start from. The refused call must also leave nothing behind,
    // which the element count of 5 below confirms.
    EXPECT_THROW(path->lineToPoint({1, 1}), ns::Exception);
    EXPECT_THROW(path->currentPoint(), ns::Exception);
    path->moveToPoint({0, 0});
    path->relativeLineToPoint({10, 0});
    // All three points are offsets from the current point (10, 0), not from one another, which
    // gives the controls (15, 0) and (15, 5) and the end (10, 10).
    path->relativeCurveToPoint({0, 10}, {5, 0}, {5, 5});
    path->closePath();
    // Closing returns the current point to (0, 0), so this line ends at (0, -5) and not at (10,
    // 5).
    path->relativeLineToPoint({0, -5});  // from the closed subpath's start
    EXPECT_EQ(path->elementCount(), 5);
    // A curve fills three points, the two controls and then the end, so the buffer must have room
    // for three. Other elements fill fewer.
    ns::Point points[3];
    EXPECT_EQ(path->elementAtIndex(2, points), ns::CurveToBezierPathElement);
    expectPoint(points[0], 15, 0);
    expectPoint(points[1], 15, 5);
    expectPoint(points[2], 10, 10);
    EXPECT_EQ(path->elementAtIndex(3), ns::ClosePathBezierPathElement);
    expectPoint(path->currentPoint(), 0, -5);
    EXPECT_THROW(path->elementAtIndex(5), ns::Exception);
    ns::Point moved{1, 2};
    // Just one point is supplied, because the element at index 0 is a move and a move has a single
    // point.
    path->setAssociatedPoints(&moved, 0);
    EXPECT_EQ(path->elementAtIndex(0, points), ns::MoveToBezierPathElement);
    expectPoint(points[0], 1, 2);
    path->removeAllPoints();
    EXPECT_TRUE(path->isEmpty());
    // An empty path answers with the zero rectangle, whereas asking an empty path for its current
    // point throws.
    EXPECT_EQ(path->bounds(), ns::ZeroRect);
}

TEST(BezierPath, BoundsFollowCurvesAndControlPointBoundsIncludeControls) {
    auto oval = ns::BezierPath::bezierPathWithOvalInRect(ns::MakeRect(10, 20, 40, 30));
    expectRect(oval->bounds(), 10, 20, 40, 30);
    // The control points of an oval lie on the edges of its rectangle, so here both kinds of
    // bounds agree.
    expectRect(oval->controlPointBounds(), 10, 20, 40, 30);
    auto bump = ns::BezierPath::bezierPath();
    bump->moveToPoint({0, 0});
    bump->curveToPoint({10, 0}, {0, 10}, {10, 10});
    expectRect(bump->bounds(), 0, 0, 10, 7.5f);  // the curve peaks at 3/4 of the control height
    expectRect(bump->controlPointBounds(), 0, 0, 10, 10);
    auto rounded = ns::BezierPath::bezierPathWithRoundedRect(ns::MakeRect(0, 0, 20, 10), 50, 50);
    expectRect(rounded->bounds(), 0, 0, 20, 10);  // radii clamp to half the sides
    auto arc = ns::BezierPath::bezierPath();
    arc->appendBezierPathWithArcWithCenter({0, 0}, 10, 0, 90);
    // Cubic curves only come close to a circle, hence the looser tolerance.
    expectRect(arc->bounds(), 0, 0, 10, 10, 1e-2f);
    auto clockwise = ns::BezierPath::bezierPath();
    clockwise->appendBezierPathWithArcWithCenter({0, 0}, 10, 0, 90, true);  // the long way round
    // Going clockwise from 0 to 90 degrees sweeps 270 degrees and passes the bottom, left and top
    // of the circle, so the bounds are those of the full circle.
    expectRect(clockwise->bounds(), -10, -10, 20, 20, 1e-2f);
}

TEST(BezierPath, HitTestsByWindingRuleAndStroke) {
    // Two nested squares drawn the same way round: a hole only by even-odd.
    auto path = ns::BezierPath::bezierPathWithRect(ns::MakeRect(0, 0, 30, 30));
    path->appendBezierPathWithRect(ns::MakeRect(10, 10, 10, 10));
    // Both squares wind round (15, 15) in the same direction, a count of 2. That is not zero, so
    // the point is inside, but it is even, so the other rule puts it outside. The point (5, 5)
    // counts 1 and is inside by either rule.
    EXPECT_TRUE(path->containsPoint({15, 15}));
    path->setWindingRule(ns::EvenOddWindingRule);
    EXPECT_FALSE(path->containsPoint({15, 15}));
    EXPECT_TRUE(path->containsPoint({5, 5}));
    EXPECT_FALSE(path->containsPoint({40, 5}));

    auto line = ns::BezierPath::bezierPath();
    line->moveToPoint({0, 0});
    line->lineToPoint({100, 0});
    line->setLineWidth(4);
    // A width of 4 reaches 2 to each side of the line, so 1.5 hits and 3 misses.
    EXPECT_TRUE(line->strokeContainsPoint({50, 1.5f}));
    EXPECT_FALSE(line->strokeContainsPoint({50, 3}));
    EXPECT_FALSE(line->strokeContainsPoint({101, 0}));  // butt caps end at the end point
    line->setLineCapStyle(ns::SquareLineCapStyle);
    // A square cap adds half the width, 2, beyond the end point, so the stroke now reaches x =
    // 102.
    EXPECT_TRUE(line->strokeContainsPoint({101, 0}));
}

TEST(BezierPath, TransformFlattenAndDefaults) {
    auto oval = ns::BezierPath::bezierPathWithOvalInRect(ns::MakeRect(-10, -10, 20, 20));
    auto flat = oval->bezierPathByFlatteningPath();
    for (int i = 0; i < flat->elementCount(); ++i) EXPECT_NE(flat->elementAtIndex(i), ns::CurveToBezierPathElement);
    // An unflattened oval needs only a few curve elements, so more than 8 shows that its curves
    // were really divided into several lines.
    EXPECT_GT(flat->elementCount(), 8);
    // The tolerance of 0.7 leaves a little room above the default flatness of 0.6, which is how
    // far the lines may stray from the curve.
    expectRect(flat->bounds(), -10, -10, 20, 20, 0.7f);
    ns::Point p[3];
    for (int i = 0; i < flat->elementCount(); ++i) {
        // A close element has no point of its own to measure, so it is skipped.
        if (flat->elementAtIndex(i, p) != ns::ClosePathBezierPathElement) {
            EXPECT_NEAR(std::hypot(p[0].x, p[0].y), 10, 0.7);
        }
    }

    auto t = ns::AffineTransform::transform();
    t->translateXBy(100, 0);
    t->scaleBy(2);
    oval->transformUsingAffineTransform(t.get());
    // The scale acts before the translation: x from -10 to 10 becomes -20 to 20 and then 80 to
    // 120.
    expectRect(oval->bounds(), 80, -20, 40, 40);

    // These defaults belong to the class, not to one path, and a path made afterwards starts with
    // them. The miter limit and flatness are not touched here, so they show the built-in values.
    ns::BezierPath::setDefaultLineWidth(3);
    ns::BezierPath::setDefaultLineCapStyle(ns::RoundLineCapStyle);
    auto fresh = ns::BezierPath::bezierPath();
    EXPECT_EQ(fresh->lineWidth(), 3);
    EXPECT_EQ(fresh->lineCapStyle(), ns::RoundLineCapStyle);
    EXPECT_EQ(fresh->miterLimit(), 10);
    EXPECT_FLOAT_EQ(fresh->flatness(), 0.6f);
}

TEST(BezierPath, FillStrokeAndClipDrawThroughTheContext) {
    auto context = ns::GraphicsContext::contextWithPixelSize(40, 40);
    ns::GraphicsContext::setCurrentContext(context.get());
    context->setLogsOperations(true);
    ns::Color::blueColor()->setFill();
    ns::Color::redColor()->setStroke();
    // The colours are set before the state is saved, so they outlast the restore. The clip is set
    // after it, so the restore removes it and the stroke can reach the right half of the square.
    ns::GraphicsContext::saveGraphicsState();
    ns::BezierPath::clipRect(ns::MakeRect(0, 0, 20, 40));
    auto square = ns::BezierPath::bezierPathWithRect(ns::MakeRect(10, 10, 20, 20));
    square->fill();
    ns::GraphicsContext::restoreGraphicsState();
    square->setLineWidth(2);
    // Dashes of 4 and gaps of 4 start at the corner (10, 10): along the bottom edge x is painted
    // from 10 to 14 and left open from 14 to 18. The log does not mention the pattern, so only the
    // pixels below can show it.
    square->setLineDash({4, 4}, 0);
    square->stroke();
    std::vector<std::string> texts;
    for (const auto& op : context->operationLog()) texts.push_back(op.text());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "saveGraphicsState()",
                         "clipPath({{0, 0}, {20, 40}})",
                         "fillPath({{10, 10}, {20, 20}}, NSCalibratedRGBColorSpace 0 0 1 1, nonZero)",
                         "restoreGraphicsState()",
                         "strokePath({{10, 10}, {20, 20}}, NSCalibratedRGBColorSpace 1 0 0 1, 2)",
                     }));
    // Rows count from the top: y = 15 is row 24.
    EXPECT_EQ(context->pixelAt(15, 24), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    // The square reaches to x = 30, but the clip ended at 20 when it was filled.
    EXPECT_EQ(context->pixelAt(25, 24)[3], 0);  // clipped away
    // Row 30 is y = 9, just below the square. The stroke of width 2 covers y from 9 to 11, so its
    // outer half lands here.
    EXPECT_EQ(context->pixelAt(12, 30), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));  // a dash on the bottom edge
    EXPECT_EQ(context->pixelAt(16, 30)[3], 0);  // the gap after it
}
