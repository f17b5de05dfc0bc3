// The built-in colour handler on the real display: a colour dragged out of
// a colour well with the pointer (XTest) lights up the shape it hovers, the
// drop fills the shape and names the undo step. With
// QUIVERA_HANDLERS_SHOT set, the hovering drag is saved there.
#include "QuiveraUI/display/ColourDragOnDisplay.h"

#include "foundation/runloop/UndoManager.h"

using namespace ns;

using ColourHandlerOnDisplay = ColourDragOnDisplay;

TEST_F(ColourHandlerOnDisplay, AColourFromAWellLightsTheShapeItHoversAndFillsItInOneNamedStep) {
    showShapeAndWell();
    ASSERT_NE(view, nullptr);
    startDragOntoShape("QUIVERA_HANDLERS_SHOT");
    auto filledRed = [&] {
        for (const auto& style : shape->styles())
            if (auto* fill = dynamicCast<ZNRGraphicFillStyle>(style.get()))
                if (fill->color()->isEqual(Color::redColor().get())) return true;
        return false;
    };
    bool filled = pumpUntil([&] { return released && filledRed(); }, 15);
    hand.join();
    pumpFor(0.2);
    EXPECT_TRUE(lit) << "the shape under the colour was not lit";
    EXPECT_TRUE(filled) << "the drop did not fill the shape";
    EXPECT_FALSE(shape->isHighlighted());
    EXPECT_EQ(document->undoManager()->undoActionName(), "drop style color on " + shape->localizedNameForUndo());
    document->undoManager()->undo();
    EXPECT_FALSE(filledRed());
}
