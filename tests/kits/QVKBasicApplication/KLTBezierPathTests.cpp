/*
 * Checks the path, transform and rotation helpers by numbers that can be worked out by hand. Path
 * shapes are tested through bounds and containsPoint, and drawing through the alpha of single
 * pixels in a small bitmap context. Drawing and the hairline width depend on the current graphics
 * context, so those tests set one before calling. Rotated results are compared within a tolerance,
 * because sines and cosines do not come out exact.
 */
#include "QVKBasicApplication/KLTAffineTransform.h"
#include "QVKBasicApplication/KLTBezierPath.h"
#include "QVKBasicApplication/KLTGeometry.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/Class.h"

#include <gtest/gtest.h>

TEST(KLTBezierPath, RoundedRectanglesCutTheirCornersAndClampTheRadius) {
    // The corner's arc is centred at (10, 10). The point (1, 1) is about 12.7 away from it, more
    // than the radius, so it lies outside.
    auto path = KLTBezierPath::bezierPathWithRoundedRect(ns::MakeRect(0, 0, 100, 40), 10);
    EXPECT_EQ(path->bounds(), ns::MakeRect(0, 0, 100, 40));
    EXPECT_TRUE(path->containsPoint({50, 20}));
    EXPECT_TRUE(path->containsPoint({5, 20}));
    EXPECT_FALSE(path->containsPoint({1, 1}));   // the corner is cut
    EXPECT_FALSE(path->containsPoint({99, 39}));

    // A radius beyond half the shorter side makes the ends half circles.
    auto pill = KLTBezierPath::bezierPathWithRoundedRect(ns::MakeRect(0, 0, 100, 40), 500);
    EXPECT_EQ(pill->bounds(), ns::MakeRect(0, 0, 100, 40));
    EXPECT_FALSE(pill->containsPoint({3, 3}));
    EXPECT_TRUE(pill->containsPoint({20, 20}));

    // No radius: a plain rectangle (move, three lines, close; no curves).
    auto plain = KLTBezierPath::bezierPathWithRoundedRect(ns::MakeRect(0, 0, 10, 10), 0);
    for (int i = 0; i < plain->elementCount(); ++i) EXPECT_NE(plain->elementAtIndex(i), ns::CurveToBezierPathElement);
    EXPECT_TRUE(plain->containsPoint({0.5f, 0.5f}));
}

TEST(KLTBezierPath, FillRoundedRectDrawsInsideAndLeavesTheCorners) {
    auto context = ns::GraphicsContext::contextWithPixelSize(40, 40);
    // fillRoundedRect takes no context or colour; it uses the current ones, so both are set first.
    ns::GraphicsContext::setCurrentContext(context.get());
    ns::Color::redColor()->setFill();
    KLTBezierPath::fillRoundedRect(ns::MakeRect(0, 0, 40, 40), 12);
    // Index 3 is the pixel's alpha: 255 where the fill reached, 0 where the bitmap is untouched.
    EXPECT_EQ(context->pixelAt(20, 20)[3], 255);
    EXPECT_EQ(context->pixelAt(0, 0)[3], 0);
    EXPECT_EQ(context->pixelAt(39, 39)[3], 0);
    EXPECT_EQ(context->pixelAt(20, 0)[3], 255); // the edge between the corners
}

TEST(KLTBezierPath, ConfigureFromPathTakesElementsAndSettingsAndCopiesStayOurs) {
    auto source = ns::BezierPath::bezierPathWithOvalInRect(ns::MakeRect(0, 0, 10, 20));
    source->setLineWidth(3);
    source->setLineCapStyle(ns::RoundLineCapStyle);
    source->setLineJoinStyle(ns::BevelLineJoinStyle);
    source->setWindingRule(ns::EvenOddWindingRule);
    source->setLineDash({4, 2}, 1);
    // Starts as a different shape, so the equality below also shows that the old elements are gone
    // and not added to.
    auto path = KLTBezierPath::bezierPathWithRect(ns::MakeRect(50, 50, 5, 5));
    path->configureFromPath(source.get());
    EXPECT_TRUE(path->isEqual(source.get()));
    EXPECT_EQ(path->lineCapStyle(), ns::RoundLineCapStyle);
    EXPECT_EQ(path->lineJoinStyle(), ns::BevelLineJoinStyle);
    EXPECT_EQ(path->lineDashPattern(), (std::vector<float>{4, 2}));
    EXPECT_EQ(path->lineDashPhase(), 1);

    auto copy = path->copy();
    // A copy keeps the subclass and does not fall back to ns::BezierPath.
    EXPECT_TRUE(ns::isa<KLTBezierPath>(copy.get()));
    EXPECT_TRUE(copy->isEqual(path.get()));
    // The class's factories make paths of the class, also when called by name.
    auto byName = ns::Class::named("KLTBezierPath")->performSelector(ns::SEL("bezierPath"));
    EXPECT_TRUE(ns::isa<KLTBezierPath>(byName.get()));

    // A null source clears the elements but leaves the settings, here the line width of 3 taken
    // over before.
    path->configureFromPath(nullptr);
    EXPECT_TRUE(path->isEmpty());
    EXPECT_EQ(path->lineWidth(), 3);
}

TEST(KLTBezierPath, HairlineIsOneDevicePixel) {
    EXPECT_EQ(KLTBezierPath::deviceHairlineWidth(), 1);
    auto context = ns::GraphicsContext::contextWithPixelSize(10, 10);
    ns::GraphicsContext::setCurrentContext(context.get());
    auto zoom = KLTAffineTransform::transform();
    zoom->scaleBy(4);
    // Applies the zoom to the current context. One unit now covers four pixels, so one pixel is
    // 1/4 = 0.25 units.
    zoom->concat();
    EXPECT_FLOAT_EQ(KLTBezierPath::deviceHairlineWidth(), 0.25f);
}

// Positive angles turn counterclockwise with y up. For {12, 5} about {2, 5} by 180 degrees, the
// offset (10, 0) becomes (-10, 0), which gives {-8, 5}. A point on the centre stays put at
// whatever angle.
TEST(KLTGeometry, RotatingPointsAboutACentre) {
    struct Case {
        ns::Point point, center;
        double degrees;
        ns::Point expected;
    };
    const Case cases[] = {
        {{10, 0}, {0, 0}, 90, {0, 10}},
        {{10, 0}, {0, 0}, -90, {0, -10}},
        {{12, 5}, {2, 5}, 180, {-8, 5}},
        {{3, 4}, {3, 4}, 77, {3, 4}},
        {{1, 0}, {0, 0}, 360, {1, 0}},
    };
    for (const Case& c : cases) {
        ns::Point byDegrees = KLTRotatePointAboutByDegrees(c.point, c.center, c.degrees);
        ns::Point byRadians = KLTRotatePointAboutBy(c.point, c.center, c.degrees * 3.14159265358979 / 180);
        EXPECT_NEAR(byDegrees.x, c.expected.x, 1e-4) << c.degrees;
        EXPECT_NEAR(byDegrees.y, c.expected.y, 1e-4) << c.degrees;
        EXPECT_NEAR(byRadians.x, byDegrees.x, 1e-4);
        EXPECT_NEAR(byRadians.y, byDegrees.y, 1e-4);
    }
}

TEST(KLTAffineTransform, RotationAboutAPointAndMappedRectanglesAndPaths) {
    auto t = KLTAffineTransform::transform();
    t->rotateByDegreesAboutPoint(90, {10, 10});
    // The offset from the centre is (10, 0); a quarter turn makes it (0, 10), so the point lands
    // on (10, 20).
    ns::Point p = t->transformPoint({20, 10});
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 20, 1e-4);
    // The result is the upright box around the turned rectangle. Offsets 0 to 20 in x and 0 to 4
    // in y become -4 to 0 in x and 0 to 20 in y, so the box starts at x 6 and is 4 wide and 20
    // high.
    ns::Rect r = t->transformRect(ns::MakeRect(10, 10, 20, 4));
    EXPECT_NEAR(r.origin.x, 6, 1e-4);
    EXPECT_NEAR(r.size.width, 4, 1e-4);
    EXPECT_NEAR(r.size.height, 20, 1e-4);

    auto path = KLTBezierPath::bezierPathWithRect(ns::MakeRect(10, 10, 20, 4));
    auto turned = t->transformBezierPath(path.get());
    EXPECT_TRUE(ns::isa<KLTBezierPath>(turned.get()));
    EXPECT_NEAR(turned->bounds().size.height, 20, 1e-3);
    EXPECT_EQ(path->bounds(), ns::MakeRect(10, 10, 20, 4)); // the original is untouched
    EXPECT_TRUE(ns::isa<KLTAffineTransform>(t->copy().get()));
}
