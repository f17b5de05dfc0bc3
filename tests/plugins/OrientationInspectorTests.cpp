// The shape orientation pane: offered for one orientated shape that can take
// more than one direction; its eight outer cells carry the directions' codes
// and pictures, dim what the shape does not allow and select its direction;
// choosing a cell turns the shape as one named step. A matrix that lacks a
// direction's cell makes the revert raise, which the panel logs and survives.
#include "PluginPanes.h"

#include "QuiveraEngine/graphics/ZNROrientatedShape.h"

#include "appkit/Cell.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/Log.h"

#include <algorithm>

using namespace ns;

struct OrientationPane : PluginPanes {
    Ref<ZNROrientatedShape> arrow = place<ZNROrientatedShape>(Rect{{40, 50}, {120, 60}});
    bool offeredHere() {
        std::vector<std::string> names = offered();
        return std::count(names.begin(), names.end(), "Shape Orientation Inspector") == 1;
    }
    Matrix* matrix(QVInspector* pane) const { return outlet<Matrix>(pane, "orientationMatrix"); }
};

TEST_F(OrientationPane, OfferedForOneShapeWithAChoiceOfDirections) {
    EXPECT_TRUE(offeredHere());
    arrow->setAllowedOrientations(1u << ZNRShapeOrientationLeft);
    EXPECT_FALSE(offeredHere()) << "one direction allowed";
    arrow->setAllowedOrientations(ZNRShapeOrientationAllMask);
    place<ZNROrientatedShape>(Rect{{200, 50}, {40, 40}});
    EXPECT_FALSE(offeredHere()) << "two shapes";
}

TEST_F(OrientationPane, CellsCarryTheCodesAndDimWhatTheShapeCannotTake) {
    arrow->setAllowedOrientations(ZNRShapeOrientationSidesMask);
    arrow->setOrientation(ZNRShapeOrientationLeft);
    QVInspector* pane = attach("Shape Orientation Inspector");
    ASSERT_NE(pane, nullptr);
    Matrix* m = matrix(pane);
    ASSERT_TRUE(m && m->numberOfRows() == 3 && m->numberOfColumns() == 3);
    struct Place {
        long row, column;
        int code;
    } places[] = {{1, 2, 0}, {2, 1, 1}, {1, 0, 2}, {0, 1, 3}, {2, 2, 4}, {2, 0, 5}, {0, 0, 6}, {0, 2, 7}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.code);
        Cell* cell = m->cellAtRow(p.row, p.column);
        EXPECT_EQ(cell->tag(), p.code);
        ASSERT_TRUE(cell->image());
        EXPECT_GT(cell->image()->size().width, 0) << "the direction's picture is found in the bundle";
        EXPECT_EQ(cell->isEnabled(), p.code < 4) << "only the sides are allowed";
    }
    EXPECT_EQ(m->selectedCell(), m->cellAtRow(1, 0));
    EXPECT_EQ(m->toolTipForCell(m->cellAtRow(0, 2)), "Top Right");
}

TEST_F(OrientationPane, ChoosingADirectionTurnsTheShapeAsANamedStep) {
    QVInspector* pane = attach("Shape Orientation Inspector");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(matrix(pane)->selectedCell(), matrix(pane)->cellAtRow(1, 2)) << "a new arrow points right";
    EXPECT_EQ(choose(pane, "orientationMatrix", ZNRShapeOrientationTopRight), "set Orientated Shape orientation");
    EXPECT_EQ(arrow->orientation(), ZNRShapeOrientationTopRight);
    EXPECT_EQ(matrix(pane)->selectedCell()->tag(), ZNRShapeOrientationTopRight);
    document->undoManager()->undo();
    EXPECT_EQ(arrow->orientation(), ZNRShapeOrientationRight);
    // The direction it already points names no step.
    EXPECT_EQ(choose(pane, "orientationMatrix", ZNRShapeOrientationRight), std::nullopt);
}

TEST_F(OrientationPane, AMissingCellIsLoggedAndThePanelKeepsWorking) {
    QVInspector* pane = attach("Shape Orientation Inspector");
    ASSERT_NE(pane, nullptr);
    Cell* top = matrix(pane)->cellWithTag(ZNRShapeOrientationTop);
    ASSERT_NE(top, nullptr);
    top->setTag(-1);
    {
        LogCapture log;
        EXPECT_EQ(choose(pane, "orientationMatrix", ZNRShapeOrientationBottom), "set Orientated Shape orientation");
        EXPECT_TRUE(log.contains("No cell for orientation 3 in inspector"));
    }
    EXPECT_EQ(arrow->orientation(), ZNRShapeOrientationBottom);
    // The cells before the missing one were brought up to date.
    EXPECT_EQ(matrix(pane)->selectedCell()->tag(), ZNRShapeOrientationBottom);
    top->setTag(ZNRShapeOrientationTop);
    EXPECT_EQ(choose(pane, "orientationMatrix", ZNRShapeOrientationLeft), "set Orientated Shape orientation");
    EXPECT_EQ(arrow->orientation(), ZNRShapeOrientationLeft);
}
