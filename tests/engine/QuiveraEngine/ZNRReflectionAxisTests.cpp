// The default reflection axis: through the middle of the selection's extent
// across the axis, at the centre of the graphics' centres along it.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "foundation/runtime/Object.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace ns;

namespace {

struct Extent {
    double low, high;
};

// The selection's corners measured across (normal) and along an axis at `degrees`.
Extent extentOf(const ZNRGraphicList& graphics, float degrees, bool across) {
    // Computed in double, so that the projections lose less precision than the float angle would
    // give.
    double radians = degrees * std::numbers::pi / 180;
    // A unit vector along the axis is (cos, sin); across it is that vector turned a quarter turn,
    // (-sin, cos). At 0 degrees, across is (0, 1), so the extent is the range of y.
    double ux = across ? -std::sin(radians) : std::cos(radians),
           uy = across ? std::cos(radians) : std::sin(radians);
    // Starts inverted so that the first corner sets both ends. An empty list returns it still
    // inverted, with low above high.
    Extent extent{HUGE_VAL, -HUGE_VAL};
    for (const auto& graphic : graphics) {
        Rect b = graphic->bounds();
        // Each of the four corners is projected, because on a rotated graphic or a slanted axis
        // any of them may be the outermost.
        for (Point corner : {Point{MinX(b), MinY(b)}, Point{MaxX(b), MinY(b)}, Point{MinX(b), MaxY(b)},
                             Point{MaxX(b), MaxY(b)}}) {
            Point p = graphic->convertPointToBase(corner);
            extent.low = std::min(extent.low, p.x * ux + p.y * uy);
            extent.high = std::max(extent.high, p.x * ux + p.y * uy);
        }
    }
    return extent;
}

// GoogleTest builds a new fixture for each test, so graphics added in one do not reach another.
// The document is declared before the page because the page's initializer reads it.
struct AxisFixture : ::testing::Test {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();

    Ref<ZNRGraphic> add(Rect bounds, float rotation = 0) {
        Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
        graphic->setBounds(bounds);
        graphic->setRotation(rotation);
        page->addGraphic(graphic.get());
        return graphic;
    }
};

TEST_F(AxisFixture, TheAxisPointForAxisParallelAnglesIsTheMiddleAcrossAndTheMeanCentreAlong) {
    // Centres (5, 5) and (95, 25): mean (50, 15); the pair spans x 0..100, y 0..50.
    ZNRGraphicList graphics{add({{0, 0}, {10, 10}}), add({{90, 0}, {10, 50}})};
    // At 0 degrees the axis runs along x: x is the mean centre 50, and y is the middle of 0..50,
    // which is 25. At 90 degrees the roles swap: x is the middle of 0..100, and y is the mean
    // centre 15. Half a turn more gives the same line and so the same point.
    struct Row {
        float degrees;
        Point want;
    } rows[] = {{0, {50, 25}}, {180, {50, 25}}, {90, {50, 15}}, {270, {50, 15}}};
    for (const Row& row : rows) {
        Point axis = page->centerOfGraphicsCentersAboutRotatedAxis(graphics, row.degrees);
        EXPECT_NEAR(axis.x, row.want.x, 1e-3) << row.degrees;
        EXPECT_NEAR(axis.y, row.want.y, 1e-3) << row.degrees;
    }
    // With no graphics there is no extent to halve, and the result is exactly the origin.
    EXPECT_EQ(page->centerOfGraphicsCentersAboutRotatedAxis({}, 30), (Point{0, 0}));
}

TEST_F(AxisFixture, ReflectingAboutTheDefaultAxisKeepsTheSelectionInPlaceAtEveryAngle) {
    ZNRGraphicList graphics{add({{10, 20}, {40, 10}}, 30), add({{120, 60}, {20, 60}}),
                            add({{70, 150}, {15, 15}}, 75)};
    page->setSelectedGraphics(graphics);
    // Reflections accumulate, since each angle starts from where the last one left the graphics.
    // The axis, the mean and the extent must therefore be taken again on every pass, before the
    // reflection.
    for (float degrees : {0.0f, 15.0f, 45.0f, 90.0f, 120.0f, 200.0f, 315.0f}) {
        Point axis = page->centerOfGraphicsCentersAboutRotatedAxis(graphics, degrees);
        Point mean = page->centerOfGraphicsCenters(graphics);
        double radians = degrees * std::numbers::pi / 180;
        // Along the axis the point stays at the mean of the centres.
        EXPECT_NEAR((axis.x - mean.x) * std::cos(radians) + (axis.y - mean.y) * std::sin(radians), 0, 1e-2)
            << degrees;
        // Reflecting about a middle m sends a distance s across the axis to 2m - s, so the two
        // ends trade places: with 10..30 and m = 20, 10 becomes 30 and 30 becomes 10. An axis off
        // the middle would shift the range.
        Extent before = extentOf(graphics, degrees, true);
        page->reflectSelectionAboutDegrees(degrees);
        Extent after = extentOf(graphics, degrees, true);
        EXPECT_NEAR(after.low, before.low, 1e-2) << degrees;
        EXPECT_NEAR(after.high, before.high, 1e-2) << degrees;
    }
}

} // namespace
