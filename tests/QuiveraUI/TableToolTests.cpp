// Columns of a selected table from the keyboard, the pasteboard and the
// mouse: moved, selected in turn, added, removed, cut, copied and pasted,
// dragged sideways, their cells edited, and Escape stepping back out.
#include "TextToolFixture.h"

#include "QuiveraEngine/graphics/ZNRTable.h"

#include "appkit/Application.h"
#include "appkit/Pasteboard.h"

#include <functional>

using namespace ns;

namespace {

// Drives a five-column table with key and mouse events and with selectors sent to the page view,
// then reads back the column order, the selected column, the beep count and the undo name. The
// fixture starts with the table selected, the view as first responder and the undo history empty,
// so keys reach the view and the first name recorded belongs to the action under test. Mouse tests
// queue the rest of a gesture before handing the press to the tool. Where a column is moved or
// taken out, the test follows the object through a Ref, because its index is what changes.
struct TableTool : TextToolFixture {
    Ref<ZNRTable> table = ZNRTable::tableWithColumns(5);

    TableTool() {
        table->setBounds({{50, 100}, {300, 120}});
        page(0)->addGraphic(table.get());
        view(0)->setSelectedGraphic(table.get());
        window->makeFirstResponder(view(0));
        undo()->removeAllActions();
        harness.runUntilIdle();
    }
    ZNRTableColumn* column(std::size_t index) const { return table->columnAtIndex(index); }
    std::size_t selectedIndex() const { return table->indexOfSelectedColumn(); }
    // Empties the undo history after selecting, so a name read later comes from the command under
    // test and not from this preparation.
    void select(std::size_t index) {
        table->setSelectedColumn(column(index));
        undo()->removeAllActions();
    }
    // Fills the first %@ with the graphic's own undo name. The format must contain %@: without it
    // find gives npos and replace throws.
    std::string named(const char* format, ZNRGraphic* graphic) const {
        std::string name = format;
        return name.replace(name.find("%@"), 2, graphic->localizedNameForUndo());
    }
    // The page point in the middle of a graphic inside the table.
    static Point middleOf(ZNRGraphic* graphic) {
        // The bounds are converted to base first because the graphic sits inside the table. A
        // frame starting at x 50 and 300 wide gives x 200.
        Rect frame = graphic->convertRectToBase(graphic->bounds());
        return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }
};

TEST_F(TableTool, ArrowKeysAndTabMoveAndStepThroughColumnsWithNamedStepsAndBeepAtTheEnds) {
    struct Case {
        const char* what;
        std::function<void(TableTool&)> act;
        std::size_t from, to;
        const char* undoFormat;
        int beeps;
    };
    // Both makers capture by value, so a stored action still has its key or selector name after
    // the maker has returned. The fixture comes in as an argument when the row runs.
    auto key = [](char32_t character, unsigned flags = 0) {
        return [=](TableTool& f) { f.harness.typeKey(f.window.get(), character, flags); };
    };
    auto command = [](const char* name) { return [=](TableTool& f) { f.view(0)->doCommandBySelector(SEL(name)); }; };
    // Index 2 of five has room on both sides: an arrow moves the column by one, to 1 or 3, and the
    // line commands take it to 0 or 4. Rows without an undo name are refusals, which beep once and
    // leave the order alone.
    const Case cases[] = {
        {"left arrow", key(LeftArrowFunctionKey), 2, 1, "move %@ to left", 0},
        {"right arrow", key(RightArrowFunctionKey), 2, 3, "move %@ to right", 0},
        {"to the beginning of the line", command("moveToBeginningOfLine:"), 2, 0, "move %@ to left", 0},
        {"to the end of the line", command("moveToEndOfLine:"), 2, 4, "move %@ to right", 0},
        {"left arrow on the first column", key(LeftArrowFunctionKey), 0, 0, nullptr, 1},
        {"right arrow on the last column", key(RightArrowFunctionKey), 4, 4, nullptr, 1},
        {"to the beginning when first", command("moveToBeginningOfLine:"), 0, 0, nullptr, 1},
        {"up arrow", key(UpArrowFunctionKey), 2, 2, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.from);
        Ref<ZNRTableColumn> moving(column(c.from));
        const Rect frame = table->bounds();
        // The count runs on from row to row, so only the difference belongs to this one.
        int beeps = BeepCount();
        c.act(*this);
        EXPECT_EQ(BeepCount() - beeps, c.beeps);
        EXPECT_EQ(table->indexOfColumn(moving.get()), c.to);
        EXPECT_EQ(table->selectedColumn(), moving.get());
        EXPECT_EQ(table->bounds(), frame) << "the table stays where it was";
        if (c.undoFormat) {
            EXPECT_EQ(undo()->undoActionName(), named(c.undoFormat, moving.get()));
            // Checks that one undo returns the column to its old index, and gives the next row the
            // original order.
            undo()->undo();
            EXPECT_EQ(table->indexOfColumn(moving.get()), c.from);
        }
    }

    // Tab wraps from the last column to the first, Shift-Tab the other way.
    select(4);
    harness.typeKey(window.get(), TabCharacter);
    EXPECT_EQ(selectedIndex(), 0u);
    EXPECT_EQ(undo()->undoActionName(), named("select %@", column(0)));
    harness.typeKey(window.get(), BackTabCharacter, ShiftKeyMask);
    EXPECT_EQ(selectedIndex(), 4u);
}

TEST_F(TableTool, ReturnAddsDeleteRemovesAndCutCopyPasteMoveSingleColumns) {
    // Return adds a column whatever is selected inside the table.
    select(1);
    harness.typeKey(window.get(), CarriageReturnCharacter);
    ASSERT_EQ(table->numberOfColumns(), 6u);
    EXPECT_EQ(undo()->undoActionName(), named("add %@", column(5)));

    // The new column went in at the end and column 1 is still selected, so Backspace takes this
    // one. The Ref keeps it alive after its removal, for the lookup and for the undo name.
    Ref<ZNRTableColumn> second(column(1));
    harness.typeKey(window.get(), BackspaceCharacter);
    EXPECT_EQ(table->numberOfColumns(), 5u);
    EXPECT_EQ(table->indexOfColumn(second.get()), NotFound);
    EXPECT_EQ(undo()->undoActionName(), named("remove %@", second.get()));
    EXPECT_EQ(page(0)->selectedLayer()->numberOfGraphics(), 1u) << "the table itself stays";

    // Copy puts only the column on the pasteboard; paste puts it before the selected one.
    select(3);
    Ref<ZNRTableColumn> copied(column(3));
    view(0)->doCommandBySelector(SEL("copyAction:"));
    select(1);
    // Held to show where the paste lands: the copy takes index 1 and pushes this column to 2.
    Ref<ZNRTableColumn> before(column(1));
    view(0)->doCommandBySelector(SEL("pasteAction:"));
    ASSERT_EQ(table->numberOfColumns(), 6u);
    EXPECT_EQ(table->indexOfColumn(before.get()), 2u);
    EXPECT_EQ(selectedIndex(), 1u) << "the pasted column is selected";
    EXPECT_NE(column(1), copied.get()) << "a copy, not the column itself";
    EXPECT_EQ(page(0)->selectedLayer()->numberOfGraphics(), 1u) << "nothing pasted onto the page";

    // The pasted column is still the selected one, so the cut takes it and the count goes from 6
    // back to 5.
    Ref<ZNRTableColumn> cut(column(1));
    view(0)->doCommandBySelector(SEL("cutAction:"));
    EXPECT_EQ(table->numberOfColumns(), 5u);
    EXPECT_EQ(undo()->undoActionName(), named("cut %@", cut.get()));

    // A table of one column keeps it.
    while (table->numberOfColumns() > 1) table->removeColumn(column(0));
    select(0);
    int beeps = BeepCount();
    harness.typeKey(window.get(), BackspaceCharacter);
    EXPECT_EQ(BeepCount() - beeps, 1);
    EXPECT_EQ(table->numberOfColumns(), 1u);
}

TEST_F(TableTool, EscapeStepsBackOutFromCellToColumnToTable) {
    select(2);
    ZNRGraphic* header = column(2)->header();
    // Set directly, so the test starts at the innermost level. Each Escape then clears one level,
    // and the levels outside it must stay selected.
    column(2)->setSelectedComponent(header);

    harness.typeKey(window.get(), EscapeCharacter);
    EXPECT_FALSE(column(2)->selectedComponent());
    EXPECT_EQ(selectedIndex(), 2u);
    EXPECT_EQ(undo()->undoActionName(), named("deselect %@", header));

    harness.typeKey(window.get(), EscapeCharacter);
    EXPECT_FALSE(table->selectedColumn());
    EXPECT_EQ(undo()->undoActionName(), named("deselect %@", column(2)));
    EXPECT_EQ(view(0)->selectedGraphic(), table.get());

    harness.typeKey(window.get(), EscapeCharacter);
    EXPECT_EQ(view(0)->numberOfSelectedGraphics(), 0u) << "then as for any graphic";
}

TEST_F(TableTool, ClicksSelectAColumnThenItsCellAndADoubleClickEditsTheCellsText) {
    select(0);
    const Point inThird = middleOf(column(2)->header());
    // The release is queued before the press is handed over, so mouse tracking inside the call
    // finds its end.
    harness.postMouse(EventType::LeftMouseUp, window.get(), at(inThird));
    tableTool->mouseDownGraphicInPageView(mouse(EventType::LeftMouseDown, inThird).get(), table.get(), view(0));
    harness.runUntilIdle();
    EXPECT_EQ(selectedIndex(), 2u);
    EXPECT_EQ(undo()->undoActionName(), named("select %@", column(2)));

    harness.postMouse(EventType::LeftMouseUp, window.get(), at(inThird));
    // The point is the same, but column 2 is already selected, so this click goes one level
    // deeper.
    tableTool->mouseDownGraphicInPageView(mouse(EventType::LeftMouseDown, inThird).get(), table.get(), view(0));
    harness.runUntilIdle();
    EXPECT_EQ(column(2)->selectedComponent(), column(2)->header()) << "a second click selects the cell";

    // The final 2 is the click count, given to both release and press to make a double click.
    harness.postMouse(EventType::LeftMouseUp, window.get(), at(inThird), 0, 2);
    tableTool->mouseDownGraphicInPageView(mouse(EventType::LeftMouseDown, inThird, 0, 2).get(), table.get(), view(0));
    harness.runUntilIdle();
    ASSERT_EQ(document->editingGraphic(), column(2)->header());
    // Selects the header's old text so that typing replaces it and the result is exactly "Price".
    fieldEditor()->selectAll(nullptr);
    harness.typeText(window.get(), "Price");
    endEditing();
    EXPECT_EQ(textOf(column(2)->header()), "Price");
    EXPECT_EQ(undo()->undoActionName(), "set " + column(2)->header()->localizedNameForUndo() + " text");
}

TEST_F(TableTool, DraggingAColumnStopsAtTheInteriorsEdgeAndNamesAMoveOnlyWhenItsPlaceChanged) {
    select(1);
    const Point start = middleOf(column(1));
    // A shift of 1000 is far more than the table's width of 300, so the column would leave the
    // table if nothing held it back.
    postDragAfterPress(start, {start.x + 1000, start.y});
    tableTool->mouseDownGraphicInPageView(mouse(EventType::LeftMouseDown, start).get(), table.get(), view(0));
    // Stopped at the right edge it sits among the last columns.
    const std::size_t landed = selectedIndex();
    EXPECT_GE(landed, 3u);
    EXPECT_EQ(undo()->undoActionName(), named("move %@", column(landed)));
    const Rect interior = table->interiorBounds();
    // The extra hundredth allows for float rounding where the column touches the edge.
    EXPECT_LE(column(landed)->bounds().origin.x + column(landed)->bounds().size.width,
              interior.origin.x + interior.size.width + 0.01f);

    undo()->removeAllActions();
    const Point back = middleOf(column(landed));
    // Two points are too few to change places with a neighbour, so the step is named as a
    // selection although the column was selected already.
    postDragAfterPress(back, {back.x + 2, back.y});
    tableTool->mouseDownGraphicInPageView(mouse(EventType::LeftMouseDown, back).get(), table.get(), view(0));
    EXPECT_EQ(selectedIndex(), landed);
    EXPECT_EQ(undo()->undoActionName(), named("select %@", column(landed)));
}

TEST_F(TableTool, ADragWithTheTableCellMakesATableOfDefaultColumnsWhereTheDragWent) {
    // With the prototypes gone and the grid off, the column count can be compared with the tool's
    // default and the edges with the drag's own points.
    document->removeAllPrototypes();
    document->setGridEnabled(false);
    // Nothing stays selected, so the graphic found selected after the drag is the new one.
    view(0)->deselectAllGraphics();
    box->selectGraphicClassNamed("ZNRTable");
    ASSERT_EQ(box->selectedTool(), tableTool.get());

    postDrag({60, 300}, {360, 420}, 0, 4, 1);
    harness.runUntilIdle();

    auto* made = dynamicCast<ZNRTable>(view(0)->selectedGraphic());
    ASSERT_TRUE(made) << "no table was made (" << undo()->undoActionName() << ")";
    EXPECT_NE(made, table.get());
    EXPECT_EQ(made->numberOfColumns(), QVTableTool::defaultColumnCount);
    EXPECT_EQ(undo()->undoActionName(), "create " + made->localizedNameForUndo());
    // The drag runs from x 60 to 360, hence a width of 300. The height is held only to the
    // template's minimum, not to the 120 dragged.
    Rect frame = made->convertRectToBase(made->bounds());
    EXPECT_NEAR(frame.origin.x, 60, 0.5);
    EXPECT_NEAR(frame.size.width, 300, 0.5);
    EXPECT_GE(frame.size.height, made->templateHeight());
}

} // namespace
