// The metrics pane: where it is offered, what it shows for shapes and
// lines, its edits and their undo names, and the stacking buttons.
#include "PluginPanes.h"

#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

using namespace ns;

// Drives the metrics pane the way a user would and checks both sides of each edit. The tests put
// graphics on the page, attach the pane by name, read or change its outlets, then compare the
// graphic's geometry with the undo name that the edit helper answers. std::nullopt is the expected
// answer where an edit must leave no undo step. The pane follows the page's selection, so the
// selection is set first and the pane attached afterwards. The fixture adds nothing to PluginPanes
// but a suite name of its own.
struct MetricsPane : PluginPanes {};

// A layer that a page always keeps, as its margin and grid layers are, but
// that holds the user's graphics.
class PermanentTestLayer : public ZNRLayer {
    NS_OBJECT(PermanentTestLayer, ZNRLayer)
    static void describeClass(ns::ClassBuilder<PermanentTestLayer>&) {}
    // The one difference from a plain ZNRLayer, so that the last test can put its result down to
    // this answer alone.
    bool isPermanentLayer() const override { return true; }

protected:
    // Protected, so no instance can be declared directly; the test gets its layer from make and
    // holds it in a Ref.
    PermanentTestLayer() = default;
};
NS_DEFINE_CLASS_UNLISTED(PermanentTestLayer)

namespace {

// The name the pane is looked up by. It is not the title the pane gives itself, which the first
// test expects to be "Metrics Inspector".
const char* const metricsName = "Location and Size Inspector";

// Works on the list from offered(), so a test can check that the pane is absent without trying to
// attach it.
bool offersMetrics(const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), metricsName) != names.end();
}

} // namespace

TEST_F(MetricsPane, IsOfferedForOneGraphicThatIsNoGrid) {
    Ref<ZNRRectangle> first = place<ZNRRectangle>(Rect{{10, 10}, {40, 30}});
    QVInspector* pane = attach(metricsName);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->inspectorDisplayName(), "Metrics Inspector");
    EXPECT_EQ(pane->object(), first.get());
    EXPECT_TRUE(pane->inspectorsClassesSuperceeded().empty()) << "no class of the superseded name exists";

    // place() selects what it adds unless told otherwise, so this rectangle joins the first in the
    // selection.
    place<ZNRRectangle>(Rect{{60, 60}, {10, 10}});
    EXPECT_FALSE(offersMetrics(offered())) << "two graphics selected";

    // Without this the grid would be a third selected graphic and the count alone would hide the
    // pane. The assertion on one selected graphic makes sure that the grid's kind is what is
    // tested.
    page()->deselectAllGraphics();
    Ref<ZNRGridRegionGraphic> grid = ZNRGridRegionGraphic::graphicWithRegion({100, 100}, {10, 20}, 3, 2);
    addToPage(grid.get(), true);
    ASSERT_EQ(page()->numberOfSelectedGraphics(), 1u);
    EXPECT_FALSE(offersMetrics(offered())) << "a grid";
}

TEST_F(MetricsPane, ShowsAndEditsPositionSizeAndRotationAsOneNamedStepEach) {
    Ref<ZNRRectangle> shape = place<ZNRRectangle>(Rect{{10, 20}, {40, 30}});
    QVInspector* pane = attach(metricsName);
    ASSERT_NE(pane, nullptr);
    // Y counts down from the page's top edge to the shape's, as the ruler does.
    const float top = page()->size().height;
    EXPECT_EQ(text(pane, "originXField"), measure(10));
    // The shape spans y 20 to 50 from the page's bottom, so its top edge lies top - 50 below the
    // page's top edge.
    EXPECT_EQ(text(pane, "originYField"), measure(top - 50));
    EXPECT_EQ(text(pane, "widthPrompt"), "Width:");
    EXPECT_EQ(text(pane, "widthField"), measure(40));
    EXPECT_EQ(text(pane, "heightField"), measure(30));

    // The cases run in order on one shape, so each expected rectangle carries the edits before it;
    // reordering them breaks the numbers. Typing Y as 36 puts the top edge at top - 36 and the
    // origin at top - 36 - 30 = top - 66. The height of 45 then lowers the origin to top - 81 and
    // leaves the top edge alone.
    struct Case {
        const char* field;
        float typed;
        const char* undo;
        Rect expected;
    } cases[] = {
        {"originXField", 72, "set %@ x position", {{72, 20}, {40, 30}}},
        {"originYField", 36, "set %@ y position", {{72, top - 36 - 30}, {40, 30}}},
        {"widthField", 90, "set %@ width", {{72, top - 66}, {90, 30}}},
        {"heightField", 45, "set %@ height", {{72, top - 36 - 45}, {90, 45}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(type(pane, c.field, measure(c.typed)), named(c.undo, shape.get())) << c.field;
        EXPECT_EQ(shape->bounds(), c.expected) << c.field;
        EXPECT_EQ(type(pane, c.field, measure(c.typed)), std::nullopt) << c.field << ": the stored value again";
    }
    // Text that is no finite number reverts the field and changes nothing.
    for (const char* bad : {"nan", "inf", "-inf"}) {
        // Common number parsers accept these words as floats, so a check of the syntax alone would
        // let them through to the bounds.
        EXPECT_EQ(type(pane, "originXField", bad), std::nullopt) << bad;
        EXPECT_EQ(text(pane, "originXField"), measure(72)) << bad;
    }
    EXPECT_EQ(shape->bounds(), (Rect{{72, top - 81}, {90, 45}}));
    EXPECT_EQ(text(pane, "originYField"), measure(36)) << "a new height keeps the top edge where Y put it";

    EXPECT_TRUE(enabled(pane, "rotationSlider"));
    EXPECT_EQ(slide(pane, "rotationSlider", 45), named("set %@ rotation", shape.get()));
    EXPECT_FLOAT_EQ(shape->rotation(), 45);
}

TEST_F(MetricsPane, ALineShowsAndTakesItsLength) {
    Ref<ZNRLine> line = ZNRLine::lineFrom({10, 10}, {40, 50});
    addToPage(line.get(), true);
    QVInspector* pane = attach(metricsName);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(text(pane, "widthPrompt"), "Length:");
    EXPECT_EQ(text(pane, "heightPrompt"), "");
    // The nodes lie 30 apart in x and 40 in y, which gives a length of 50.
    EXPECT_EQ(text(pane, "widthField"), measure(50));
    EXPECT_EQ(text(pane, "heightField"), "");
    EXPECT_TRUE(enabled(pane, "widthField"));
    EXPECT_FALSE(enabled(pane, "heightField"));
    EXPECT_FALSE(enabled(pane, "rotationSlider")) << "lines are not turned";
    // Being disabled is not enough: the slider must also stand at 0, so that it shows no angle for
    // a graphic it cannot turn.
    EXPECT_EQ(outlet<Control>(pane, "rotationSlider")->doubleValue(), 0);

    EXPECT_EQ(type(pane, "widthField", points(100)), named("set %@ length", line.get()));
    // Scaling the line goes through float arithmetic, hence the tolerance. With its direction
    // kept, the second node would land near (70, 90), 60 and 80 away from the first.
    EXPECT_NEAR(line->lineLength(), 100, 1e-4);
    EXPECT_EQ(text(pane, "widthField"), measure(100)) << "the pane shows the new length";
    EXPECT_EQ(line->nodeAtIndex(0)->location(), (Point{10, 10})) << "the line grows from its first node";
    EXPECT_EQ(type(pane, "widthField", "nan"), std::nullopt);
}

TEST_F(MetricsPane, StackingButtonsFollowThePlaceInTheLayerAndMoveTheGraphic) {
    // Placing order is stacking order, so these three get the indexes 0, 1 and 2. They are placed
    // unselected because each case below picks its own selection.
    Ref<ZNRRectangle> bottom = place<ZNRRectangle>(Rect{{0, 0}, {10, 10}}, false);
    Ref<ZNRRectangle> middle = place<ZNRRectangle>(Rect{{5, 5}, {10, 10}}, false);
    Ref<ZNRRectangle> top = place<ZNRRectangle>(Rect{{8, 8}, {10, 10}}, false);
    const char* buttons[] = {"sendToBackButton", "sendBackwardButton", "bringForwardButton", "bringToFrontButton"};
    // Answers the four states in the order of the names above, from back to front, so that a case
    // can be written as four flags.
    auto states = [&](QVInspector* pane) {
        std::vector<bool> on;
        for (const char* button : buttons) on.push_back(enabled(pane, button));
        return on;
    };
    // The two backward buttons need a graphic below the selected one and the two forward buttons
    // need one above it, which is why only the middle rectangle has all four on.
    struct Case {
        ZNRGraphic* selected;
        std::vector<bool> enabled;
    } cases[] = {{bottom.get(), {false, false, true, true}},
                 {middle.get(), {true, true, true, true}},
                 {top.get(), {true, true, false, false}}};
    for (const Case& c : cases) {
        page()->deselectAllGraphics();
        page()->addGraphicToSelection(c.selected);
        QVInspector* pane = attach(metricsName);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(states(pane), c.enabled) << c.selected->description();
    }

    page()->deselectAllGraphics();
    page()->addGraphicToSelection(bottom.get());
    QVInspector* pane = attach(metricsName);
    ZNRLayer* layer = bottom->layer();
    // The moves build on each other. From index 0 the rectangle goes to the end of the list, which
    // is the front, then to 1, to 0 and to 1 again.
    EXPECT_EQ(click(pane, "bringToFrontButton"), named("bring %@ to front", bottom.get()));
    EXPECT_EQ(layer->graphics().back().get(), bottom.get());
    EXPECT_EQ(click(pane, "sendBackwardButton"), named("send %@ backwards", bottom.get()));
    EXPECT_EQ(layer->indexOfGraphic(bottom.get()), 1u);
    EXPECT_EQ(click(pane, "sendToBackButton"), named("send %@ to back", bottom.get()));
    EXPECT_EQ(layer->indexOfGraphic(bottom.get()), 0u);
    EXPECT_EQ(click(pane, "bringForwardButton"), named("bring %@ forwards", bottom.get()));
    EXPECT_EQ(layer->indexOfGraphic(bottom.get()), 1u);
}

TEST_F(MetricsPane, OnAPermanentLayerEveryStackingButtonIsOff) {
    Ref<ZNRLayer> permanent = make<PermanentTestLayer>();
    page()->insertLayer(permanent.get(), page()->layers().size());
    // place() adds to the selected layer, so this has to come before the rectangles; the assertion
    // on first->layer() confirms that they landed here.
    page()->setSelectedLayer(permanent.get());
    ASSERT_EQ(page()->selectedLayer(), permanent.get());
    Ref<ZNRRectangle> first = place<ZNRRectangle>(Rect{{0, 0}, {10, 10}}, false);
    // This one is selected and has another below it. On an ordinary layer its two backward buttons
    // would be on, so finding them off shows the effect of the layer.
    place<ZNRRectangle>(Rect{{20, 0}, {10, 10}});
    ASSERT_EQ(first->layer(), permanent.get());
    QVInspector* pane = attach(metricsName);
    ASSERT_NE(pane, nullptr);
    for (const char* button : {"sendToBackButton", "sendBackwardButton", "bringForwardButton", "bringToFrontButton"})
        EXPECT_FALSE(enabled(pane, button)) << button;
}
