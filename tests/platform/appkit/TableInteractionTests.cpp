// Tables under the mouse and keyboard through the harness: editing cells in
// place, header clicks, resizing and moving columns, dragging rows out and
// the drop feedback.
#include "appkit/ButtonCell.h"
#include "appkit/DragSession.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/ScrollView.h"
#include "appkit/TableHeaderView.h"
#include "appkit/TableView.h"
#include "appkit/TextView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/IndexSet.h"
#include "foundation/values/Number.h"
#include "foundation/values/NumberFormatter.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Data source and delegate: names with a check box each, editable names, a
// journal of the header and drop messages.
class EditableNames : public ns::Object {
    NS_OBJECT(EditableNames, ns::Object)
    static void describeClass(ns::ClassBuilder<EditableNames>& b) {
        // These strings are the selectors the table sends, so each must match its spelling
        // exactly, colons included. The helper title() is left out because it is called directly
        // from C++.
        b.method("numberOfRowsInTableView:", &EditableNames::numberOfRows)
            .method("tableView:objectValueForTableColumn:row:", &EditableNames::objectValue)
            .method("tableView:setObjectValue:forTableColumn:row:", &EditableNames::setObjectValue)
            .method("tableView:shouldEditTableColumn:row:", &EditableNames::shouldEdit)
            .method("tableView:mouseDownInHeaderOfTableColumn:", &EditableNames::mouseDownInHeader)
            .method("tableView:didClickTableColumn:", &EditableNames::didClick)
            .method("tableView:didDragTableColumn:", &EditableNames::didDrag)
            .method("tableView:writeRowsWithIndexes:toPasteboard:", &EditableNames::writeRows)
            .method("tableView:validateDrop:proposedRow:proposedDropOperation:", &EditableNames::validateDrop)
            .method("tableView:acceptDrop:row:dropOperation:", &EditableNames::acceptDrop);
    }

public:
    // Row i shows names[i], and committed edits are written back here, so a test reads this vector
    // to see what was saved.
    std::vector<std::string> names{"ant", "bee", "cat", "dog", "eel"};
    // Tests compare the journal as a whole vector, so it has to be cleared between phases or
    // earlier entries would break the comparison.
    std::vector<std::string> journal;
    // -1 matches no row, so every row may be edited until a test sets this.
    int lockedRow = -1;
    bool retargetOntoFirstRow = false;

    int numberOfRows(ns::TableView*) { return int(names.size()); }
    ns::Ref<ns::Object> objectValue(ns::TableView*, ns::TableColumn* column, int row) {
        // The check column has no stored state: it answers false for every row, and setObjectValue
        // drops whatever is set there.
        if (ns::String::with("check")->isEqual(column->identifier())) return ns::Number::withBool(false);
        return ns::String::with(names[row]);
    }
    void setObjectValue(ns::TableView*, ns::Object* value, ns::TableColumn* column, int row) {
        // description() turns whatever object the editor delivers into text, so a value that came
        // through a formatter would be stored as a string too.
        if (ns::String::with("name")->isEqual(column->identifier())) names[row] = value->description();
    }
    bool shouldEdit(ns::TableView*, ns::TableColumn*, int row) { return row != lockedRow; }
    std::string title(ns::TableColumn* column) { return column->identifier()->description(); }
    void mouseDownInHeader(ns::TableView*, ns::TableColumn* column) {
        journal.push_back("down " + title(column));
    }
    void didClick(ns::TableView*, ns::TableColumn* column) { journal.push_back("click " + title(column)); }
    void didDrag(ns::TableView*, ns::TableColumn* column) { journal.push_back("drag " + title(column)); }
    bool writeRows(ns::TableView*, ns::IndexSet* rows, ns::Pasteboard* pasteboard) {
        std::string text;
        // Each run is half-open: rows 1 and 2 arrive as first 1, end 3. With the initial names the
        // text becomes "bee cat ", trailing space included.
        for (const auto& run : rows->runs())
            for (unsigned row = run.first; row < run.end; ++row)
                text += names[row] + " ";
        // The type has to be declared before the string is set for it. No owner is needed because
        // the data is supplied at once rather than on request.
        pasteboard->declareTypes({ns::NSStringPboardType}, nullptr);
        pasteboard->setString(text, ns::NSStringPboardType);
        return true;
    }
    // The proposal is journaled before any retargeting, so a "propose" entry holds what the table
    // suggested, while the "accept" entry holds where the drop finally went.
    ns::DragOperation validateDrop(ns::TableView* table, ns::DraggingInfo*, int row, int operation) {
        journal.push_back("propose " + std::to_string(row) +
                          (operation == ns::TableViewDropAbove ? " above" : " on"));
        // This replaces the proposed target from inside the validation, so acceptDrop then
        // receives row 0 and "on", whatever row the mouse was over.
        if (retargetOntoFirstRow) table->setDropRow(0, ns::TableViewDropOn);
        return ns::DragOperationCopy;
    }
    bool acceptDrop(ns::TableView* table, ns::DraggingInfo*, int row, int operation) {
        journal.push_back("accept " + std::to_string(row) +
                          (operation == ns::TableViewDropAbove ? " above" : " on"));
        (void)table;
        return true;
    }
};
NS_DEFINE_CLASS(EditableNames)

// A table of a 50-point "name" column and an 80-point "check" column with
// its header above it, in a window.
class TableInteractionTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* identifier : {"name", "check"}) {
            auto column = ns::TableColumn::withIdentifier(ns::String::with(identifier));
            // The first letter picks the width. With 3 points of spacing per column the total is
            // 50 + 3 + 80 + 3 = 136, the width the table is created with.
            column->setWidth(identifier[0] == 'n' ? 50 : 80);
            column->headerCell()->setStringValue(identifier);
            table->addTableColumn(column.get());
        }
        // The switch button cell is what makes column 1 a column without editable text. It is set
        // by index, so it has to follow the loop that adds the columns.
        auto box = ns::make<ns::ButtonCell>();
        box->setButtonType(ns::SwitchButton);
        table->tableColumns()[1]->setDataCell(box.get());
        table->setDataSource(names.get());
        table->setDelegate(names.get());
        window->contentView()->addSubview(table.get());
        ns::TableHeaderView* header = table->headerView();
        // The table is 95 points high, so a header placed at 100 does not overlap its rows and a
        // press reaches one or the other.
        header->setFrameOrigin(ns::MakePoint(0, 100));
        window->contentView()->addSubview(header);
    }
    // The middle of a cell, in the window.
    ns::Point cellPoint(int column, int row) const {
        // The cell's frame is in the table's coordinates. Converting to a null view gives window
        // coordinates, which the harness expects for its events.
        ns::Rect cell = table->frameOfCellAtColumnRow(column, row);
        return table->convertPointToView({ns::MidX(cell), ns::MidY(cell)}, nullptr);
    }
    // The y of 8 falls inside the header strip. The x is in header coordinates and may lie outside
    // it, as when a drag runs off to -100.
    ns::Point headerPoint(float x) const { return table->headerView()->convertPointToView({x, 8}, nullptr); }
    std::string editorText() const {
        // Without a text view as editor this answers "(none)", so a comparison fails with a
        // readable message instead of dereferencing null.
        auto* editor = ns::dynamicCast<ns::TextView>(table->currentEditor());
        return editor ? editor->string() : "(none)";
    }

    // The harness has to be declared before the window, because members are initialized in
    // declaration order and the window is made by the harness.
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    ns::Ref<ns::TableView> table = ns::make<ns::TableView>(ns::MakeRect(0, 0, 136, 95));
    ns::Ref<EditableNames> names = ns::make<EditableNames>();
};

TEST_F(TableInteractionTest, ADoubleClickEditsAndReturnTabAndEscapeMoveOnOrCancel) {
    // The last two arguments are the modifier keys and the click count. One double click both
    // selects row 1 and opens its editor.
    harness.click(window.get(), cellPoint(0, 1), 0, 2);
    // This is an assertion because the steps below type into the editor and mean nothing if none
    // was opened.
    ASSERT_EQ(table->editedRow(), 1);
    EXPECT_EQ(table->editedColumn(), 0);
    EXPECT_EQ(editorText(), "bee");
    EXPECT_EQ(window->firstResponder(), table->currentEditor());
    EXPECT_EQ(table->selectedRow(), 1);

    // The text is selected: typing replaces it; Return commits and edits the next row.
    harness.typeText(window.get(), "yak");
    harness.typeKey(window.get(), ns::CarriageReturnCharacter);
    EXPECT_EQ(names->names[1], "yak");
    // Return moves down the same column, from row 1 to row 2, and the selection moves along with
    // the editor.
    EXPECT_EQ(table->editedRow(), 2);
    EXPECT_EQ(table->selectedRow(), 2);
    EXPECT_EQ(editorText(), "cat");

    // Tab passes over the check-box column to the next row's name; Backtab comes back.
    harness.typeKey(window.get(), ns::TabCharacter);
    EXPECT_EQ(table->editedRow(), 3);
    EXPECT_EQ(table->editedColumn(), 0);
    harness.typeKey(window.get(), ns::BackTabCharacter, ns::ShiftKeyMask);
    EXPECT_EQ(table->editedRow(), 2);

    // A row the delegate keeps from editing is passed over.
    names->lockedRow = 3;
    // Editing stands at row 2 here. Row 3 is refused by shouldEdit, so Return goes on to row 4
    // instead of stopping.
    harness.typeKey(window.get(), ns::CarriageReturnCharacter);
    EXPECT_EQ(table->editedRow(), 4);

    // Escape drops what was typed and ends editing; the table takes the keyboard back.
    harness.typeText(window.get(), "emu");
    harness.typeKey(window.get(), ns::EscapeCharacter);
    EXPECT_EQ(names->names[4], "eel");
    EXPECT_EQ(table->currentEditor(), nullptr);
    EXPECT_EQ(window->firstResponder(), table.get());
    // Rows 2 and 3 were opened and left without typing, and row 4 was cancelled, so "yak" in row 1
    // is the one difference from the initial names.
    EXPECT_EQ(names->names, (std::vector<std::string>{"ant", "yak", "cat", "dog", "eel"}))
        << "moving on without typing leaves the values as they were";

    // Return on the last row commits and stops.
    table->editColumn(0, 4, nullptr, true);
    harness.typeText(window.get(), "elk");
    harness.typeKey(window.get(), ns::CarriageReturnCharacter);
    EXPECT_EQ(names->names[4], "elk");
    // There is no row after 4 to move to, so the commit closes the editor.
    EXPECT_EQ(table->currentEditor(), nullptr);
}

TEST_F(TableInteractionTest, OnlyEditableTextCellsAreEditedAndTextIsNeverLostSilently) {
    table->editColumn(1, 0, nullptr, true);
    EXPECT_EQ(table->currentEditor(), nullptr) << "a check box is no text to edit";
    // Here the column itself refuses. The flag is restored below so that the next refusal can come
    // from the delegate alone.
    table->tableColumns()[0]->setEditable(false);
    table->editColumn(0, 0, nullptr, true);
    EXPECT_EQ(table->currentEditor(), nullptr);
    table->tableColumns()[0]->setEditable(true);
    names->lockedRow = 0;
    harness.click(window.get(), cellPoint(0, 0), 0, 2);
    EXPECT_EQ(table->currentEditor(), nullptr) << "the delegate refused";

    // A click elsewhere commits.
    table->editColumn(0, 2, nullptr, true);
    harness.typeText(window.get(), "cow");
    // A single click selects row 4 without opening an editor there, so a null editor afterwards
    // shows that the edit of row 2 has ended.
    harness.click(window.get(), cellPoint(0, 4));
    EXPECT_EQ(names->names[2], "cow");
    EXPECT_EQ(table->currentEditor(), nullptr);

    // A formatter that cannot read the text keeps the editor open.
    auto formatter = ns::make<ns::NumberFormatter>();
    // The formatter sits on the column's shared data cell and therefore applies to every row,
    // which is why it is taken off again before "gnu" is typed.
    table->tableColumns()[0]->dataCell()->setFormatter(formatter.get());
    // The row starts with text a number formatter can read, so the refusal below is due to the
    // typed "many".
    names->names[3] = "12";
    table->editColumn(0, 3, nullptr, true);
    harness.typeText(window.get(), "many");
    // The beep count is a running total, so the test compares the difference and not an absolute
    // number.
    int beeps = ns::BeepCount();
    harness.typeKey(window.get(), ns::CarriageReturnCharacter);
    EXPECT_EQ(ns::BeepCount(), beeps + 1);
    EXPECT_EQ(table->editedRow(), 3);
    EXPECT_EQ(editorText(), "many");
    // Return cannot leave this editor while the text is unreadable. Escape discards "many" and
    // lets the test go on.
    harness.typeKey(window.get(), ns::EscapeCharacter);
    table->tableColumns()[0]->dataCell()->setFormatter(nullptr);

    // The window closing ends the edit the way a click elsewhere would: committed.
    table->editColumn(0, 1, nullptr, true);
    harness.typeText(window.get(), "gnu");
    // The fixture's reference keeps the window object alive after it closes, and the table and
    // names can still be examined.
    window->close();
    EXPECT_EQ(names->names[1], "gnu");
    EXPECT_EQ(table->currentEditor(), nullptr);
}

TEST_F(TableInteractionTest, HeaderClicksResizeAndMoveColumns) {
    // The name column covers 0 to 53 in the header, so 20 is well inside its title. The press is
    // reported first and the click on release.
    harness.click(window.get(), headerPoint(20));
    EXPECT_EQ(names->journal, (std::vector<std::string>{"down name", "click name"}));

    auto indicator = ns::make<ns::Image>(ns::Size{9, 9});
    table->setIndicatorImage(indicator.get(), table->tableColumns()[0].get());
    EXPECT_EQ(table->indicatorImageInTableColumn(table->tableColumns()[0].get()), indicator.get());
    EXPECT_EQ(table->indicatorImageInTableColumn(table->tableColumns()[1].get()), nullptr);
    table->setIndicatorImage(nullptr, table->tableColumns()[0].get());
    EXPECT_EQ(table->indicatorImageInTableColumn(table->tableColumns()[0].get()), nullptr);

    // The first column's edge is at 53 (its width and the spacing): dragging it widens the column.
    names->journal.clear();
    // 54 lies just past the edge at 53, inside the second column, yet it still counts as the first
    // column's resize edge.
    EXPECT_EQ(table->headerView()->columnToResizeAtPoint({54, 8}), 0);
    // The edge moves from 53 to 83, which adds 30 points to the width: 50 + 30 = 80.
    harness.drag(window.get(), headerPoint(53), headerPoint(83));
    EXPECT_EQ(table->tableColumns()[0]->width(), 80);
    // The new total is 80 + 3 + 80 + 3 = 166.
    EXPECT_EQ(table->frame().size.width, 166) << "the table follows its columns";
    EXPECT_TRUE(names->journal.empty()) << "resizing is no click";
    // The edge now stands at 83. Moving it 183 points to the left would make the width negative,
    // so it stops at the minimum.
    harness.drag(window.get(), headerPoint(83), headerPoint(-100));
    EXPECT_EQ(table->tableColumns()[0]->width(), table->tableColumns()[0]->minWidth())
        << "held at its minimum";
    // The width goes back to 50 so that the edge is at 53 again for the checks below.
    table->tableColumns()[0]->setWidth(50);

    // A column that may not be resized by the user moves instead.
    table->tableColumns()[0]->setResizingMask(ns::TableColumnAutoresizingMask);
    // At this same point a drag resized the column earlier. Without the user-resizing mask no
    // column is found, and the answer is -1.
    EXPECT_EQ(table->headerView()->columnToResizeAtPoint({53, 8}), -1);
    table->tableColumns()[0]->setResizingMask(ns::TableColumnUserResizingMask);

    // Dragging the name column's title past the middle of the check column swaps them.
    harness.drag(window.get(), headerPoint(20), headerPoint(110));
    EXPECT_EQ(table->tableColumns()[1]->identifier()->description(), "name");
    // A drag that moves a column ends in "drag" instead of "click", and the resizing drags before
    // it have added nothing to the journal.
    EXPECT_EQ(names->journal, (std::vector<std::string>{"down name", "drag name"}));
    // Without reordering, the same drag is a click.
    names->journal.clear();
    table->setAllowsColumnReordering(false);
    harness.drag(window.get(), headerPoint(20), headerPoint(120));
    EXPECT_EQ(table->tableColumns()[0]->identifier()->description(), "check");
    // After the swap the check column comes first and covers 0 to 83, so the press at 20 hits it.
    // The release at 120 is over the name column, but the click goes to the column that was
    // pressed.
    EXPECT_EQ(names->journal, (std::vector<std::string>{"down check", "click check"}));
}

TEST_F(TableInteractionTest, RowsDragOutAndDropsShowWhereTheyGo) {
    table->setAllowsMultipleSelection(true);
    // The range is a start and a length, so {1, 2} means rows 1 and 2. The false replaces the
    // selection instead of extending it.
    table->selectRowIndexes(ns::IndexSet::indexSetWithIndexesInRange({1, 2}).get(), false);
    // The table has to register for the type that writeRows puts on the pasteboard, or it would
    // not take part as a drop destination.
    table->registerForDraggedTypes({ns::NSStringPboardType});
    std::string carried;
    std::vector<std::string> feedback;
    auto feedbackAt = [&](int row, int operation) {
        return std::to_string(row) + (operation == ns::TableViewDropAbove ? " above" : " on");
    };
    // The handler runs inside harness.drag(), so it has to be installed before the drag starts. It
    // steers the session itself, and the drop lands where its last move went.
    harness.duringDrags([&](ns::DragSession* session) {
        carried = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard)
                      ->stringForType(ns::NSStringPboardType)
                      ->string();
        // Over the middle of row 3, then the top quarter of row 1.
        session->moveTo(window.get(), cellPoint(0, 3));
        // Row 3 covers y 57 to 76, and its middle at 66.5 means a drop on the row.
        feedback.push_back(feedbackAt(table->dropRow(), table->dropOperation()));
        EXPECT_EQ(table->dropFeedbackRect(), table->rectOfRow(3)) << "a frame round the row";
        ns::Rect row1 = table->rectOfRow(1);
        // Row 1 begins at y 19, so this point is at 20, close enough to the row's top to mean the
        // gap above it.
        session->moveTo(window.get(), table->convertPointToView({10, row1.origin.y + 1}, nullptr));
        feedback.push_back(feedbackAt(table->dropRow(), table->dropOperation()));
        EXPECT_EQ(table->dropFeedbackRect().size.height, 2) << "a line between rows";
        session->drop();
    });
    // A press on a selected row and a drag drags the selected rows.
    harness.drag(window.get(), cellPoint(0, 2), cellPoint(0, 4), 6);
    EXPECT_EQ(carried, "bee cat ");
    EXPECT_EQ(feedback, (std::vector<std::string>{"3 on", "1 above"}));
    // Only the last entry is checked because the moves before the drop have journaled their
    // proposals too.
    EXPECT_EQ(names->journal.back(), "accept 1 above");
    EXPECT_TRUE(ns::IsEmptyRect(table->dropFeedbackRect())) << "the feedback goes with the drop";

    // The data source may retarget the drop.
    names->journal.clear();
    names->retargetOntoFirstRow = true;
    // This handler takes the place of the first one: the journal below shows none of the earlier
    // handler's moves to row 1.
    harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(window.get(), cellPoint(0, 3));
        session->drop();
    });
    harness.drag(window.get(), cellPoint(0, 4), cellPoint(0, 0), 6);
    // The drag begins over the pressed row, which the table is asked about first.
    EXPECT_EQ(names->journal, (std::vector<std::string>{"propose 4 above", "propose 3 on", "accept 0 on"}));
}

} // namespace

namespace {

TEST_F(TableInteractionTest, ArrowKeysMoveTheSelectedRowWithinTheTable) {
    // Keys go to the first responder. No click has been made, so the table has no selected row
    // when the first arrow arrives.
    window->makeFirstResponder(table.get());
    const struct {
        char16_t key;
        int expected;
    } presses[] = {{ns::DownArrowFunctionKey, 0}, {ns::DownArrowFunctionKey, 1}, {ns::UpArrowFunctionKey, 0},
                   {ns::UpArrowFunctionKey, 0}};
    for (const auto& press : presses) {
        harness.typeKey(window.get(), press.key);
        EXPECT_EQ(table->selectedRow(), press.expected);
    }
    table->selectRow(4, false);
    harness.typeKey(window.get(), ns::DownArrowFunctionKey);
    EXPECT_EQ(table->selectedRow(), 4) << "the last row stays selected";
    table->deselectAll(nullptr);
    harness.typeKey(window.get(), ns::UpArrowFunctionKey);
    EXPECT_EQ(table->selectedRow(), 4) << "up with nothing selected takes the last row";
}


// Bringing a row into view scrolls up or down only: the columns in view stay,
// so a cell being edited right of the first ones stays in sight.
TEST_F(TableInteractionTest, ShowingARowKeepsTheColumnsInView) {
    table->removeFromSuperview();
    // At 70 by 60 points the view is smaller than the 136 by 95 table both ways, so it can scroll
    // in either direction.
    auto scroll = ns::make<ns::ScrollView>(ns::MakeRect(150, 0, 70, 60));
    scroll->setHasVerticalScroller(true);
    scroll->setHasHorizontalScroller(true);
    scroll->setDocumentView(table.get());
    window->contentView()->addSubview(scroll.get());
    table->reloadData();
    // The check cell runs from x 54.5 to 134.5, which forces the view to scroll sideways before
    // the row is shown.
    table->scrollRectToVisible(table->frameOfCellAtColumnRow(1, 0));
    const ns::Rect before = table->visibleRect();
    // If the view still stood at x 0, an unchanged x afterwards would prove nothing, so the test
    // stops here.
    ASSERT_GT(before.origin.x, 0) << "the check column is not scrolled into view";
    const int last = table->numberOfRows() - 1;
    // A row's rectangle starts at x 0 and spans all columns. Scrolling to that whole rectangle
    // could pull the view back to the left.
    table->scrollRowToVisible(last);
    const ns::Rect after = table->visibleRect(), row = table->rectOfRow(last);
    EXPECT_EQ(after.origin.x, before.origin.x) << "showing the row scrolled sideways";
    // The whole height of the row, y 76 to 95, has to lie inside the visible rectangle; a partly
    // shown row fails.
    EXPECT_TRUE(row.origin.y >= after.origin.y && row.origin.y + row.size.height <= after.origin.y + after.size.height)
        << "the last row is not in view";
}

} // namespace
