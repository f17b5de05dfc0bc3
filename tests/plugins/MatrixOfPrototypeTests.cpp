// A matrix just made from a text box (a report group dropped on it) is
// entered with its prototype selected: the matrix pane is offered for it and
// lays out the key matrix, so a page can hold many records.
#include "PluginPanes.h"

#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"

#include <algorithm>

using namespace ns;

namespace {

struct MatrixOfPrototype : PluginPanes {
    bool offersMatrixPane() {
        std::vector<std::string> names = offered();
        return std::count(names.begin(), names.end(), "Matrix Inspector") == 1;
    }
};

TEST_F(MatrixOfPrototype, ThePrototypeSelectedInsideTheKeyMatrixIsLaidOutThroughIt) {
    Ref<ZNRRectangle> label = place<ZNRRectangle>({{36, 700}, {180, 72}}, false);
    Ref<ZNRRectangle> elsewhere = place<ZNRRectangle>({{300, 100}, {40, 40}}, false);
    Ref<ZNRGraphic> made = page()->makeMatrixOfGraphic(label.get());
    auto* matrix = dynamicCast<ZNRMatrix>(made.get());
    ASSERT_TRUE(matrix);
    page()->setKeyGraphic(matrix);
    page()->setSelectedGraphic(label.get());
    ASSERT_TRUE(offersMatrixPane()) << "the prototype inside the key matrix is selected";
    QVInspector* pane = attach("Matrix Inspector");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(type(pane, "numberOfColumnsField", "2"), named("set %@ column count", matrix));
    EXPECT_EQ(type(pane, "numberOfRowsField", "8"), named("set %@ row count", matrix));
    EXPECT_EQ(matrix->numberOfColumns() * matrix->numberOfRows(), 16u);

    page()->setSelectedGraphic(elsewhere.get());
    EXPECT_FALSE(offersMatrixPane()) << "a graphic outside the key matrix is no part of it";
}

} // namespace
