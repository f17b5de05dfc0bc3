/*
 * Exercises curves made of nodes, and the straight line with two ends. Most tests start from the
 * same three-node elbow, whose round lengths let the expected values be worked out by hand. Nodes
 * determine the bounds, the outline and the length; control points and the label are reached
 * through the curve and follow its nodes. Handle positions are set in the curve's coordinates but
 * read back as offsets from their node.
 */
#include "GraphicTestSupport.h"

#include "QuiveraEngine/graphics/ZNRNodeControlPoint.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"
#include "QuiveraEngine/graphics/ZNRPolyCurveLabel.h"

#include "foundation/runtime/Exception.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {
ns::Ref<ZNRPolyCurveNode> corner(ns::Point p) { return ZNRPolyCurveNode::nodeWithLocation(p, ZNRPolyCurveNodeCorner, false); }

// A straight corner curve (0,0) - (100,0) - (100,50), 150 long.
ns::Ref<ZNRPolyCurve> elbow() {
    auto curve = ns::make<ZNRPolyCurve>();
    for (ns::Point p : {ns::Point{0, 0}, ns::Point{100, 0}, ns::Point{100, 50}}) curve->addNode(corner(p).get());
    return curve;
}

// The cast is unchecked. It holds because a curve refuses plain line nodes, and an index past the
// end throws before the cast is reached.
ZNRPolyCurveNode* nodeAt(ZNRPolyCurve* curve, std::size_t i) { return static_cast<ZNRPolyCurveNode*>(curve->nodeAtIndex(i)); }
} // namespace

TEST(ZNRPolyCurve, NodesKeepTheirOrderAndTheBoundsFollowThem) {
    auto curve = elbow();
    EXPECT_EQ(curve->bounds(), (ns::Rect{{0, 0}, {100, 50}}));
    auto extra = corner({-20, 10});
    curve->insertNode(extra.get(), 0);
    EXPECT_EQ(curve->indexOfNode(extra.get()), 0u);
    // The new node moves the left edge from 0 to -20 while the right stays at 100, so the width
    // becomes 120.
    EXPECT_EQ(curve->bounds(), (ns::Rect{{-20, 0}, {120, 50}}));
    EXPECT_EQ(curve->lastNode()->location(), (ns::Point{100, 50}));
    // A node of another curve, a plain line node, or an index past the end are refused.
    EXPECT_THROW(elbow()->addNode(curve->nodeAtIndex(1)), ns::Exception);
    EXPECT_THROW(curve->addNode(ZNRLineNode::nodeWithLocation({1, 1}).get()), ns::Exception);
    EXPECT_THROW(curve->insertNode(corner({0, 0}).get(), 9), ns::Exception);
    EXPECT_THROW(curve->nodeAtIndex(9), ns::Exception);
}

TEST(ZNRPolyCurve, LengthAndProportionsFollowTheOutline) {
    auto curve = elbow();
    EXPECT_NEAR(curve->lineLength(), 150, 1e-3);
    struct Case {
        ns::Point point;
        double proportion;
    };
    // A point off the outline counts as the nearest point on it. (104, 25) falls on (100, 25),
    // which is 100 + 25 = 125 along the 150, and (500, 500) falls on the last node, hence 1.
    for (Case c : {Case{{0, 0}, 0}, Case{{50, 3}, 50.0 / 150}, Case{{104, 25}, 125.0 / 150}, Case{{500, 500}, 1}}) {
        SCOPED_TRACE(ns::StringFromPoint(c.point));
        EXPECT_NEAR(curve->proportionAlongPathForPoint(c.point), c.proportion, 1e-4);
    }
    auto point = curve->pointAtProportion(125.0 / 150);
    EXPECT_NEAR(point.x, 100, 1e-3);
    EXPECT_NEAR(point.y, 25, 1e-3);
    // Nothing to measure along.
    EXPECT_EQ(ns::make<ZNRPolyCurve>()->proportionAlongPathForPoint({1, 1}), -1.0);
}

TEST(ZNRPolyCurve, SmoothingAndHandles) {
    auto curve = elbow();
    ZNRPolyCurveNode* middle = nodeAt(curve.get(), 1);
    // Element 0 is the move to the first node, so element 1 is the segment arriving at the middle
    // node.
    EXPECT_EQ(curve->bezierPath()->elementAtIndex(1), ns::LineToBezierPathElement);
    curve->smoothNode(middle);
    // An automatic handle lies along the line between the neighbours.
    ns::Point out = curve->effectiveHandleOut(1);
    // The offset is a sixth of the way from one neighbour to the other: (100, 50) / 6, about
    // (16.7, 8.3).
    EXPECT_NEAR(out.x, 100.0 / 6, 1e-3);
    EXPECT_NEAR(out.y, 50.0 / 6, 1e-3);
    EXPECT_EQ(curve->bezierPath()->elementAtIndex(1), ns::CurveToBezierPathElement);

    // Moving one handle turns the other to stay opposite, keeping its length...
    curve->setHandleLocation(middle, ZNRControlPointNodeHandleOutFlag, {100, 30}, false);
    ns::Point in = curve->effectiveHandleIn(1);
    EXPECT_NEAR(in.x, 0, 1e-3);
    // The out handle now points along (0, 30), so the in handle turns to (0, -18.6): the opposite
    // direction, with the length it had as an automatic handle. Placing a handle by hand also ends
    // the node's automatic state.
    EXPECT_NEAR(in.y, -std::hypot(100.0 / 6, 50.0 / 6), 1e-3);
    EXPECT_FALSE(middle->isAutomatic());
    // ...unless moved alone.
    curve->setHandleLocation(middle, ZNRControlPointNodeHandleInFlag, {90, 0}, true);
    EXPECT_EQ(curve->effectiveHandleOut(1), (ns::Point{0, 30}));
    EXPECT_EQ(curve->effectiveHandleIn(1), (ns::Point{-10, 0}));
}

TEST(ZNRPolyCurve, SelectionOfNodesAndControlPoints) {
    auto curve = elbow();
    auto other = elbow();
    EXPECT_EQ(curve->selectedNode(), nullptr);
    EXPECT_TRUE(curve->selectNextControlPoint());
    EXPECT_EQ(curve->selectedNode(), curve->nodeAtIndex(0));
    EXPECT_TRUE(curve->selectPreviousControlPoint());
    EXPECT_EQ(curve->selectedNode(), curve->nodeAtIndex(2)); // wraps
    EXPECT_TRUE(curve->selectNextControlPoint());
    EXPECT_EQ(curve->selectedNode(), curve->nodeAtIndex(0));

    // Another curve's control point is not selected.
    EXPECT_FALSE(curve->setSelectedControlPoint(other->controlPointForNode(other->nodeAtIndex(1)).get()));
    // This control point is built by hand, not taken from the curve, so the later comparison goes
    // by object identifier and not by address.
    auto handle = ns::make<ZNRNodeControlPoint>(curve.get(), curve->nodeAtIndex(1), ZNRControlPointNodeHandleOutFlag);
    unsigned flags = 0;
    EXPECT_TRUE(curve->isPolyCurveNodeControlPoint(handle.get(), &flags));
    EXPECT_EQ(flags, ZNRControlPointNodeHandleOutFlag);
    // The two curves have nodes at the same places; what counts is which curve the control point
    // belongs to, not where it lies.
    EXPECT_FALSE(other->isPolyCurveNodeControlPoint(handle.get(), &flags));
    EXPECT_TRUE(curve->setSelectedControlPoint(handle.get()));
    EXPECT_TRUE(curve->selectedControlPoint()->objectIdentifier()->isEqual(handle->objectIdentifier().get()));
    // Selecting a handle also makes its node the selected one, which is the node removed next.
    EXPECT_EQ(curve->selectedNode(), curve->nodeAtIndex(1));

    // Removing the selected node ends the selection.
    curve->removeSelectedNode();
    EXPECT_EQ(curve->numberOfNodes(), 2u);
    EXPECT_EQ(curve->selectedNode(), nullptr);
    EXPECT_EQ(curve->selectedControlPoint(), nullptr);
}

TEST(ZNRPolyCurve, CreationAddsNodesThatFollowTheirControlPoints) {
    auto curve = ns::make<ZNRPolyCurve>();
    curve->addNode(ZNRPolyCurveNode::nodeWithLocation({0, 0}, ZNRPolyCurveNodeCurve, true).get());
    curve->setOrigin({10, 10});
    EXPECT_EQ(curve->nodeAtIndex(0)->location(), (ns::Point{10, 10}));
    auto point = curve->controlPointForCreation();
    // Asking for a creation point appends a second node equal to the first, ready to be dragged
    // into place.
    EXPECT_EQ(curve->numberOfControlPoints(), 2u);
    EXPECT_TRUE(curve->nodeAtIndex(1)->isEqualToNode(curve->nodeAtIndex(0)));
    EXPECT_TRUE(point->setLocation({50, 30}));
    // The result says whether the location changed, so repeating the same one answers false.
    EXPECT_FALSE(point->setLocation({50, 30}));
    EXPECT_EQ(curve->lastNode()->location(), (ns::Point{50, 30}));
    auto next = curve->addControlPoint();
    // Each further node starts where the last one was left.
    EXPECT_EQ(next->location(), (ns::Point{50, 30}));
    EXPECT_EQ(curve->numberOfNodes(), 3u);
    EXPECT_TRUE(curve->isValid());
}

TEST(ZNRPolyCurve, ALabelRidesAtItsOffsetAlongTheCurve) {
    auto curve = elbow();
    EXPECT_FALSE(curve->hasLabel());
    ZNRPolyCurveLabel* label = curve->makeLabel();
    // The label is made once; later calls return the same one.
    EXPECT_EQ(curve->makeLabel(), label);
    EXPECT_EQ(label->containingGraphic(), curve.get());
    label->setLabelXOffset(125.0f / 150);
    EXPECT_NEAR(label->bounds().origin.x, 100, 1e-3);
    EXPECT_NEAR(label->bounds().origin.y, 25, 1e-3);
    // The label follows the curve as it changes.
    nodeAt(curve.get(), 2)->setLocation({100, 150});
    // The offset is a share of the length, not a distance. The curve is now 100 + 150 = 250 long,
    // so the label sits 208.3 along it, which is 108.3 down the second leg.
    EXPECT_NEAR(label->bounds().origin.y, 125.0 * 250 / 150 - 100, 1e-2);
    label->setLabelXOffset(7);
    // Offsets beyond the end are held to 1.
    EXPECT_EQ(label->labelXOffset(), 1);
}

TEST(ZNRLine, KeepingLengthMovesTheOtherEndAlongTheLine) {
    auto line = ZNRLine::lineFrom({0, 0}, {30, 40});
    EXPECT_DOUBLE_EQ(line->lineLength(), 50);
    line->lastNode()->setDistance(100, line->nodeAtIndex(0));
    // The end moves along the existing direction (0.6, 0.8), so a distance of 100 puts it at (60,
    // 80).
    EXPECT_NEAR(line->lastNode()->location().x, 60, 1e-4);
    EXPECT_NEAR(line->lastNode()->location().y, 80, 1e-4);
    EXPECT_EQ(line->bounds(), (ns::Rect{{0, 0}, {60, 80}}));
    // A node measured from itself gives no direction to move along, so this throws.
    EXPECT_THROW(line->lastNode()->setDistance(1, line->lastNode()), ns::Exception);
    // A level line keeps its spread when its bounds are resized.
    auto level = ZNRLine::lineFrom({0, 10}, {20, 10});
    level->setBounds({{5, 5}, {40, 0}});
    // The width doubles from 20 to 40, which takes the far end to 5 + 40 = 45. The old height is 0
    // and gives no ratio to scale by, so y simply takes the new origin's 5.
    EXPECT_EQ(level->lastNode()->location(), (ns::Point{45, 5}));
}
