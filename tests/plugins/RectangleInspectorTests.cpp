// The rectangle's attribute pane: its radius controls, the maximum switch,
// the corner and text-bounds choices and when they are available.
#include "PluginPanes.h"

#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"

#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/Matrix.h"
#include "appkit/Slider.h"

#include <algorithm>

using namespace ns;

// Checks the rectangle pane against the engine's own rectangle. The tests change one side and read
// the other: they type, slide and choose in the pane and look at the rectangle, or set the
// rectangle and look at the pane's outlets. The radius is limited by half the shorter side, and
// most numbers here follow from that. Attaching is what makes the pane read a rectangle that was
// changed directly, so show() is called again after such a change.
struct AttributePane : PluginPanes {
    // Makes the rectangle the whole selection first, because the pane is not offered for two
    // graphics.
    QVInspector* show(ZNRRectangle* rectangle) {
        page()->deselectAllGraphics();
        page()->addGraphicToSelection(rectangle);
        return attach("Attribute Inspector");
    }
};

TEST_F(AttributePane, IsOfferedForOneRectangleOnly) {
    Ref<ZNRRectangle> rectangle = place<ZNRRectangle>(Rect{{0, 0}, {40, 30}});
    QVInspector* pane = attach("Attribute Inspector");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->displayOrder(), 31);
    EXPECT_EQ(pane->object(), rectangle.get());
    // Its cells' tool tips are the engine's words for the choices.
    auto* corners = outlet<Matrix>(pane, "cornerTypeMatrix");
    ASSERT_NE(corners, nullptr);
    // The cell's tag serves as the index of the description, so the tags in the pane have to
    // follow the engine's numbering of corner types.
    EXPECT_EQ(corners->toolTipForCell(corners->cellWithTag(1)),
              metaclassCast<ZNRRectangle>(ZNRRectangle::classObject())->cornerTypeDescriptions()[1]);

    place<ZNRRectangle>(Rect{{50, 0}, {10, 10}});
    std::vector<std::string> two = offered();
    EXPECT_EQ(std::count(two.begin(), two.end(), "Attribute Inspector"), 0) << "two rectangles";
    // Leaves the oval as the only selected graphic, so the pane is missing because of its kind and
    // not because of the count.
    page()->deselectAllGraphics();
    place<ZNROval>(Rect{{0, 50}, {10, 10}});
    std::vector<std::string> oval = offered();
    EXPECT_EQ(std::count(oval.begin(), oval.end(), "Attribute Inspector"), 0) << "an oval";
}

TEST_F(AttributePane, ShowsTheRadiusBetweenItsLimitsAndOffersTheChoicesOnlyWithCorners) {
    Ref<ZNRRectangle> square = place<ZNRRectangle>(Rect{{0, 0}, {40, 30}});
    QVInspector* pane = show(square.get());
    ASSERT_NE(pane, nullptr);
    auto* slider = outlet<Slider>(pane, "radiusSlider");
    ASSERT_NE(slider, nullptr);
    // Half the shorter side of 40 by 30: 30 / 2 = 15.
    EXPECT_EQ(slider->maxValue(), 15);
    EXPECT_EQ(text(pane, "radiusMinField"), measure(0));
    EXPECT_EQ(text(pane, "radiusMaxField"), measure(15));
    EXPECT_EQ(text(pane, "radiusCurField"), measure(0));
    for (const char* matrix : {"cornerTypeMatrix", "textBoundsMatrix"}) {
        // Besides being disabled, the matrices must have no selected cell, so that they show no
        // choice that has no effect.
        EXPECT_FALSE(enabled(pane, matrix)) << matrix << ": a radius of 0 has no corners to shape";
        EXPECT_EQ(outlet<Matrix>(pane, matrix)->selectedCell(), nullptr) << matrix;
    }

    // These setters go past the pane, which is why it is shown again before its outlets are read.
    square->setCornerRadius(6);
    square->setCornerType(ZNRRectangleCornerInset);
    square->setShouldShapeText(true);
    pane = show(square.get());
    EXPECT_TRUE(enabled(pane, "cornerTypeMatrix"));
    EXPECT_EQ(outlet<Matrix>(pane, "cornerTypeMatrix")->selectedCell()->tag(), ZNRRectangleCornerInset);
    EXPECT_FALSE(enabled(pane, "textBoundsMatrix")) << "shaped text ignores the text bounds";
    EXPECT_EQ(outlet<Matrix>(pane, "textBoundsMatrix")->selectedCell(), nullptr);
}

TEST_F(AttributePane, EditsTheRadiusAndChoicesAsOneNamedStepEach) {
    Ref<ZNRRectangle> r = place<ZNRRectangle>(Rect{{0, 0}, {40, 30}});
    QVInspector* pane = show(r.get());
    ASSERT_NE(pane, nullptr);

    EXPECT_EQ(type(pane, "radiusCurField", points(10)), named("set %@ corner radius", r.get()));
    EXPECT_EQ(r->cornerRadius(), 10);
    EXPECT_EQ(outlet<Slider>(pane, "radiusSlider")->floatValue(), 10) << "the slider follows the field";
    EXPECT_EQ(type(pane, "radiusCurField", points(10)), std::nullopt) << "the current radius";
    // Neither word may reach the rectangle: the field makes no undo step and the radius stays at
    // 10.
    for (const char* bad : {"nan", "inf"}) EXPECT_EQ(type(pane, "radiusCurField", bad), std::nullopt) << bad;
    EXPECT_EQ(r->cornerRadius(), 10);

    // The other direction of the link tested above: here the field has to follow the slider.
    EXPECT_EQ(slide(pane, "radiusSlider", 4), named("set %@ corner radius", r.get()));
    EXPECT_EQ(r->cornerRadius(), 4);
    EXPECT_EQ(text(pane, "radiusCurField"), measure(4));

    EXPECT_EQ(choose(pane, "cornerTypeMatrix", ZNRRectangleCornerBevelled), named("set %@ corner type", r.get()));
    EXPECT_EQ(r->cornerType(), ZNRRectangleCornerBevelled);
    EXPECT_EQ(choose(pane, "textBoundsMatrix", ZNRRectangleTextBoundsWithinEdges),
              named("set %@ text bounds mode", r.get()));
    EXPECT_EQ(r->textBoundsMode(), ZNRRectangleTextBoundsWithinEdges);
}

TEST_F(AttributePane, TheMaximumSwitchFollowsTheSizeAndLeavesTheMaximumFixedWhenOff) {
    Ref<ZNRRectangle> r = place<ZNRRectangle>(Rect{{0, 0}, {40, 30}});
    QVInspector* pane = show(r.get());
    ASSERT_NE(pane, nullptr);
    // Turning the switch on has an undo name of its own. The radius controls go off with it, as
    // the size now decides the radius.
    EXPECT_EQ(click(pane, "radiusMaxSwitch"), named("set %@ maximum corner radius", r.get()));
    EXPECT_TRUE(r->hasMaxCornerRadius());
    EXPECT_FALSE(enabled(pane, "radiusSlider"));
    EXPECT_FALSE(enabled(pane, "radiusCurField"));
    EXPECT_EQ(text(pane, "radiusCurField"), "");

    // The shorter side becomes 50, so the maximum grows from 15 to 25 without any edit in the
    // pane.
    step([&] { r->setBoundsSize({60, 50}); });
    EXPECT_EQ(r->usableCornerRadius(), 25) << "the radius follows the size";
    // Switching off stores the present maximum as an ordinary radius, which is why the undo step
    // carries the name of a radius edit.
    EXPECT_EQ(click(pane, "radiusMaxSwitch"), named("set %@ corner radius", r.get()));
    EXPECT_FALSE(r->hasMaxCornerRadius());
    EXPECT_EQ(r->cornerRadius(), 25) << "the maximum it had, now fixed";
    // The shorter side of 100 would allow 50; a radius staying at 25 shows that it no longer
    // follows the size.
    step([&] { r->setBoundsSize({100, 100}); });
    EXPECT_EQ(r->usableCornerRadius(), 25);
}
