// Curves made node by node from scripted presses, moves and clicks; nodes
// inserted with Option; stepping through and leaving a curve's control points.
#include "GraphicToolFixture.h"

#include "QuiveraEngine/graphics/ZNRPolyCurve.h"

#include "appkit/Window.h"
#include "foundation/values/Array.h"

#include <functional>
#include <vector>

using namespace ns;

namespace {

// Draws curves with scripted mouse and key events and compares the nodes that result, in page
// points, with an expected list. Some tests hand a script to drawCurve, which plays it, runs the
// harness until idle and then inspects the newest graphic of the selected layer. The others start
// from a finished curve that curveWithNodes adds to the first page and selects, and call the tool
// or the tool box directly. The poly-curve cell has to be selected before drawCurve is called.
struct PolyCurveFixture : GraphicToolFixture {
    // The user's gestures, in page points of the first page.
    void press(Point p, int clicks = 1) { harness.postMouse(EventType::LeftMouseDown, window.get(), at(p), 0, clicks); }
    void release(Point p, int clicks = 1) { harness.postMouse(EventType::LeftMouseUp, window.get(), at(p), 0, clicks); }
    void moveTo(Point p) { harness.postMouse(EventType::MouseMoved, window.get(), at(p)); }
    void dragTo(Point p) { harness.postMouse(EventType::LeftMouseDragged, window.get(), at(p)); }
    // Both halves carry the same click count, so a script writes a double click as click(p)
    // followed by click(p, 2).
    void click(Point p, int clicks = 1) {
        press(p, clicks);
        release(p, clicks);
    }

    // Node locations are converted to the base space so that they compare directly with the points
    // the gestures were given. For a graphic of another class the list is empty, which fails the
    // size check in expectNodes.
    std::vector<Point> nodes(const ZNRGraphic* graphic) const {
        std::vector<Point> points;
        if (auto* curve = dynamicCast<ZNRPolyCurve>(graphic))
            for (const auto& node : curve->nodes()) points.push_back(curve->convertPointToBase(node->location()));
        return points;
    }
    // Draws a curve with the poly-curve cell selected; it ends with the
    // nodes expected, as one undo step, and the tool's loop is over.
    void drawCurve(const std::function<void(PolyCurveFixture&)>& gestures, const std::vector<Point>& expected);
    // The local Ref ends with the function, so the returned raw pointer relies on the page keeping
    // the curve that was added to it. The curve also becomes the first view's selected graphic,
    // which the Tab and Escape commands act on.
    ZNRPolyCurve* curveWithNodes(const std::vector<Point>& points) {
        Ref<ZNRPolyCurve> curve = dynamicCast<ZNRPolyCurve>(Class::named("ZNRPolyCurve")->createInstance());
        for (Point p : points) curve->addNode(ZNRPolyCurveNode::nodeWithLocation(p, ZNRPolyCurveNodeCurve, true).get());
        page(0)->addGraphic(curve.get());
        view(0)->setSelectedGraphic(curve.get());
        return curve.get();
    }
};

// The size is asserted first because the loop indexes both lists by the length of the first. The
// tolerance of 0.01 leaves room for rounding in the conversions between page, window and curve
// coordinates.
void expectNodes(const std::vector<Point>& actual, const std::vector<Point>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 0.01) << "node " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 0.01) << "node " << i;
    }
}

TEST_F(PolyCurveFixture, ACurveIsMadeNodeByNodeUntilADoubleClick) {
    struct Case {
        const char* what;
        std::function<void(PolyCurveFixture&)> gestures;
        std::vector<Point> nodes;
    };
    const Case cases[] = {
        {"each click fixes the node that follows the pointer",
         [](PolyCurveFixture& f) {
             // The press sets the first node and the drag brings out a second at {150, 100}. The
             // release does not fix it: the next move takes it along to {150, 150}, where the
             // click does, so {150, 100} is not among the expected nodes.
             f.press({100, 100});
             f.dragTo({150, 100});
             f.release({150, 100});
             f.moveTo({150, 150});
             f.click({150, 150});
             f.moveTo({180, 160});
             f.moveTo({200, 150});
             f.click({200, 150});
             // The click before this one fixed the third node; this one, with click count 2 at the
             // same place, ends the curve without adding a fourth.
             f.click({200, 150}, 2);
         },
         {{100, 100}, {150, 150}, {200, 150}}},
        {"a second click without a move adds no node",
         [](PolyCurveFixture& f) {
             f.press({100, 100});
             f.dragTo({150, 100});
             f.release({150, 100});
             // With no move since the release, this click fixes the second node where the drag
             // left it, at {150, 100}.
             f.click({150, 100});
             f.moveTo({200, 120});
             f.click({200, 120});
             // After this repeated click the third node ends where the next move and click go, at
             // {220, 100}; no node is expected at {200, 120}.
             f.click({200, 120});
             f.moveTo({220, 100});
             f.click({220, 100});
             f.click({220, 100}, 2);
         },
         {{100, 100}, {150, 100}, {220, 100}}},
        {"a click before any move leaves the second node to follow the next move",
         [](PolyCurveFixture& f) {
             f.click({100, 100});
             f.click({100, 100});
             f.moveTo({130, 160});
             f.click({130, 160});
             f.click({130, 160}, 2);
         },
         {{100, 100}, {130, 160}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Chosen again for each case, because drawCurve starts by asserting that the box's
        // selected tool is the poly-curve tool.
        box->selectGraphicClassNamed("ZNRPolyCurve");
        drawCurve(c.gestures, c.nodes);
    }
}

// Every case plays the same opening and then its own ending, so the expected lists differ only by
// what the ending itself fixes.
TEST_F(PolyCurveFixture, EscapeReturnOrAClickInAnotherWindowEndsTheCurve) {
    // A click fixes the second node and a third follows the pointer; the
    // gesture that ends the curve drops the one following the pointer.
    auto twoNodes = [](PolyCurveFixture& f) {
        f.press({100, 100});
        f.dragTo({150, 100});
        f.release({150, 100});
        f.moveTo({160, 130});
        f.click({160, 130});
        f.moveTo({190, 170});
    };
    Ref<Window> other = harness.showWindow({{600, 100}, {200, 200}});
    // The drawing window has to be key again before the cases run, or the check after the loop
    // that the other window became key would prove nothing.
    window->makeKeyAndOrderFront(nullptr);
    struct Case {
        const char* what;
        std::function<void(PolyCurveFixture&)> ending;
        std::vector<Point> nodes;
    };
    // The press and the one click of twoNodes; {190, 170} was only moved to, so it is missing
    // here.
    const std::vector<Point> clicked{{100, 100}, {160, 130}};
    const Case cases[] = {
        {"Escape", [](PolyCurveFixture& f) { f.harness.postKey(f.window.get(), U'\x1b'); }, clicked},
        {"Return", [](PolyCurveFixture& f) { f.harness.postKey(f.window.get(), U'\r'); }, clicked},
        {"Escape after a click, before the next move",
         [](PolyCurveFixture& f) {
             // This click turns the node following the pointer into a fixed one, so Escape leaves
             // three nodes and not two.
             f.click({190, 170});
             f.harness.postKey(f.window.get(), U'\x1b');
         },
         {{100, 100}, {160, 130}, {190, 170}}},
        {"a click in another window",
         [&](PolyCurveFixture& f) {
             // The point is given in the other window's own coordinates, without at(), and lies
             // inside its 200 by 200 frame. This case comes last because it takes the key state
             // away from the drawing window.
             f.harness.postMouse(EventType::LeftMouseDown, other.get(), {50, 50});
             f.harness.postMouse(EventType::LeftMouseUp, other.get(), {50, 50});
         },
         clicked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->selectGraphicClassNamed("ZNRPolyCurve");
        drawCurve(
            [&](PolyCurveFixture& f) {
                twoNodes(f);
                c.ending(f);
            },
            c.nodes);
    }
    // The other window's click was not the curve's: it reached that window,
    // which it made key (a first click there is not handed to its view).
    EXPECT_TRUE(other->isKeyWindow());
}

void PolyCurveFixture::drawCurve(const std::function<void(PolyCurveFixture&)>& gestures,
                                 const std::vector<Point>& expected) {
    {
        ASSERT_EQ(box->selectedTool(), polyCurveTool.get());
        // A copy of the list as it stands before the gestures, to compare with the list read from
        // the layer afterwards.
        ZNRGraphicList before = page(0)->selectedLayer()->graphics();

        gestures(*this);
        harness.runUntilIdle();

        const ZNRGraphicList& after = page(0)->selectedLayer()->graphics();
        // Exactly one graphic more, and it is the last in the list; the assertion also guards the
        // call to back() below.
        ASSERT_EQ(after.size(), before.size() + 1);
        ZNRGraphic* curve = after.back().get();
        expectNodes(nodes(curve), expected);
        EXPECT_EQ(undo()->undoActionName(), "create " + curve->localizedNameForUndo()) << "the whole curve, one step";
        EXPECT_FALSE(polyCurveTool->isHandlingEventLoop());
    }
}

// The middle of three nodes is dragged from {200, 100} to {150, 170}. Option puts the new node at
// index 1, with Shift at index 2, and the old node keeps its place; without modifiers the node
// itself moves and the count stays at three.
TEST_F(PolyCurveFixture, OptionOnANodeInsertsANewNodeBeforeItOrWithShiftAfterIt) {
    struct Case {
        unsigned flags;
        std::vector<Point> nodes;
    };
    const Case cases[] = {
        {AlternateKeyMask, {{100, 100}, {150, 170}, {200, 100}, {300, 100}}},
        {AlternateKeyMask | ShiftKeyMask, {{100, 100}, {200, 100}, {150, 170}, {300, 100}}},
        {0, {{100, 100}, {150, 170}, {300, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ZNRPolyCurve* curve = curveWithNodes({{100, 100}, {200, 100}, {300, 100}});
        // Taken while index 1 still means the middle node; an insertion before it moves that node
        // to index 2.
        Ref<ZNRControlPoint> second = curve->controlPointForNode(curve->nodeAtIndex(1));

        // The rest of the gesture is posted ahead of the call, because the tool follows the mouse
        // inside moveControlPointInPageView and the nodes are checked as soon as it returns. Only
        // the press is passed in directly.
        postDragAfterPress({200, 100}, {150, 170}, c.flags);
        EXPECT_TRUE(polyCurveTool->moveControlPointInPageView(mouse(EventType::LeftMouseDown, {200, 100}, c.flags).get(),
                                                              second.get(), view(0)));

        expectNodes(nodes(curve), c.nodes);
    }
}

TEST_F(PolyCurveFixture, TabStepsThroughTheControlPointsAndEscapeLeavesTheSelectedNode) {
    ZNRPolyCurve* curve = curveWithNodes({{100, 100}, {200, 100}, {300, 100}});
    // Tab needs a selected node to step from; the last part of the test shows what it does without
    // one.
    curve->setSelectedControlPoint(curve->controlPointForNode(curve->nodeAtIndex(0)).get());

    beginStep();
    EXPECT_TRUE(box->doCommandBySelectorInPageView(SEL("insertTab:"), view(0)));
    EXPECT_EQ(endStep(), "select next " + curve->selectedNode()->localizedNameForUndo());
    EXPECT_NE(curve->selectedNode(), curve->nodeAtIndex(0));

    // Saved before the command, since afterwards there is no selected node to ask for its name.
    std::string node = curve->selectedNode()->localizedNameForUndo();
    beginStep();
    EXPECT_TRUE(box->doCommandBySelectorInPageView(SEL("cancelOperation:"), view(0)));
    EXPECT_EQ(curve->selectedNode(), nullptr);
    EXPECT_EQ(endStep(), "deselect " + node);
    EXPECT_EQ(view(0)->selectedGraphic(), curve) << "the curve stays selected";

    // Without a selected node Tab goes to the next graphic.
    Ref<ZNRGraphic> other = add(0, {{400, 400}, {20, 20}});
    view(0)->setSelectedGraphic(curve);
    box->doCommandBySelectorInPageView(SEL("insertTab:"), view(0));
    EXPECT_EQ(view(0)->selectedGraphic(), other.get());
}

TEST_F(PolyCurveFixture, APolygonFindsTheGraphicsItTouchesInTheGroupBeingEditedOrOnThePage) {
    Ref<ZNRGraphic> left = add(0, {{100, 100}, {40, 40}});
    Ref<ZNRGraphic> right = add(0, {{300, 100}, {40, 40}});
    // A square from 90 to 160 each way encloses the left graphic, which spans 100 to 140, and
    // stays well short of the right one at x 300.
    const std::vector<Point> aroundLeft = {{90, 90}, {160, 90}, {160, 160}, {90, 160}};

    Ref<Array> hit = ZNRPageViewGraphicsHitByPolygon(view(0), aroundLeft);
    ASSERT_EQ(hit->count(), 1u);
    EXPECT_EQ(hit->objectAtIndex(0), left.get());

    Ref<ZNRGraphic> group = page(0)->groupGraphics({left, right});
    view(0)->setKeyGraphic(group.get());
    // The slanted side runs along y = x - 200, through the right graphic's corner {300, 100}, and
    // leaves its corner {300, 140} outside. Touching is therefore enough for a hit, and the result
    // is the member, not the group.
    hit = ZNRPageGraphicsHitByPolygon(page(0), {{250, 50}, {400, 50}, {400, 200}});
    ASSERT_EQ(hit->count(), 1u);
    EXPECT_EQ(hit->objectAtIndex(0), right.get()) << "a member of the group being edited";
}

} // namespace
