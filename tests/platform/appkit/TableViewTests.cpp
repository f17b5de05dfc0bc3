// Table views through the harness: geometry, selection by clicks and by
// program, the data source and delegate reached by selector, columns, drawing.
#include "appkit/ButtonCell.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ScrollView.h"
#include "appkit/TableView.h"
#include "appkit/TableHeaderView.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Data source, delegate and target at once: a list of names with a check mark each.
class NameList : public ns::Object {
    NS_OBJECT(NameList, ns::Object)
    static void describeClass(ns::ClassBuilder<NameList>& b) {
        // Beside the data source and delegate messages this registers the two actions, rowClicked:
        // and rowOpened:, which the table sends to its target by selector.
        b.method("numberOfRowsInTableView:", &NameList::numberOfRowsInTableView)
            .method("tableView:objectValueForTableColumn:row:", &NameList::objectValue)
            .method("tableView:setObjectValue:forTableColumn:row:", &NameList::setObjectValue)
            .method("tableView:shouldSelectRow:", &NameList::shouldSelectRow)
            .method("tableView:willDisplayCell:forTableColumn:row:", &NameList::willDisplayCell)
            .method("tableViewSelectionDidChange:", &NameList::selectionDidChange)
            .method("rowClicked:", &NameList::rowClicked)
            .method("rowOpened:", &NameList::rowOpened);
    }

public:
    std::vector<std::string> names{"ant", "bee", "cat", "dog", "eel"};
    // One flag per initial name, indexed by row just as names is.
    std::vector<bool> checked = std::vector<bool>(5, false);
    // -1 matches no row, so nothing is vetoed until a test sets this.
    int vetoedRow = -1;
    int selectionChanges = 0, clicks = 0, opens = 0;
    std::vector<std::string> displayed;

    int numberOfRowsInTableView(ns::TableView*) { return int(names.size()); }
    ns::Ref<ns::Object> objectValue(ns::TableView*, ns::TableColumn* column, int row) {
        if (ns::String::with("check")->isEqual(column->identifier())) return ns::Number::withBool(checked[row]);
        return ns::String::with(names[row]);
    }
    void setObjectValue(ns::TableView*, ns::Object* value, ns::TableColumn*, int row) {
        // The column is not looked at: the value is taken as the check mark's new state for the
        // row.
        checked[row] = ns::fromObject<bool>(value);
    }
    bool shouldSelectRow(ns::TableView*, int row) { return row != vetoedRow; }
    void willDisplayCell(ns::TableView*, ns::Cell* cell, ns::TableColumn*, int row) {
        // The cell already holds the row's value when this is called, so an entry such as "1:bee"
        // ties the row asked about to the text about to be drawn.
        displayed.push_back(std::to_string(row) + ":" + cell->stringValue());
    }
    void selectionDidChange(ns::Notification*) { ++selectionChanges; }
    void rowClicked(ns::Object*) { ++clicks; }
    void rowOpened(ns::Object*) { ++opens; }
};
NS_DEFINE_CLASS(NameList)

// A table of a 50-point "name" column and an 80-point "check" column in a window.
struct Table {
    // The harness comes first because the window's initializer uses it, and members are
    // initialized in declaration order.
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    ns::Ref<ns::TableView> table = ns::make<ns::TableView>(ns::MakeRect(0, 0, 136, 95));
    ns::Ref<NameList> list = ns::make<NameList>();

    Table() {
        auto name = ns::TableColumn::withIdentifier(ns::String::with("name"));
        name->setWidth(50);
        auto check = ns::TableColumn::withIdentifier(ns::String::with("check"));
        check->setWidth(80);
        auto box = ns::make<ns::ButtonCell>();
        box->setButtonType(ns::SwitchButton);
        // The switch button cell turns the column into check boxes, so a click there can set a
        // value instead of merely selecting the row.
        check->setDataCell(box.get());
        table->addTableColumn(name.get());
        table->addTableColumn(check.get());
        table->setDataSource(list.get());
        table->setDelegate(list.get());
        // One object is data source, delegate and target, so a single list shows a click's whole
        // effect: the selection change, the action and any new value.
        table->setTarget(list.get());
        table->setAction(ns::SEL("rowClicked:"));
        table->setDoubleAction(ns::SEL("rowOpened:"));
        window->contentView()->addSubview(table.get());
    }
    // A click in the middle of a row's name cell.
    void click(int row, unsigned modifiers = 0, int clicks = 1) {
        ns::Rect cell = table->frameOfCellAtColumnRow(0, row);
        // Five points in from the corner is inside a cell of 50 by 17 and clear of the spacing
        // around it.
        ns::Point point{cell.origin.x + 5, cell.origin.y + 5};
        harness.click(window.get(), table->convertPointToView(point, nullptr), modifiers, clicks);
    }
    // The description lists runs of rows, so rows 0, 1 and 4 read "(0-1 4)" and an empty selection
    // reads "()".
    std::string selection() const { return table->selectedRowIndexes()->description(); }
};

} // namespace

TEST(TableViewTest, GeometryFollowsWidthsRowHeightAndSpacing) {
    Table t;
    EXPECT_EQ(t.table->numberOfRows(), 5);
    // The width is 50 + 3 + 80 + 3 and the height five rows of 17 + 2 points each.
    EXPECT_EQ(t.table->frame().size, (ns::Size{136, 95}));
    EXPECT_EQ(t.table->rectOfRow(2), ns::MakeRect(0, 38, 136, 19));
    // The column's rectangle includes its spacing: it starts at 50 + 3 = 53 and is 80 + 3 = 83
    // wide.
    EXPECT_EQ(t.table->rectOfColumn(1), ns::MakeRect(53, 0, 83, 95));
    // The cell leaves out the spacing, half on each side: x is 53 + 1.5 and y is 38 + 1, which
    // leaves 80 by 17.
    EXPECT_EQ(t.table->frameOfCellAtColumnRow(1, 2), ns::MakeRect(54.5, 39, 80, 17));
    // Row 5 is one past the last and gives an empty rectangle rather than an exception.
    EXPECT_TRUE(ns::IsEmptyRect(t.table->rectOfRow(5)));
    struct Case {
        ns::Point point;
        int row, column;
    };
    // Edges belong to the next row or column: 52.9 and 18.9 are still in the first cell, while 53
    // and 19 are in the second of each. The far corner at 136, 95 is already outside and gives -1.
    const Case cases[] = {{{0, 0}, 0, 0}, {{52.9f, 18.9f}, 0, 0}, {{53, 19}, 1, 1},
                          {{135, 94}, 4, 1}, {{136, 95}, -1, -1}, {{-1, -1}, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.table->rowAtPoint(c.point), c.row) << c.point.x << "," << c.point.y;
        EXPECT_EQ(t.table->columnAtPoint(c.point), c.column) << c.point.x << "," << c.point.y;
    }
    t.table->setRowHeight(30);
    t.table->setIntercellSpacing({0, 0});
    // Without spacing the size is 50 + 80 by 5 * 30. The table resizes itself when either setting
    // changes.
    EXPECT_EQ(t.table->frame().size, (ns::Size{130, 150}));
    // The header follows the new spacing sideways, but its height stays 17 although the rows are
    // now 30 high.
    EXPECT_EQ(t.table->headerView()->headerRectOfColumn(1), ns::MakeRect(50, 0, 80, 17));
}

// In a scroll view the column titles stand above the rows, in a strip of
// their own that follows the rows sideways but not up and down; a table
// without a header gives the rows the room.
TEST(TableViewTest, InAScrollViewTheHeaderStandsAboveTheRowsAndFollowsThemSideways) {
    Table t;
    t.table->removeFromSuperview();
    // The view is smaller than the 136 by 95 table both ways, so there is room to scroll to {20,
    // 30}.
    auto scroll = ns::make<ns::ScrollView>(ns::MakeRect(10, 10, 100, 80));
    scroll->setHasVerticalScroller(true);
    scroll->setHasHorizontalScroller(true);
    scroll->setDocumentView(t.table.get());
    t.window->contentView()->addSubview(scroll.get());
    ns::View* header = t.table->headerView();
    // The strip is reached through the header's superview and used right after, so the test cannot
    // go on without it.
    ASSERT_NE(header->superview(), nullptr);
    ns::View* strip = header->superview();
    // The strip hangs on the scroll view itself and not on the clip view, so scrolling the rows
    // does not carry it along.
    EXPECT_EQ(strip->superview(), scroll.get());
    ns::Rect content = scroll->contentView()->frame();
    EXPECT_EQ(strip->frame(), ns::MakeRect(0, 0, content.size.width, 17));
    EXPECT_EQ(content.origin.y, 17) << "the rows start below the header";
    EXPECT_EQ(scroll->verticalScroller()->frame().origin.y, 17) << "the scroller runs beside the rows only";

    scroll->contentView()->scrollToPoint({20, 30});
    // scrollToPoint moves the clip view alone. The scroll view has to be told before what depends
    // on the position is brought up to date.
    scroll->reflectScrolledClipView(scroll->contentView());
    // The strip takes over the 20 points sideways and ignores the 30 points down.
    EXPECT_EQ(strip->bounds().origin, (ns::Point{20, 0}));

    t.table->setHeaderView(nullptr);
    EXPECT_EQ(scroll->contentView()->frame().origin.y, 0);
    EXPECT_EQ(strip->superview(), nullptr);
}

TEST(TableViewTest, ClicksSelectExtendAndToggleRows) {
    Table t;
    t.table->setAllowsMultipleSelection(true);
    t.click(1);
    EXPECT_EQ(t.selection(), "(1)");
    // The plain click on row 1 set the anchor, and Shift selects everything from there to row 3.
    t.click(3, ns::ShiftKeyMask);
    EXPECT_EQ(t.selection(), "(1-3)");
    t.click(0, ns::ShiftKeyMask); // the anchor stays at 1
    EXPECT_EQ(t.selection(), "(0-1)");
    t.click(4, ns::CommandKeyMask);
    EXPECT_EQ(t.selection(), "(0-1 4)");
    // The selected row is the one chosen last, not the lowest of the selection.
    EXPECT_EQ(t.table->selectedRow(), 4);
    // Row 0 is already selected, so Command takes it out and leaves the others alone.
    t.click(0, ns::CommandKeyMask);
    EXPECT_EQ(t.selection(), "(1 4)");
    // Each of the five clicks changed the selection and is reported once, even where a range was
    // replaced by another.
    EXPECT_EQ(t.list->selectionChanges, 5);
    EXPECT_EQ(t.list->clicks, 5);
    // The clicked row is the row under the mouse, even though this click deselected it.
    EXPECT_EQ(t.table->clickedRow(), 0);

    t.list->vetoedRow = 2;
    // A click on a vetoed row leaves the old selection in place instead of clearing it.
    t.click(2);
    EXPECT_EQ(t.selection(), "(1 4)");
    t.click(3);
    t.click(1, ns::ShiftKeyMask); // the vetoed row is left out of the range
    EXPECT_EQ(t.selection(), "(1 3)");

    // Below the last row of a table that fills its scroll view: nothing, unless the selection may be empty.
    auto scrollView = ns::make<ns::ScrollView>(ns::MakeRect(0, 0, 200, 150));
    t.window->contentView()->addSubview(scrollView.get());
    scrollView->setDocumentView(t.table.get());
    // The table grows from 136 by 95 to fill the view, which leaves an area without rows from y 95
    // down to 150.
    EXPECT_EQ(t.table->frame().size, (ns::Size{200, 150}));
    // The point is converted after the table has moved into the scroll view, since its place in
    // the window may have changed.
    ns::Point below = t.table->convertPointToView({5, 120}, nullptr);
    t.table->setAllowsEmptySelection(false);
    t.harness.click(t.window.get(), below);
    EXPECT_EQ(t.selection(), "(1 3)");
    t.table->setAllowsEmptySelection(true);
    t.harness.click(t.window.get(), below);
    EXPECT_EQ(t.selection(), "()");
    EXPECT_EQ(t.table->selectedRow(), -1);
}

TEST(TableViewTest, SingleSelectionReplacesAndDoubleClickSendsTheDoubleAction) {
    Table t;
    t.click(1);
    // Multiple selection is off here, so Command cannot add row 3 and the click replaces row 1.
    t.click(3, ns::CommandKeyMask);
    EXPECT_EQ(t.selection(), "(3)");
    t.click(2, 0, 2);
    EXPECT_EQ(t.selection(), "(2)");
    EXPECT_EQ(t.list->opens, 1);
    // The two single clicks account for this count; the double click sent its double action and no
    // further single one.
    EXPECT_EQ(t.list->clicks, 2);
}

TEST(TableViewTest, ProgrammaticSelectionRefusesBadRowsAndFollowsReloads) {
    Table t;
    t.table->selectRow(2, false);
    EXPECT_THROW(t.table->selectRow(5, false), ns::Exception);
    // The range holds rows 0 and 1, which both exist. It is refused because multiple selection is
    // off.
    EXPECT_THROW(t.table->selectRowIndexes(ns::IndexSet::indexSetWithIndexesInRange({0, 2}).get(), false),
                 ns::Exception);
    // Extending would make rows 2 and 3 selected together, which is refused for the same reason.
    EXPECT_THROW(t.table->selectRow(3, true), ns::Exception);
    EXPECT_EQ(t.selection(), "(2)");
    // The one change is the first selectRow; the refused calls neither altered the selection nor
    // reported anything.
    EXPECT_EQ(t.list->selectionChanges, 1);

    t.table->setAllowsEmptySelection(false);
    // Where an empty selection is not allowed, this call does nothing, without throwing.
    t.table->deselectAll(nullptr);
    EXPECT_EQ(t.selection(), "(2)");
    t.table->setAllowsEmptySelection(true);

    t.table->setAllowsMultipleSelection(true);
    // The range is a start and a length, so {3, 2} adds rows 3 and 4 to the selected row 2.
    t.table->selectRowIndexes(ns::IndexSet::indexSetWithIndexesInRange({3, 2}).get(), true);
    EXPECT_EQ(t.selection(), "(2-4)");
    t.list->names.resize(3);
    // The table learns of the shorter list through the reload. Rows 3 and 4 no longer exist and
    // drop out of the selection, and the height becomes 3 * 19 = 57.
    t.table->reloadData();
    EXPECT_EQ(t.selection(), "(2)");
    EXPECT_EQ(t.table->selectedRow(), 2);
    EXPECT_EQ(t.table->frame().size.height, 57);
    // The three changes are the first selection, its extension and the rows lost in the reload.
    EXPECT_EQ(t.list->selectionChanges, 3);
}

TEST(TableViewTest, ColumnsMoveResizeAndBelongToOneTable) {
    Table t;
    std::vector<std::string> moves;
    auto observer = ns::make<ns::Object>();
    ns::NotificationCenter::defaultCenter()->addObserver(
        observer.get(), ns::TableViewColumnDidMoveNotification, t.table.get(), [&](ns::Notification* note) {
            moves.push_back(note->userInfo()->objectForKey("NSOldColumn")->description() + ">" +
                            note->userInfo()->objectForKey("NSNewColumn")->description());
        });
    t.table->moveColumn(0, 1);
    EXPECT_EQ(moves, std::vector<std::string>{"0>1"});
    EXPECT_EQ(t.table->columnWithIdentifier(ns::String::with("name").get()), 1);
    // With two columns the highest valid index is 1, so a move to 2 is refused.
    EXPECT_THROW(t.table->moveColumn(0, 2), ns::Exception);

    // This reference keeps the column alive between its removal from one table and its addition to
    // the other.
    ns::Ref<ns::TableColumn> name(t.table->tableColumnWithIdentifier(ns::String::with("name").get()));
    name->setMinWidth(20);
    name->setMaxWidth(60);
    name->setWidth(200);
    EXPECT_EQ(name->width(), 60);
    // The width of 200 was held at the maximum of 60, so the total is 60 + 3 + 80 + 3 = 146.
    EXPECT_EQ(t.table->frame().size.width, 146);

    auto other = ns::make<ns::TableView>(ns::MakeRect(0, 0, 10, 10));
    // The column still belongs to the first table. Removing it there clears its table, and only
    // then does the second table take it.
    EXPECT_THROW(other->addTableColumn(name.get()), ns::Exception);
    t.table->removeTableColumn(name.get());
    EXPECT_EQ(name->tableView(), nullptr);
    other->addTableColumn(name.get());
    EXPECT_EQ(name->tableView(), other.get());
}

TEST(TableViewTest, ClickingACheckBoxInAnEditableColumnSetsTheValue) {
    Table t;
    ns::Rect box = t.table->frameOfCellAtColumnRow(1, 3);
    t.harness.click(t.window.get(), t.table->convertPointToView({box.origin.x + 5, box.origin.y + 5}, nullptr));
    EXPECT_TRUE(t.list->checked[3]);
    t.table->tableColumns()[1]->setEditable(false);
    // The same click would turn the mark off again if the column were still editable, so the value
    // staying true shows it was ignored.
    t.harness.click(t.window.get(), t.table->convertPointToView({box.origin.x + 5, box.origin.y + 5}, nullptr));
    EXPECT_TRUE(t.list->checked[3]);
}

TEST(TableViewTest, DrawsEachVisibleCellWithTheDelegatesSayAndTheGrid) {
    Table t;
    t.table->setGridStyleMask(ns::TableViewSolidHorizontalGridLineMask);
    t.table->selectRow(1, false);
    ns::GraphicsContext* context = t.window->graphicsContext();
    // Logging has to be on before the drawing, because the checks below read the recorded
    // operations.
    context->setLogsOperations(true);
    // The rectangle covers y 19 to 57 and x 0 to 53. Rows 0 and 3 and the check column merely
    // touch its edges and must not be drawn.
    t.table->displayRect(ns::MakeRect(0, 19, 53, 38)); // rows 1 and 2 of the name column
    EXPECT_EQ(t.list->displayed, (std::vector<std::string>{"1:bee", "2:cat"}));
    std::vector<std::string> strings;
    int gridLines = 0;
    for (const auto& op : context->operationLog()) {
        if (op.name == "drawString") strings.push_back(op.arguments[0]);
        // The text ", 1}}" matches rectangles one point high, which are the grid lines. The
        // 19-point height of a row does not match it.
        if (op.name == "fillRect" && op.arguments.size() > 0 && op.arguments[0].find(", 1}}") != std::string::npos)
            ++gridLines;
    }
    EXPECT_EQ(strings, (std::vector<std::string>{"bee", "cat"}));
    // At least one line is expected for each of the two rows drawn; further fills of that height
    // do no harm.
    EXPECT_GE(gridLines, 2);
}
