// A rectangle's corners: the radius it can use, a radius that follows the
// maximum, the four corner shapes, and where its text may go.
#include "GraphicTestSupport.h"

#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "foundation/runloop/UndoManager.h"

#include <gtest/gtest.h>

namespace {

ns::Ref<ZNRRectangle> cornered(ns::Size size, float radius) {
    auto r = ns::make<ZNRRectangle>();
    r->setBounds({{0, 0}, size});
    r->setCornerRadius(radius);
    return r;
}

} // namespace

TEST(ZNRRectangleCorners, TheUsableRadiusIsHeldToHalfTheShorterSideOrFollowsIt) {
    // Half the shorter side of 40 by 30 is 15: a radius of 5 fits, 50 is held to 15, and following
    // the maximum gives 15 whatever radius is set. A side of 0 leaves no radius at all.
    struct Case {
        ns::Size size;
        float radius;
        bool hasMax;
        float usable;
    } cases[] = {
        {{40, 30}, 5, false, 5},
        {{40, 30}, 50, false, 15},
        {{40, 30}, 5, true, 15},
        {{0, 30}, 5, false, 0},
    };
    for (const Case& c : cases) {
        auto r = cornered(c.size, c.radius);
        // Must come after the radius, since setting a radius ends the following.
        r->setHasMaxCornerRadius(c.hasMax);
        EXPECT_EQ(r->maximumUsableCornerRadius(), std::min(c.size.width, c.size.height) / 2);
        EXPECT_EQ(r->usableCornerRadius(), c.usable) << c.radius << (c.hasMax ? " following the maximum" : "");
        EXPECT_EQ(r->cornerRadius(), c.radius) << "the radius set is kept";
    }
    auto following = cornered({40, 30}, 0);
    following->setHasMaxCornerRadius(true);
    // The maximum is worked out from the present bounds: half of 80 is 40, not the 15 of the size
    // it had when following began.
    following->setBounds({{0, 0}, {100, 80}});
    EXPECT_EQ(following->usableCornerRadius(), 40);
}

TEST(ZNRRectangleCorners, AFixedRadiusEndsTheMaximumInOneUndoStep) {
    auto root = ns::make<UndoRoot>();
    auto r = cornered({40, 30}, 4);
    root->step([&] { root->addGraphic(r.get()); });
    root->step([&] { r->setHasMaxCornerRadius(true); });
    root->step([&] { r->setCornerRadius(7); });
    EXPECT_FALSE(r->hasMaxCornerRadius());
    EXPECT_EQ(r->usableCornerRadius(), 7);
    // One undo has to bring back both the flag and the radius of 4, with the usable radius again
    // 30 / 2 = 15.
    root->undoManager()->undo();
    EXPECT_TRUE(r->hasMaxCornerRadius());
    EXPECT_EQ(r->cornerRadius(), 4);
    EXPECT_EQ(r->usableCornerRadius(), 15);
}

TEST(ZNRRectangleCorners, UnknownCornerTypesAndTextModesAreRefused) {
    auto r = cornered({40, 30}, 4);
    // The values tried lie just outside the ranges, 0 to 3 for corner types and 0 to 2 for text
    // modes. A refused value leaves the earlier setting in place.
    for (int bad : {-1, 4}) EXPECT_THROW(r->setCornerType(bad), ns::Exception) << bad;
    for (int bad : {-1, 3}) EXPECT_THROW(r->setTextBoundsMode(bad), ns::Exception) << bad;
    EXPECT_EQ(r->cornerType(), ZNRRectangleCornerRounded);
    EXPECT_EQ(r->textBoundsMode(), ZNRRectangleTextBoundsFull);
    auto* meta = ns::metaclassCast<ZNRRectangle>(ZNRRectangle::classObject());
    EXPECT_GE(meta->cornerTypeDescriptions().size(), 4u);
    EXPECT_GE(meta->textBoundsModeDescriptions().size(), 3u);
}

TEST(ZNRRectangleCorners, EachCornerTypeCutsTheCornerItsOwnWay) {
    // Near the corner of a 10-point radius: (2, 6) lies inside only a rounded
    // corner; (9, 9) lies outside only a notch.
    struct Case {
        // Measured from the corner, (2, 6) is 8.9 from the rounding's centre at (10, 10), so it is
        // inside the arc. A bevel runs along x + y = 10: 2 + 6 falls short of it and 9 + 9 passes
        // it. Both points lie in the 10 by 10 square a notch takes out.
        int type;
        bool holdsNearPoint, holdsInnerPoint;
    } cases[] = {
        {ZNRRectangleCornerRounded, true, true},
        {ZNRRectangleCornerBevelled, false, true},
        {ZNRRectangleCornerInset, false, true},
        {ZNRRectangleCornerNotched, false, false},
    };
    for (const Case& c : cases) {
        auto r = cornered({100, 100}, 10);
        r->setCornerType(c.type);
        ns::BezierPath* outline = r->bezierPath();
        EXPECT_EQ(outline->bounds(), r->bounds()) << c.type;
        EXPECT_TRUE(outline->containsPoint({50, 50})) << c.type;
        for (ns::Point corner : {ns::Point{0, 0}, ns::Point{100, 0}, ns::Point{100, 100}, ns::Point{0, 100}}) {
            // Mirrors an offset into the box from whichever corner is tested: (2, 6) at (100, 0)
            // becomes (98, 6).
            auto toward = [&](float dx, float dy) {
                return ns::Point{corner.x == 0 ? dx : 100 - dx, corner.y == 0 ? dy : 100 - dy};
            };
            EXPECT_EQ(outline->containsPoint(toward(2, 6)), c.holdsNearPoint) << c.type << " at " << corner.x;
            EXPECT_EQ(outline->containsPoint(toward(9, 9)), c.holdsInnerPoint) << c.type << " at " << corner.x;
        }
    }
}

TEST(ZNRRectangleCorners, TextKeepsAsClearOfTheCornersAsItsModeAsks) {
    auto r = cornered({100, 60}, 10);
    const ns::Rect box = r->bounds();
    EXPECT_EQ(r->textAreaOfBox(box), box);
    r->setTextBoundsMode(ZNRRectangleTextBoundsClearOfCorners);
    // The point halfway along a corner's arc lies 10 * (1 - cos 45°), about 2.93, in from each
    // side.
    EXPECT_NEAR(r->textAreaOfBox(box).origin.x, 10 * (1 - 0.70710678f), 1e-4);
    r->setTextBoundsMode(ZNRRectangleTextBoundsWithinEdges);
    // Here the full radius comes off every side: 100 - 20 = 80 and 60 - 20 = 40.
    EXPECT_EQ(r->textAreaOfBox(box), (ns::Rect{{10, 10}, {80, 40}}));
    r->setShouldShapeText(true);
    EXPECT_NE(r->textAreaOfBox(box), (ns::Rect{{10, 10}, {80, 40}})) << "shaped text follows the outline instead";
}

TEST(ZNRGraphicLength, LinesAreSizedByLengthOtherGraphicsByBounds) {
    auto line = ZNRLine::lineFrom({10, 10}, {13, 14});
    EXPECT_TRUE(line->canSetLength());
    EXPECT_FALSE(line->canSetBoundsSize());
    EXPECT_FLOAT_EQ(line->length(), 5);
    // The line runs 3 across and 4 up, so its length is 5. Going to 20 multiplies both by 4 and
    // moves only the second node, to (10 + 12, 10 + 16).
    line->setLength(20);
    EXPECT_FLOAT_EQ(line->length(), 20);
    EXPECT_EQ(line->nodeAtIndex(0)->location(), (ns::Point{10, 10}));
    EXPECT_EQ(line->nodeAtIndex(1)->location(), (ns::Point{22, 26}));
    // Lengths that are negative or not finite are dropped without an exception.
    for (float bad : {-1.0f, NAN, INFINITY}) {
        line->setLength(bad);
        EXPECT_FLOAT_EQ(line->length(), 20) << bad;
    }
    auto point = ZNRLine::lineFrom({1, 1}, {1, 1});
    point->setLength(10);
    EXPECT_EQ(point->length(), 0) << "a line without length has no direction to grow in";

    auto rectangle = cornered({40, 30}, 0);
    EXPECT_TRUE(rectangle->canSetBoundsSize());
    EXPECT_FALSE(rectangle->canSetLength());
    EXPECT_EQ(rectangle->length(), 0);
}
