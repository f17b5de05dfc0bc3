/*
 * Checks the coordinate arithmetic of graphics: turning about the centre, conversion through
 * nested containers, moving, resizing by handles, group scaling and polygon hits. A graphic's
 * bounds live in its own unrotated space, and its rotation maps that space into its container, so
 * a point in a nested graphic passes through one turn per level on its way to the base. The last
 * test covers the rules of containment, which keep a graphic in one container at a time and groups
 * free of cycles.
 */
#include "QuiveraEngine/graphics/ZNRBoundsControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

namespace {
ns::Ref<ZNRRectangle> rectangle(ns::Rect bounds, float rotation = 0) {
    auto r = ns::make<ZNRRectangle>();
    r->setBounds(bounds);
    r->setRotation(rotation);
    return r;
}

void expectNear(ns::Point a, ns::Point b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << ns::StringFromPoint(a) << " vs " << ns::StringFromPoint(b);
    EXPECT_NEAR(a.y, b.y, 1e-3) << ns::StringFromPoint(a) << " vs " << ns::StringFromPoint(b);
}

// The size is passed as a point to reuse the overload above.
void expectNear(ns::Rect a, ns::Rect b) {
    expectNear(a.origin, b.origin);
    expectNear(ns::Point{a.size.width, a.size.height}, ns::Point{b.size.width, b.size.height});
}
} // namespace

TEST(ZNRGraphicGeometry, RotationTurnsTheOwnSpaceAboutTheCentre) {
    struct Case {
        float rotation;
        ns::Point own, containing;
        ns::Rect frame;
    };
    // A 40 x 20 rectangle centred on (30, 30).
    const Case cases[] = {
        {0, {10, 20}, {10, 20}, {{10, 20}, {40, 20}}},
        {90, {50, 30}, {30, 50}, {{20, 10}, {20, 40}}},
        {180, {10, 20}, {50, 40}, {{10, 20}, {40, 20}}},
        {-90, {50, 30}, {30, 10}, {{20, 10}, {20, 40}}},
        {45, {30, 30}, {30, 30}, {{30 - 21.2132f, 30 - 21.2132f}, {42.4264f, 42.4264f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        auto r = rectangle({{10, 20}, {40, 20}}, c.rotation);
        expectNear(r->convertPointToContainingGraphic(c.own), c.containing);
        expectNear(r->convertPointFromContainingGraphic(c.containing), c.own);
        expectNear(r->frame(), c.frame);
    }
}

TEST(ZNRGraphicGeometry, RotationIsKeptWithinAFullTurn) {
    auto r = rectangle({{0, 0}, {10, 10}});
    // Whole turns are added or removed until the angle lies from 0 up to but not including 360:
    // -90 + 360 = 270, 450 - 360 = 90, and 360 itself becomes 0.
    for (auto [set, kept] : {std::pair{-90.0f, 270.0f}, {450.0f, 90.0f}, {360.0f, 0.0f}, {-720.0f, 0.0f}}) {
        r->setRotation(set);
        EXPECT_FLOAT_EQ(r->rotation(), kept) << set;
    }
}

TEST(ZNRGraphicGeometry, NestedGraphicsConvertThroughEveryRotatedContainer) {
    auto inner = rectangle({{10, 10}, {20, 10}}, 30);
    auto group = ZNRGraphicGroup::groupWithGraphics({inner});
    group->setRotation(60);
    auto outer = ZNRGraphicGroup::groupWithGraphics({group});
    outer->setRotation(90);

    // The turns add up along the chain: 30 + 60 + 90 = 180.
    EXPECT_FLOAT_EQ(inner->rotationFromBase(), 180);
    for (ns::Point p : {ns::Point{0, 0}, ns::Point{10, 10}, ns::Point{-7.5f, 123}}) {
        expectNear(inner->convertPointFromBase(inner->convertPointToBase(p)), p);
        // Going up one level at a time gives the same point.
        ns::Point up = outer->convertPointToContainingGraphic(
            group->convertPointToContainingGraphic(inner->convertPointToContainingGraphic(p)));
        expectNear(inner->convertPointToBase(p), up);
    }
    std::vector<ns::Point> points{{10, 10}, {30, 20}};
    // Two steps up, not three: the result is in outer's own space, so outer's turn of 90 degrees
    // must not be applied.
    std::vector<ns::Point> expected{group->convertPointToContainingGraphic(inner->convertPointToContainingGraphic(points[0])),
                                    group->convertPointToContainingGraphic(inner->convertPointToContainingGraphic(points[1]))};
    // Converts the points in place, so the expected values have to be worked out beforehand.
    inner->convertPoints(points, outer.get());
    expectNear(points[0], expected[0]);
    expectNear(points[1], expected[1]);
    // The rectangle turned by 180 in all: its base rectangle has its size.
    ns::Rect base = inner->convertRectToBase(inner->bounds());
    EXPECT_NEAR(base.size.width, 20, 1e-3);
    EXPECT_NEAR(base.size.height, 10, 1e-3);
}

TEST(ZNRGraphicGeometry, MovingARotatedGraphicMovesItByTheSameAmountInItsContainer) {
    auto r = rectangle({{0, 0}, {40, 10}}, 37);
    ns::Point before = r->convertPointToContainingGraphic({0, 0});
    r->moveBy({5, -3});
    // The move shifts the bounds and with them the centre of rotation, so the old corner (0, 0) is
    // now (5, -3) in the graphic's own space. Its place in the container has to shift by just (5,
    // -3), not by that offset turned through 37 degrees.
    expectNear(r->convertPointToContainingGraphic({5, -3}), {before.x + 5, before.y - 3});
}

TEST(ZNRGraphicGeometry, AResizeHandleHoldsTheOppositeCornerOfARotatedGraphic) {
    auto r = rectangle({{0, 0}, {40, 20}}, 30);
    ns::Point heldBefore = r->convertPointToContainingGraphic({0, 0});
    auto handle = ns::make<ZNRBoundsControlPoint>(r.get(), ZNRBoundsControlPoint::TopRight);
    EXPECT_TRUE(handle->setLocation({60, 30}));
    EXPECT_FLOAT_EQ(r->bounds().size.width, 60);
    EXPECT_FLOAT_EQ(r->bounds().size.height, 30);
    // Growing to 60 x 30 moves the centre of rotation, which alone would swing the held corner
    // away. The origin has to be corrected for this, so the corner is read from the new bounds and
    // not assumed to be (0, 0).
    expectNear(r->convertPointToContainingGraphic(r->bounds().origin), heldBefore);
    // Dragging the handle across the held corner flips the rectangle instead
    // of giving it a negative size.
    auto plain = rectangle({{0, 0}, {40, 20}});
    // The held left edge is at x = 0, so dragging to -10 gives a rectangle from -10 to 0. A side
    // handle moves one axis, so the y of 99 is ignored.
    ns::make<ZNRBoundsControlPoint>(plain.get(), ZNRBoundsControlPoint::Right)->setLocation({-10, 99});
    expectNear(plain->bounds(), {{-10, 0}, {10, 20}});
}

TEST(ZNRGraphicGeometry, TheAlternativeHandleMoveKeepsProportions) {
    auto r = rectangle({{0, 0}, {40, 20}});
    ns::make<ZNRBoundsControlPoint>(r.get(), ZNRBoundsControlPoint::TopRight)->setAlternativeLocation({80, 25});
    // The drag asks for 80 / 40 = 2 across and 25 / 20 = 1.25 up; the larger factor is used for
    // both, giving 80 x 40.
    expectNear(r->bounds(), {{0, 0}, {80, 40}});
}

TEST(ZNRGraphicGeometry, AGroupFollowsItsGraphicsAndScalesThem) {
    auto a = rectangle({{0, 0}, {10, 10}});
    auto b = rectangle({{30, 20}, {10, 20}});
    auto group = ZNRGraphicGroup::groupWithGraphics({a, b});
    expectNear(group->bounds(), {{0, 0}, {40, 40}});
    b->moveBy({10, 0});
    // The group's bounds follow a member that is moved directly: b now reaches from 40 to 50.
    expectNear(group->bounds(), {{0, 0}, {50, 40}});
    group->setBounds({{100, 100}, {100, 80}});
    expectNear(a->bounds(), {{100, 100}, {20, 20}});
    // The group goes from 50 x 40 to 100 x 80, a factor of 2 each way. The offset (40, 20) of b
    // doubles to (80, 40) and is added to the new origin, giving (180, 140).
    expectNear(b->bounds(), {{180, 140}, {20, 40}});
    group->moveBy({-100, -100});
    expectNear(a->bounds(), {{0, 0}, {20, 20}});
}

TEST(ZNRGraphicGeometry, APolygonHitsTheGraphicsItOverlaps) {
    auto a = rectangle({{0, 0}, {10, 10}});
    auto b = rectangle({{50, 0}, {10, 10}}, 45);
    auto c = rectangle({{100, 100}, {10, 10}});
    auto group = ZNRGraphicGroup::groupWithGraphics({a, b, c});
    // A band from (5, 5) to (48, 6): it reaches a, and b only as rotated
    // (b's turned corner pokes out to x ~ 47.9).
    auto hit = group->graphicsHitByPolygon({{5, 4}, {48.5f, 4}, {48.5f, 6}, {5, 6}});
    ASSERT_EQ(hit->count(), 2u);
    // Hits are listed in the group's order.
    EXPECT_EQ(hit->objectAtIndex(0), a.get());
    EXPECT_EQ(hit->objectAtIndex(1), b.get());
    // A polygon wholly inside a graphic hits it too.
    EXPECT_EQ(group->graphicsHitByPolygon({{102, 102}, {104, 102}, {103, 104}})->count(), 1u);
}

TEST(ZNRGraphicGeometry, AGroupRefusesItselfAndItsContainers) {
    auto inner = ns::make<ZNRGraphicGroup>();
    auto outer = ZNRGraphicGroup::groupWithGraphics({inner});
    EXPECT_THROW(inner->addGraphic(outer.get()), ns::Exception);
    EXPECT_THROW(inner->addGraphic(inner.get()), ns::Exception);
    // The outer group has one member here, so 5 lies past the end and is refused, not clamped.
    EXPECT_THROW(outer->insertGraphic(rectangle({}).get(), 5), ns::Exception);
    // A graphic moved into another group leaves its first one.
    auto r = rectangle({{0, 0}, {1, 1}});
    outer->addGraphic(r.get());
    inner->addGraphic(r.get());
    EXPECT_EQ(outer->indexOfGraphic(r.get()), ns::NotFound);
    EXPECT_EQ(r->containingGraphic(), inner.get());
    // A part of another kind of container (a column's cell) is refused.
    auto table = ZNRTable::tableWithColumns(1);
    EXPECT_THROW(outer->addGraphic(table->columnAtIndex(0)->header()), ns::Exception);
    // A graphic on a page leaves its layer for the group.
    auto document = ns::make<ZNRDocument>();
    auto onPage = rectangle({{0, 0}, {5, 5}});
    document->selectedPage()->addGraphic(onPage.get());
    // The layer is fetched first because the graphic is about to leave it, and the check below
    // needs the layer it was on.
    ZNRLayer* layer = onPage->layer();
    ASSERT_TRUE(layer);
    outer->addGraphic(onPage.get());
    EXPECT_FALSE(layer->containsGraphic(onPage.get()));
    EXPECT_EQ(onPage->containingGraphic(), outer.get());
}
