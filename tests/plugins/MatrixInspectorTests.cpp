// The matrix pane: the key graphic stands in for an empty selection; counts
// and spacings are held within the engine's limits; a single row or column
// has no spacing to edit.
#include "PluginPanes.h"

#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"

#include "appkit/BezierPath.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/Matrix.h"

#include <algorithm>

using namespace ns;

// Puts a 20 by 10 rectangle on the page, makes a matrix from it and selects the matrix, so the
// pane has one to edit as soon as it is attached.
struct MatrixPane : PluginPanes {
    Ref<ZNRMatrix> matrix;
    MatrixPane() {
        Ref<ZNRRectangle> cell = make<ZNRRectangle>();
        cell->setBounds(Rect{{0, 0}, {20, 10}});
        page()->addGraphic(cell.get());
        matrix = ZNRMatrix::matrixWithGraphic(cell.get());
        page()->addGraphic(matrix.get());
        page()->addGraphicToSelection(matrix.get());
    }
    // The limit belongs to the class, so it is asked of the metaclass; the expected values then
    // follow the engine instead of repeating a number.
    unsigned maxCount() const { return metaclassCast<ZNRMatrix>(ZNRMatrix::classObject())->maxCount(); }
};

TEST_F(MatrixPane, WithNothingSelectedEditsTheKeyMatrix) {
    // With neither a selection nor a key graphic the pane is not offered; setting the key graphic
    // below is the one thing that changes this.
    page()->deselectAllGraphics();
    std::vector<std::string> none = offered();
    EXPECT_EQ(std::count(none.begin(), none.end(), "Matrix Inspector"), 0);
    page()->setKeyGraphic(matrix.get());
    QVInspector* pane = attach("Matrix Inspector");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(type(pane, "numberOfColumnsField", "3"), named("set %@ column count", matrix.get()));
    EXPECT_EQ(matrix->numberOfColumns(), 3u);
}

TEST_F(MatrixPane, CountsAreHeldAtTheLimitAndTheCurrentCountIsNoStep) {
    QVInspector* pane = attach("Matrix Inspector");
    ASSERT_NE(pane, nullptr);
    // The cases run in order on one matrix, each starting from the count left by the one before.
    // That is why the second "4" is no step.
    struct Case {
        const char* typed;
        unsigned expected;
        bool step;
    } cases[] = {
        {"4", 4, true},
        {"4", 4, false},
        {"100000", maxCount(), true},
        {"-1", maxCount(), false},
        {"1", 1, true},
        // The engine keeps at least one row: no step, and the field shows the count again.
        {"0", 1, false},
        {"-1", maxCount(), true},
    };
    for (const Case& c : cases) {
        // A negative count ends at the maximum, not at 1: from 4, "100000" goes to maxCount() and
        // "-1" then changes nothing, while from 1 the last "-1" is a real step.
        std::optional<std::string> undo = type(pane, "numberOfRowsField", c.typed);
        EXPECT_EQ(undo.has_value(), c.step) << c.typed;
        if (c.step) {
            EXPECT_EQ(undo, named("set %@ row count", matrix.get())) << c.typed;
        }
        EXPECT_EQ(matrix->numberOfRows(), c.expected) << c.typed;
        // The field must show the count actually kept, not the text typed.
        EXPECT_EQ(text(pane, "numberOfRowsField"), std::to_string(c.expected)) << c.typed;
    }
}

TEST_F(MatrixPane, ASingleRowHasNoRowSpacingAndSpacingsAreHeldAtTheLimit) {
    // Three columns and one row, set before the pane reads the matrix, give one spacing that can
    // be edited and one that cannot.
    matrix->setNumberOfColumns(3);
    QVInspector* pane = attach("Matrix Inspector");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(text(pane, "rowSpacingField"), "n/a");
    EXPECT_FALSE(enabled(pane, "rowSpacingField"));
    EXPECT_TRUE(enabled(pane, "columnSpacingField"));

    const float maxSpacing = metaclassCast<ZNRMatrix>(ZNRMatrix::classObject())->maxSpacing();
    EXPECT_EQ(type(pane, "columnSpacingField", points(12)), named("set %@ column spacing", matrix.get()));
    EXPECT_EQ(matrix->spacing().width, 12);
    // Three times the limit is stored as the limit, still as a named step, since 12 was in force
    // before.
    EXPECT_EQ(type(pane, "columnSpacingField", points(maxSpacing * 3)), named("set %@ column spacing", matrix.get()));
    EXPECT_EQ(matrix->spacing().width, maxSpacing);
    EXPECT_EQ(type(pane, "columnSpacingField", points(maxSpacing)), std::nullopt);
    // These parse as floating-point values but are no usable spacing; they must leave the width
    // and the undo stack alone.
    for (const char* bad : {"nan", "inf"}) EXPECT_EQ(type(pane, "columnSpacingField", bad), std::nullopt) << bad;
    EXPECT_EQ(matrix->spacing().width, maxSpacing);
}

TEST_F(MatrixPane, WindingAndPreviewAreNamedSteps) {
    QVInspector* pane = attach("Matrix Inspector");
    ASSERT_NE(pane, nullptr);
    // The radio cells carry the winding rule as their tag, so the tag can be compared with the
    // matrix directly.
    EXPECT_EQ(outlet<Matrix>(pane, "windingMatrix")->selectedCell()->tag(), matrix->winding());
    EXPECT_EQ(choose(pane, "windingMatrix", EvenOddWindingRule), named("set %@ winding rule", matrix.get()));
    EXPECT_EQ(matrix->winding(), EvenOddWindingRule);
    // The starting state is read, not assumed, because the step's name depends on the direction of
    // the flip.
    const bool before = matrix->drawsPreview();
    EXPECT_EQ(click(pane, "previewSwitch"),
              named(before ? "clear %@ previews cells" : "set %@ previews cells", matrix.get()));
    EXPECT_NE(matrix->drawsPreview(), before);
}
