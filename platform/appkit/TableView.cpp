/*
 * Shows a grid of values that a data source supplies on demand, and lets the user select, edit,
 * drag and drop its rows. The row count is cached until noteNumberOfRowsChanged() resets it; cell
 * values are fetched again for each draw, click or edit. Clicks, arrow keys and selection calls
 * all end in replaceSelection(), which posts the change. New widths, spacing or row counts go
 * through tile(), which sizes the table and its header together. Editing borrows the window's
 * field editor from editColumn() until finishEditing(), which hands the text to the data source.
 */
#include "appkit/TableView.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Application.h"
#include "appkit/ButtonCell.h"
#include "appkit/ClipView.h"
#include "appkit/DelegateObservation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/OutlineView.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/SelectorCall.h"
#include "appkit/ScrollView.h"
#include "appkit/TableHeaderView.h"
#include "appkit/Text.h"
#include "appkit/TextFieldCell.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(TableView, "NSTableView")

const char* const TableViewSelectionDidChangeNotification = "NSTableViewSelectionDidChangeNotification";
// Posted by moveColumn() once the columns are in their new order; the user info holds both
// indexes, under NSOldColumn and NSNewColumn.
const char* const TableViewColumnDidMoveNotification = "NSTableViewColumnDidMoveNotification";
// Posted by columnDidResize() after the table is laid out again; the user info holds the column
// and the width it had before.
const char* const TableViewColumnDidResizeNotification = "NSTableViewColumnDidResizeNotification";

namespace {

// The delegate methods that stand for the view's notifications.
const DelegateObservation tableDelegateObservations[] = {
    {TableViewSelectionDidChangeNotification, "tableViewSelectionDidChange:"},
    {TableViewColumnDidMoveNotification, "tableViewColumnDidMove:"},
    {TableViewColumnDidResizeNotification, "tableViewColumnDidResize:"},
};

} // namespace

// Selectors with several parts are spelled out by hand, because the C++ name alone does not give
// them: moveColumn answers to moveColumn:toColumn:. The strings must match what callers send at
// run time, so a misspelt one still builds.
void TableView::describeClass(ClassBuilder<TableView>& b) {
    NS_METHODS(b, addTableColumn, removeTableColumn, columnWithIdentifier, tableColumnWithIdentifier,
               sizeLastColumnToFit, numberOfColumns, numberOfRows, reloadData, noteNumberOfRowsChanged,
               rowAtPoint, columnAtPoint, rectOfRow, rectOfColumn, scrollRowToVisible, tile, deselectRow,
               deselectAll, selectAll, selectedRowIndexes, selectedRow, numberOfSelectedRows, isRowSelected,
               clickedRow, clickedColumn, drawGridInClipRect, highlightSelectionInClipRect, editedColumn,
               editedRow, currentEditor, abortEditing, textShouldBeginEditing, textShouldEndEditing,
               textDidEndEditing, dropRow, dropOperation)
        .method("tableColumns", &TableView::tableColumnArray)
        .method("moveColumn:toColumn:", &TableView::moveColumn)
        .method("frameOfCellAtColumn:row:", &TableView::frameOfCellAtColumnRow)
        .method("selectRowIndexes:byExtendingSelection:", &TableView::selectRowIndexes)
        .method("selectRow:byExtendingSelection:", &TableView::selectRow)
        .method("drawRow:clipRect:", &TableView::drawRow)
        .method("editColumn:row:withEvent:select:", &TableView::editColumn)
        .method("setIndicatorImage:inTableColumn:", &TableView::setIndicatorImage)
        .method("indicatorImageInTableColumn:", &TableView::indicatorImageInTableColumn)
        .method("setDropRow:dropOperation:", &TableView::setDropRow)
        NS_MEMBERS(draggingSourceOperationMaskForLocal, draggingEntered, draggingUpdated, draggingExited,
                   performDragOperation)
        NS_PROPERTIES((dataSource, setDataSource), (delegate, setDelegate), (headerView, setHeaderView),
                      (cornerView, setCornerView), (highlightedTableColumn, setHighlightedTableColumn),
                      (columnAutoresizingStyle, setColumnAutoresizingStyle), (rowHeight, setRowHeight),
                      (intercellSpacing, setIntercellSpacing),
                      (allowsMultipleSelection, setAllowsMultipleSelection),
                      (allowsEmptySelection, setAllowsEmptySelection),
                      (allowsColumnReordering, setAllowsColumnReordering),
                      (allowsColumnResizing, setAllowsColumnResizing), (target, setTarget),
                      (action, setAction), (doubleAction, setDoubleAction), (gridStyleMask, setGridStyleMask),
                      (gridColor, setGridColor), (backgroundColor, setBackgroundColor));
}

// A table starts with a header of its own, as wide as the frame and 17 points high, the same
// height tile() falls back to. The header refers back to the table through a weak reference, so
// the two do not keep each other alive.
TableView::TableView(Rect frame)
    : View(frame), gridColor_(Color::gridColor()), backgroundColor_(Color::controlBackgroundColor()) {
    headerView_ = make<TableHeaderView>(MakeRect(0, 0, frame.size.width, 17));
    headerView_->setTableView(this);
}

// Columns are reference counted and may outlive the table, so each is told that it has no table
// any more. That also lets it be added to another one, since addTableColumn() refuses a column
// that still has a table.
TableView::~TableView() {
    if (Object* delegate = delegate_.get()) observeDelegate(delegate, false);
    for (auto& column : columns_) column->setTableView(nullptr);
}

// ---- Data source and delegate ---------------------------------------------------

void TableView::setDataSource(Object* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

// The old delegate is unregistered before the new one is registered, so setting the same delegate
// twice does not make it hear each notification twice. Null simply leaves the table without a
// delegate.
void TableView::setDelegate(Object* delegate) {
    if (Object* old = delegate_.get()) observeDelegate(old, false);
    delegate_ = delegate;
    if (delegate) observeDelegate(delegate, true);
}

void TableView::observeDelegate(Object* delegate, bool add) {
    ns::observeDelegate(delegate, this, tableDelegateObservations, add);
}

// The result stays null when there is no data source, so callers must be ready for a null value.
// The const_cast is there because the message passes the table itself as an argument, while
// drawing and editing code wants to call this on a const table.
Ref<Object> TableView::objectValueForCell(TableColumn* column, int row) const {
    Ref<Object> value;
    if (Object* source = dataSource_.get())
        sendWithArguments(source, SEL("tableView:objectValueForTableColumn:row:"),
                          {const_cast<TableView*>(this), column, toObject(row).get()}, &value);
    return value;
}

void TableView::setObjectValueForCell(Object* value, TableColumn* column, int row) {
    if (Object* source = dataSource_.get())
        sendWithArguments(source, SEL("tableView:setObjectValue:forTableColumn:row:"),
                          {this, value, column, toObject(row).get()});
}

// A missing delegate, or one that does not implement the question, means yes. Mouse and arrow key
// selection ask this; selectRowIndexes() and selectAll() do not, so code can select a row that the
// user cannot.
bool TableView::delegateAllowsRow(int row) const {
    Object* delegate = delegate_.get();
    SEL selector("tableView:shouldSelectRow:");
    if (!delegate || !delegate->respondsToSelector(selector)) return true;
    return fromObject<bool>(
        delegate->performSelector(selector, const_cast<TableView*>(this), toObject(row).get()).get());
}

bool TableView::delegateAllowsSelectionChange() const {
    Object* delegate = delegate_.get();
    SEL selector("selectionShouldChangeInTableView:");
    if (!delegate || !delegate->respondsToSelector(selector)) return true;
    return fromObject<bool>(delegate->performSelector(selector, const_cast<TableView*>(this)).get());
}

// ---- Columns --------------------------------------------------------------------

Ref<Array> TableView::tableColumnArray() const {
    return make<Array>(std::vector<Ref<Object>>(columns_.begin(), columns_.end()));
}

// A column belongs to one table at a time, which is why a column that already has one raises
// instead of being moved over. Both checks come before the list is touched, so a failed call
// leaves the table as it was.
void TableView::addTableColumn(TableColumn* column) {
    if (!column) raise(NSInvalidArgumentException, "addTableColumn: needs a column");
    if (column->tableView()) raise(NSInvalidArgumentException, "the column %@ already belongs to a table", column->identifier());
    columns_.emplace_back(column);
    column->setTableView(this);
    tile();
    setNeedsDisplay(true);
}

void TableView::removeTableColumn(TableColumn* column) {
    auto it = std::find_if(columns_.begin(), columns_.end(), [&](const auto& c) { return c.get() == column; });
    if (it == columns_.end()) return;
    // Erasing the list entry may drop the last other reference, and the lines below still use the
    // column.
    Ref<TableColumn> kept = *it; // the column outlives its removal for the caller
    columns_.erase(it);
    column->setTableView(nullptr);
    if (highlightedColumn_.get() == column) highlightedColumn_ = nullptr;
    tile();
    setNeedsDisplay(true);
}

// The target is the index the column has afterwards, not a gap between columns. With columns A B C
// D, moving 0 to 2 first leaves B C D, then inserts at 2 to give B C A D. The total width is the
// same, so redrawing is enough and tile() is not needed. Moving a column onto itself posts
// nothing.
void TableView::moveColumn(int from, int to) {
    int n = numberOfColumns();
    if (from < 0 || from >= n || to < 0 || to >= n)
        raise(NSRangeException, "cannot move column %d to %d of %d", from, to, n);
    if (from == to) return;
    Ref<TableColumn> column = columns_[from];
    columns_.erase(columns_.begin() + from);
    columns_.insert(columns_.begin() + to, column);
    setNeedsDisplay(true);
    if (headerView_) headerView_->setNeedsDisplay(true);
    auto info = make<MutableDictionary>();
    info->setObjectForKey(toObject(from).get(), "NSOldColumn");
    info->setObjectForKey(toObject(to).get(), "NSNewColumn");
    NotificationCenter::defaultCenter()->postNotificationName(TableViewColumnDidMoveNotification, this, info.get());
}

int TableView::columnWithIdentifier(Object* identifier) const {
    for (int i = 0; i < numberOfColumns(); ++i) {
        Object* own = columns_[i]->identifier();
        // The pointer comparison comes first so that a null identifier finds a column whose own
        // identifier is null; isEqual is then tried on columns that have one. The first match wins
        // when identifiers repeat.
        if (own == identifier || (own && own->isEqual(identifier))) return i;
    }
    return -1;
}

TableColumn* TableView::tableColumnWithIdentifier(Object* identifier) const {
    int column = columnWithIdentifier(identifier);
    return column < 0 ? nullptr : columns_[column].get();
}

// Expects the column to have its new width already, because tile() adds up the current widths.
// Layout comes before the notification so that observers measuring the table see the finished
// geometry.
void TableView::columnDidResize(TableColumn* column, float oldWidth) {
    tile();
    setNeedsDisplay(true);
    auto info = make<MutableDictionary>();
    info->setObjectForKey(column, "NSTableColumn");
    info->setObjectForKey(toObject(oldWidth).get(), "NSOldWidth");
    NotificationCenter::defaultCenter()->postNotificationName(TableViewColumnDidResizeNotification, this, info.get());
}

// Gives the last column whatever the others leave of the visible width, counting one spacing per
// column. In a clip view 300 wide, with a first column of 100 and a spacing of 3, the last is
// asked to be 300 - 103 - 3 = 194 wide. Without a clip view the table's own width is shared out.
void TableView::sizeLastColumnToFit() {
    if (columns_.empty()) return;
    auto* clip = dynamicCast<ClipView>(superview());
    float available = clip ? clip->bounds().size.width : bounds().size.width;
    float others = 0;
    for (std::size_t i = 0; i + 1 < columns_.size(); ++i) others += columns_[i]->width() + intercellSpacing_.width;
    columns_.back()->setWidth(available - others - intercellSpacing_.width);
}

void TableView::setHighlightedTableColumn(TableColumn* column) {
    highlightedColumn_ = column;
    setNeedsDisplay(true);
    if (headerView_) headerView_->setNeedsDisplay(true);
}

// The old header is detached before the new one is attached, so passing the current header again
// leaves it attached. tile() gives the new header its width before the scroll view is asked to
// arrange it. Null removes the header.
void TableView::setHeaderView(TableHeaderView* headerView) {
    if (headerView_) headerView_->setTableView(nullptr);
    headerView_ = Ref<TableHeaderView>(headerView);
    if (headerView_) headerView_->setTableView(this);
    tile();
    // The scroll view above shows the new header, or none.
    if (auto* scroll = dynamicCast<ScrollView>(enclosingScrollView())) scroll->tile();
}

// ---- Rows -----------------------------------------------------------------------

int TableView::numberOfRows() const {
    // A negative count means not yet asked. Clamping the reply to zero keeps a negative answer
    // from being taken for that marker, which would ask the data source again on each call.
    if (numberOfRows_ < 0) numberOfRows_ = std::max(0, countRows());
    return numberOfRows_;
}

int TableView::countRows() const {
    Object* source = dataSource_.get();
    SEL selector("numberOfRowsInTableView:");
    if (!source || !source->respondsToSelector(selector)) return 0;
    return fromObject<int>(source->performSelector(selector, const_cast<TableView*>(this)).get());
}

// Must be called when the data source gains or loses rows, as the cached count is otherwise kept.
// Selected rows past the new end are dropped: with rows 2 and 7 selected and 5 rows left,
// everything from 5 up goes, leaving row 2. The last selected row, 7, becomes -1, and
// selectedRow() then falls back to 2.
void TableView::noteNumberOfRowsChanged() {
    numberOfRows_ = -1;
    int rows = numberOfRows();
    if (selection_->lastIndex() != NotFound && int(selection_->lastIndex()) >= rows) {
        auto kept = ns::dynamicCast<MutableIndexSet>(selection_->mutableCopy());
        kept->removeIndexesInRange(Range{unsigned(rows), NotFound - unsigned(rows)});
        replaceSelection(kept, lastSelectedRow_ < rows ? lastSelectedRow_ : -1);
    }
    tile();
}

void TableView::reloadData() {
    noteNumberOfRowsChanged();
    setNeedsDisplay(true);
}

void TableView::setRowHeight(float height) {
    // A height of at least 1 matters because rowAtPoint() and drawRect() divide by the distance
    // between rows.
    rowHeight_ = std::max(1.0f, height);
    tile();
    setNeedsDisplay(true);
}

void TableView::setIntercellSpacing(Size spacing) {
    intercellSpacing_ = Size{std::max(0.0f, spacing.width), std::max(0.0f, spacing.height)};
    tile();
    setNeedsDisplay(true);
}

// ---- Geometry -------------------------------------------------------------------

int TableView::rowAtPoint(Point point) const {
    if (point.y < 0) return -1;
    int row = int(std::floor(point.y / rowPitch()));
    return row < numberOfRows() ? row : -1;
}

// Each column takes its width plus one spacing, as in rectOfColumn(), so there are no dead strips
// between columns. With widths 100 and 50 and a spacing of 4, x = 102 is still column 0 and x =
// 104 is column 1. Past the last column the answer is -1.
int TableView::columnAtPoint(Point point) const {
    float x = 0;
    if (point.x < 0) return -1;
    for (int i = 0; i < numberOfColumns(); ++i) {
        x += columns_[i]->width() + intercellSpacing_.width;
        if (point.x < x) return i;
    }
    return -1;
}

// An index out of range gives an empty rectangle instead of raising. scrollRowToVisible(),
// finishEditing() and the drop feedback lean on this and pass row numbers without checking them
// first.
Rect TableView::rectOfRow(int row) const {
    if (row < 0 || row >= numberOfRows()) return Rect{};
    return MakeRect(0, row * rowPitch(), bounds().size.width, rowPitch());
}

Rect TableView::rectOfColumn(int column) const {
    if (column < 0 || column >= numberOfColumns()) return Rect{};
    float x = 0;
    for (int i = 0; i < column; ++i) x += columns_[i]->width() + intercellSpacing_.width;
    return MakeRect(x, 0, columns_[column]->width() + intercellSpacing_.width, bounds().size.height);
}

// The cell is smaller than the slot where its row and column cross. With column widths of 100 and
// a horizontal spacing of 4, column 1 starts at 104 and its cell at 106, still 100 wide. Clicks
// use the whole slot, while drawing and the field editor use this inner frame.
Rect TableView::frameOfCellAtColumnRow(int column, int row) const {
    Rect columnRect = rectOfColumn(column), rowRect = rectOfRow(row);
    if (IsEmptyRect(columnRect) || IsEmptyRect(rowRect)) return Rect{};
    // The spacing is shared out evenly on either side of the cell.
    return MakeRect(columnRect.origin.x + intercellSpacing_.width / 2, rowRect.origin.y + intercellSpacing_.height / 2,
                    columns_[column]->width(), rowHeight_);
}

void TableView::scrollRowToVisible(int row) {
    Rect rect = rectOfRow(row);
    if (IsEmptyRect(rect)) return;
    // Up or down only: a row is as wide as the table, and bringing all of it
    // into view would scroll the columns in view back to the first, leaving
    // a cell being edited further right out of sight.
    if (const Rect visible = visibleRect(); !IsEmptyRect(visible)) {
        rect.origin.x = visible.origin.x;
        rect.size.width = visible.size.width;
    }
    scrollRectToVisible(rect);
}

// Makes the table as large as its columns and rows need, but at least as large as the clip view
// around it, so the background and clicks reach the whole visible area. Call it after anything
// that changes widths, spacing or the number of rows. The frame is set only when its size differs.
void TableView::tile() {
    float width = 0;
    for (const auto& column : columns_) width += column->width() + intercellSpacing_.width;
    float height = numberOfRows() * rowPitch();
    if (auto* clip = dynamicCast<ClipView>(superview())) {
        width = std::max(width, clip->bounds().size.width);
        height = std::max(height, clip->bounds().size.height);
    }
    if (frame().size.width != width || frame().size.height != height) setFrameSize(Size{width, height});
    if (headerView_) {
        // The header keeps a height it already has and falls back to 17 when it has none. Its
        // width follows the table's, so that the header cells can line up with the columns.
        float headerHeight = headerView_->frame().size.height > 0 ? headerView_->frame().size.height : 17;
        headerView_->setFrameSize(Size{width, headerHeight});
        headerView_->setNeedsDisplay(true);
    }
}

// ---- Selection ------------------------------------------------------------------

void TableView::replaceSelection(Ref<MutableIndexSet> rows, int lastRow) {
    bool changed = !rows->isEqualToIndexSet(selection_.get());
    selection_ = std::move(rows);
    lastSelectedRow_ = lastRow;
    if (!changed) return;
    setNeedsDisplay(true);
    NotificationCenter::defaultCenter()->postNotificationName(selectionDidChangeNotificationName(), this);
}

// Works on a copy and raises before replaceSelection(), so a refused call leaves the selection
// alone. Extending {1} by {3} gives {1, 3}, which raises in a table limited to one row. An empty
// set has NotFound as its last index, hence the test for it before the range check; without
// extending, it clears the selection. The delegate is not asked.
void TableView::selectRowIndexes(IndexSet* indexes, bool extend) {
    if (!indexes) raise(NSInvalidArgumentException, "selectRowIndexes:byExtendingSelection: needs an index set");
    unsigned last = indexes->lastIndex();
    if (last != NotFound && last >= unsigned(numberOfRows()))
        raise(NSRangeException, "row %u is past the table's %d rows", last, numberOfRows());
    auto rows = extend ? ns::dynamicCast<MutableIndexSet>(selection_->mutableCopy()) : MutableIndexSet::indexSet();
    rows->addIndexes(indexes);
    if (rows->count() > 1 && !allowsMultipleSelection_)
        raise(NSInvalidArgumentException, "the table selects one row at a time, not %u", rows->count());
    replaceSelection(rows, last == NotFound ? lastSelectedRow_ : int(last));
}

void TableView::selectRow(int row, bool extend) {
    // Checked before the conversion to unsigned, which would turn -1 into a huge row number.
    if (row < 0) raise(NSRangeException, "row %d is not a row", row);
    selectRowIndexes(IndexSet::indexSetWithIndex(unsigned(row)).get(), extend);
}

void TableView::deselectRow(int row) {
    if (!isRowSelected(row)) return;
    // The last selected row stays selected when the table must always have one; the call is
    // quietly ignored.
    if (!allowsEmptySelection_ && selection_->count() == 1) return;
    auto rows = ns::dynamicCast<MutableIndexSet>(selection_->mutableCopy());
    rows->removeIndex(unsigned(row));
    replaceSelection(rows, lastSelectedRow_ == row ? -1 : lastSelectedRow_);
}

void TableView::deselectAll(Object*) {
    if (allowsEmptySelection_) replaceSelection(MutableIndexSet::indexSet(), -1);
}

void TableView::selectAll(Object*) {
    if (!allowsMultipleSelection_ || numberOfRows() == 0) return;
    auto rows = MutableIndexSet::indexSet();
    rows->addIndexesInRange(Range{0, unsigned(numberOfRows())});
    replaceSelection(rows, numberOfRows() - 1);
}

Ref<IndexSet> TableView::selectedRowIndexes() const { return ns::dynamicCast<IndexSet>(selection_->copy()); }

// Prefers the row chosen last, as long as it is still selected. Otherwise it gives the highest
// selected row: with {2, 5, 9} selected and no last row on record, the answer is 9. With nothing
// selected it is -1.
int TableView::selectedRow() const {
    if (isRowSelected(lastSelectedRow_)) return lastSelectedRow_;
    unsigned last = selection_->lastIndex();
    return last == NotFound ? -1 : int(last);
}

// The two ends may come in either order and both are included: from 6 to 3 covers rows 3, 4, 5 and
// 6. Rows that the delegate refuses are left out, so the result can have gaps or be empty.
Ref<IndexSet> TableView::selectableRows(int from, int to) const {
    auto rows = MutableIndexSet::indexSet();
    for (int row = std::min(from, to); row <= std::max(from, to); ++row)
        if (delegateAllowsRow(row)) rows->addIndex(unsigned(row));
    return rows;
}

// Turns a click into a selection, asking the delegate before each change. The anchor is the fixed
// end of a shift-click range. With the anchor at 2 and row 4 refused, a shift-click on 5 selects
// {2, 3, 5}; the anchor stays at 2, so a shift-click on 0 then selects {0, 1, 2}. A command-click
// on a selected row takes it out. A click below the rows clears the selection if it may be empty.
void TableView::selectRowForClick(int row, unsigned modifiers) {
    if (row < 0) {
        if (allowsEmptySelection_ && selection_->count() > 0 && delegateAllowsSelectionChange()) deselectAll(nullptr);
        return;
    }
    if (!delegateAllowsSelectionChange()) return;
    bool multiple = allowsMultipleSelection_;
    if ((modifiers & CommandKeyMask) && isRowSelected(row)) {
        deselectRow(row);
        anchorRow_ = row;
        return;
    }
    if ((modifiers & ShiftKeyMask) && multiple && anchorRow_ >= 0 && anchorRow_ < numberOfRows()) {
        // The range from the anchor replaces the rows selected before (command-shift adds to them).
        Ref<IndexSet> rows = selectableRows(anchorRow_, row);
        if (rows->count() == 0) return;
        auto all = (modifiers & CommandKeyMask) ? ns::dynamicCast<MutableIndexSet>(selection_->mutableCopy())
                                                : MutableIndexSet::indexSet();
        all->addIndexes(rows.get());
        // The clicked row counts as the last one only if the delegate let it in; otherwise the
        // highest row of the new range does.
        replaceSelection(all, rows->containsIndex(unsigned(row)) ? row : int(rows->lastIndex()));
        return;
    }
    if (!delegateAllowsRow(row)) return;
    anchorRow_ = row;
    // The modifiers extend only where several rows may be selected, since extending in a
    // single-row table would make selectRowIndexes() raise.
    selectRow(row, (modifiers & (CommandKeyMask | ShiftKeyMask)) && multiple);
}

// ---- Events ---------------------------------------------------------------------

void TableView::keyDown(Event* event) {
    const char16_t key = event->firstCharacter();
    const bool arrow = key == UpArrowFunctionKey || key == DownArrowFunctionKey;
    if (!arrow || (event->modifierFlags() & (CommandKeyMask | ControlKeyMask | AlternateKeyMask)) || editor_) {
        View::keyDown(event);
        return;
    }
    const int rows = numberOfRows(), step = key == UpArrowFunctionKey ? -1 : 1, current = selectedRow();
    int row = current < 0 ? (step < 0 ? rows - 1 : 0) : current + step;
    while (row >= 0 && row < rows && !delegateAllowsRow(row)) row += step;
    if (row < 0 || row >= rows || row == current || !delegateAllowsSelectionChange()) return;
    anchorRow_ = row;
    selectRow(row, false);
    scrollRowToVisible(row);
}

// Records the press for mouseDragged() and mouseUp(), then selects, and only then edits, toggles a
// button cell or sends the action. The clicked row and column are stored first, so an action that
// asks for them gets this click's.
void TableView::mouseDown(Event* event) {
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    int row = rowAtPoint(point), column = columnAtPoint(point);
    clickedRow_ = row;
    clickedColumn_ = column;
    pressPoint_ = point;
    pressRow_ = row;
    draggingRows_ = false;
    // A plain press on one of several selected rows may start dragging them
    // all: the selection narrows to the row only at a release without a drag.
    deferredSelection_ = row >= 0 && isRowSelected(row) && numberOfSelectedRows() > 1 &&
                         !(event->modifierFlags() & (ShiftKeyMask | CommandKeyMask)) &&
                         event->clickCount() == 1;
    if (!deferredSelection_) selectRowForClick(row, event->modifierFlags());
    if (event->clickCount() >= 2) {
        // Clears the pressed row so that moving the mouse after a double click does not start a
        // row drag.
        pressRow_ = -1;
        // A table with a double action keeps it; without one, a double click edits the cell.
        if (!doubleAction_.isNull()) {
            if (row >= 0) ns::sendAction(doubleAction_, target(), this);
        } else if (row >= 0 && column >= 0 && canEdit(column, row)) {
            editColumn(column, row, event, true);
        }
        return;
    }
    // Looks at the selection after the click was handled: a command-click that has just deselected
    // the row, or a row the delegate refused, does not toggle the button cell in it.
    if (row >= 0 && column >= 0 && isRowSelected(row)) clickDataCell(column, row);
    if (!action_.isNull()) ns::sendAction(action_, target(), this);
}

// A press starts at most one drag. Motion of 3 across and 2 down is about 3.6 points and is
// ignored; 3 and 3 is about 4.2 and starts it. The flag is set before startRowDrag(), and the
// pressed row is cleared after it, because startRowDrag() still needs that row.
void TableView::mouseDragged(Event* event) {
    if (pressRow_ < 0 || draggingRows_) return;
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    // A few points of motion before it counts as a drag, not a shaky click.
    if (std::hypot(point.x - pressPoint_.x, point.y - pressPoint_.y) < 4) return;
    draggingRows_ = true;
    startRowDrag(event);
    pressRow_ = -1;
}

void TableView::mouseUp(Event*) {
    // Does the narrowing that mouseDown() put off: a plain click on one of several selected rows
    // leaves just that row. Passing no modifiers makes it an ordinary click. The exchange clears
    // the flag, so it acts once per press.
    if (std::exchange(deferredSelection_, false) && !draggingRows_ && clickedRow_ >= 0)
        selectRowForClick(clickedRow_, 0);
    pressRow_ = -1;
    draggingRows_ = false;
}

bool TableView::startRowDrag(Event* event) {
    // The data source puts the rows on the pasteboard and has the final say. The first form it
    // implements is used: items for an outline, then an index set, then an array of row numbers.
    // If it implements none, or answers no, there is no drag.
    Object* source = dataSource_.get();
    if (!source) return false;
    // The dragged rows: the selection when the press was on a selected row, else the pressed row.
    Ref<IndexSet> rows =
        isRowSelected(pressRow_) ? selectedRowIndexes() : IndexSet::indexSetWithIndex(unsigned(pressRow_));
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    Ref<Object> answer;
    bool written = false;
    auto* outline = dynamicCast<OutlineView>(this);
    if (outline && source->respondsToSelector(SEL("outlineView:writeItems:toPasteboard:"))) {
        // An outline's data source is given the rows' items.
        std::vector<Ref<Object>> items;
        // The end of a run is one past its last row, so a run from 3 to 6 stands for rows 3, 4 and
        // 5.
        for (const auto& run : rows->runs())
            for (unsigned row = run.first; row < run.end; ++row)
                items.push_back(Ref<Object>(outline->itemAtRow(int(row))));
        written = sendWithArguments(source, SEL("outlineView:writeItems:toPasteboard:"),
                                    {this, make<Array>(items).get(), pasteboard}, &answer) &&
                  answer && fromObject<bool>(answer.get());
    } else if (source->respondsToSelector(SEL("tableView:writeRowsWithIndexes:toPasteboard:"))) {
        written = sendWithArguments(source, SEL("tableView:writeRowsWithIndexes:toPasteboard:"),
                                    {this, rows.get(), pasteboard}, &answer) &&
                  answer && fromObject<bool>(answer.get());
    } else if (source->respondsToSelector(SEL("tableView:writeRows:toPasteboard:"))) {
        std::vector<Ref<Object>> numbers;
        for (const auto& run : rows->runs())
            for (unsigned row = run.first; row < run.end; ++row)
                numbers.push_back(toObject(int(row)));
        written = sendWithArguments(source, SEL("tableView:writeRows:toPasteboard:"),
                                    {this, make<Array>(numbers).get(), pasteboard}, &answer) &&
                  answer && fromObject<bool>(answer.get());
    }
    if (!written) return false;
    // The image: the dragged rows' outline, as wide as the visible part of the table.
    Rect visible = visibleRect();
    // The image reaches from the first dragged row to the last, including unselected rows between
    // them. Dragging rows 2 and 5 gives one block four rows high.
    Rect first = rectOfRow(int(rows->firstIndex())), last = rectOfRow(int(rows->lastIndex()));
    Rect span = MakeRect(visible.origin.x, first.origin.y, std::max(1.0f, visible.size.width),
                         std::max(1.0f, MaxY(last) - first.origin.y));
    auto image = make<Image>(span.size);
    image->lockFocus();
    Color::colorWithCalibratedWhite(0.5f, 0.35f)->setFill();
    RectFill(MakeRect(0, 0, span.size.width, span.size.height));
    image->unlockFocus();
    // In this flipped view an image's origin is its bottom left: the bottom of the span.
    dragImage(image.get(), MakePoint(span.origin.x, MaxY(span)), Size{}, event, pasteboard, this, true);
    return true;
}

// ---- Editing in place -------------------------------------------------------------

bool TableView::canEdit(int column, int row) const {
    // The window is needed because the field editor comes from it. The same checks serve double
    // clicks, editColumn() and the search in nextEditedCell(), so Tab and Return skip the cells
    // that a double click would not open.
    if (column < 0 || column >= numberOfColumns() || row < 0 || row >= numberOfRows() || !window())
        return false;
    TableColumn* tableColumn = columns_[column].get();
    Cell* cell = tableColumn->dataCellForRow(row);
    if (!tableColumn->isEditable() || !dynamicCast<TextFieldCell>(cell)) return false;
    // Text typed where the data source cannot take it would be lost.
    Object* source = dataSource_.get();
    auto* outline = dynamicCast<OutlineView>(const_cast<TableView*>(this));
    if (!source || !source->respondsToSelector(outline ? SEL("outlineView:setObjectValue:forTableColumn:byItem:")
                                                       : SEL("tableView:setObjectValue:forTableColumn:row:")))
        return false;
    Object* delegate = delegate_.get();
    SEL ask("tableView:shouldEditTableColumn:row:");
    Ref<Object> answer;
    // An outline's delegate is asked about the row's item.
    SEL askOutline("outlineView:shouldEditTableColumn:item:");
    if (outline && delegate && delegate->respondsToSelector(askOutline) &&
        sendWithArguments(delegate, askOutline, {outline, tableColumn, outline->itemAtRow(row)}, &answer))
        return answer && fromObject<bool>(answer.get());
    // Reached by an outline too, when its delegate does not answer the item question. With no
    // delegate answering either form, the cell may be edited.
    if (delegate && delegate->respondsToSelector(ask) &&
        sendWithArguments(delegate, ask, {const_cast<TableView*>(this), tableColumn, toObject(row).get()},
                          &answer))
        return answer && fromObject<bool>(answer.get());
    return true;
}

// Opens the field editor over one cell, or does nothing if canEdit() says no. Any running edit is
// ended first, since the window's shared editor can serve one place at a time; if that edit
// refuses to end, the new one is not started. The row becomes the sole selection before the editor
// is placed.
void TableView::editColumn(int column, int row, Event*, bool select) {
    if (!canEdit(column, row)) return;
    Window* w = window();
    // Moving the first responder runs delegate and data source code, which may release the table
    // while this method is still using it.
    Ref<TableView> keep(this);
    // Another edit, here or in a control of the window, ends first as the user would end it.
    if (View* editing = dynamicCast<View>(w->firstResponder());
        editing && editing == w->fieldEditor(false, nullptr))
        if (!w->makeFirstResponder(this)) return;
    View* editor = w->fieldEditor(true, this);
    if (!editor) return;
    Ref<View> keepEditor(editor);
    w->endEditingFor(nullptr);
    if (!isRowSelected(row) || numberOfSelectedRows() != 1) {
        anchorRow_ = row;
        selectRowIndexes(IndexSet::indexSetWithIndex(unsigned(row)).get(), false);
    }
    // The cell itself, not only its row: in a table wider than its view the
    // column may lie beside what shows.
    scrollRectToVisible(frameOfCellAtColumnRow(column, row));
    TableColumn* tableColumn = columns_[column].get();
    Cell* cell = tableColumn->dataCellForRow(row);
    Ref<Object> value = objectValueForCell(tableColumn, row);
    cell->setObjectValue(value.get());
    editor->setFrame(frameOfCellAtColumnRow(column, row));
    editor->performSelector(SEL("setString:"), toObject(cell->stringValue()).get());
    if (editor->respondsToSelector(SEL("setEditable:")))
        editor->performSelector(SEL("setEditable:"), toObject(true).get());
    if (editor->respondsToSelector(SEL("setFont:"))) editor->performSelector(SEL("setFont:"), cell->font());
    editor->performSelector(SEL("setDelegate:"), this);
    // These fields are set before the editor becomes first responder, because the text callbacks
    // look at them: textShouldEndEditing() and textDidEndEditing() take no action while editor_ is
    // null.
    editor_ = editor;
    editedColumn_ = column;
    editedRow_ = row;
    addSubview(editor);
    if (!w->makeFirstResponder(editor)) {
        // The window would not give the editor the focus, so it is taken down again without
        // storing anything.
        finishEditing(false);
        return;
    }
    if (select && editor->respondsToSelector(SEL("selectAll:")))
        editor->performSelector(SEL("selectAll:"), this);
}

bool TableView::textShouldBeginEditing(Object* text) {
    SEL ask("control:textShouldBeginEditing:");
    if (Object* d = delegate_.get(); d && d->respondsToSelector(ask))
        return fromObject<bool>(d->performSelector(ask, this, text).get());
    return true;
}

// The text is put into the data cell to find out whether it can be read as a value. Returning
// false keeps the edit open. The delegate is asked only about text that passed this test, and
// nothing reaches the data source until finishEditing().
bool TableView::textShouldEndEditing(Object* text) {
    if (!editor_) return true;
    TableColumn* tableColumn = columns_[editedColumn_].get();
    Cell* cell = tableColumn->dataCellForRow(editedRow_);
    cell->setStringValue(fromObject<std::string>(editor_->performSelector(SEL("string")).get()));
    if (!cell->hasValidObjectValue()) {
        // Text the formatter cannot read stays in the editor for the user to correct.
        Beep();
        return false;
    }
    SEL ask("control:textShouldEndEditing:");
    if (Object* d = delegate_.get(); d && d->respondsToSelector(ask))
        return fromObject<bool>(d->performSelector(ask, this, text).get());
    return true;
}

// The key that ended the edit decides what follows. Cancel drops the text, while anything else
// commits it. Return, Tab and back-tab then open the next cell that can be edited. A notification
// that names no movement commits and stays put.
void TableView::textDidEndEditing(Object* notification) {
    if (!editor_) return;
    Ref<TableView> keep(this);
    int movement = OtherTextMovement;
    if (auto* note = dynamicCast<Notification>(notification); note && note->userInfo())
        if (Object* value = note->userInfo()->objectForKey(NSTextMovementUserInfoKey))
            movement = fromObject<int>(value);
    // Copied first, because finishEditing() resets both fields to -1 and the search has to start
    // from the old cell.
    int column = editedColumn_, row = editedRow_;
    finishEditing(movement != CancelTextMovement);
    if (nextEditedCell(movement, &column, &row)) editColumn(column, row, nullptr, true);
}

// Return looks straight down the same column. Tab and back-tab go cell by cell and wrap at the row
// ends: in a table of 3 columns, Tab from column 2 of row 4 goes to column 0 of row 5, and
// back-tab from column 0 of row 4 goes to column 2 of row 3. The search stops at the first or last
// row without wrapping around the table, and the outputs are written only on success.
bool TableView::nextEditedCell(int movement, int* column, int* row) const {
    if (movement == ReturnTextMovement) {
        for (int r = *row + 1; r < numberOfRows(); ++r)
            if (canEdit(*column, r)) return *row = r, true;
        return false;
    }
    if (movement != TabTextMovement && movement != BacktabTextMovement) return false;
    int step = movement == TabTextMovement ? 1 : -1, columns = numberOfColumns();
    int c = *column, r = *row;
    for (;;) {
        c += step;
        if (c >= columns) c = 0, ++r;
        if (c < 0) c = columns - 1, --r;
        if (r < 0 || r >= numberOfRows()) return false;
        if (c == *column && r == *row) return false;
        if (canEdit(c, r)) return *column = c, *row = r, true;
    }
}

void TableView::finishEditing(bool commit) {
    // Emptying editor_ first guards against re-entry: giving up the focus below can report the end
    // of editing again, and textDidEndEditing() then returns at once. The local reference keeps
    // the editor alive until this method is done with it.
    Ref<View> editor = std::exchange(editor_, nullptr);
    if (!editor) return;
    int column = editedColumn_, row = editedRow_;
    editedColumn_ = editedRow_ = -1;
    // Read while the editor is still in place, before it loses its delegate and its superview.
    std::string text = fromObject<std::string>(editor->performSelector(SEL("string")).get());
    editor->performSelector(SEL("setDelegate:"), static_cast<Object*>(nullptr));
    if (Window* w = window(); w && w->firstResponder() == editor.get()) w->makeFirstResponder(this);
    editor->removeFromSuperview();
    // The indexes are checked again because columns or rows may have gone since the edit began.
    // The text passes through the cell so that the data source receives the cell's object value;
    // if the cell has none, it receives the plain string.
    if (commit && column >= 0 && column < numberOfColumns() && row >= 0 && row < numberOfRows()) {
        TableColumn* tableColumn = columns_[column].get();
        Cell* cell = tableColumn->dataCellForRow(row);
        cell->setStringValue(text);
        Ref<Object> value = cell->objectValue();
        setObjectValueForCell(value ? value.get() : toObject(text).get(), tableColumn, row);
    }
    setNeedsDisplayInRect(rectOfRow(row));
}

// Throws away the typed text and reports whether there was an edit to end.
bool TableView::abortEditing() {
    if (!editor_) return false;
    finishEditing(false);
    return true;
}

// ---- Column headers -----------------------------------------------------------------

void TableView::setIndicatorImage(Image* image, TableColumn* column) {
    // Removes the column's earlier entry and any entry whose column reference is now empty, so a
    // column has at most one image. A null image therefore just clears it.
    std::erase_if(indicatorImages_,
                  [&](const auto& entry) { return !entry.first || entry.first.get() == column; });
    if (image && column) indicatorImages_.emplace_back(column, Ref<Image>(image));
    if (headerView_) headerView_->setNeedsDisplay(true);
}

Image* TableView::indicatorImageInTableColumn(TableColumn* column) const {
    for (const auto& [tableColumn, image] : indicatorImages_)
        if (tableColumn.get() == column) return image.get();
    return nullptr;
}

// ---- Drops ----------------------------------------------------------------------------

void TableView::setDropRow(int row, int operation) {
    dropRow_ = row;
    dropOperation_ = operation == TableViewDropAbove ? TableViewDropAbove : TableViewDropOn;
}

Rect TableView::dropFeedbackRect() const {
    if (!dropShown_ || dropRow_ < 0) return Rect{};
    float width = bounds().size.width;
    if (dropOperation_ == TableViewDropAbove) {
        float y = std::min<float>(dropRow_, numberOfRows()) * rowPitch();
        return MakeRect(0, std::max(0.0f, y - 1), width, 2);
    }
    return rectOfRow(dropRow_);
}

void TableView::setDropFeedback(int row, int operation) {
    Rect old = dropFeedbackRect();
    if (!IsEmptyRect(old)) setNeedsDisplayInRect(InsetRect(old, 0, -2));
    // Row -1 turns the feedback off, and performDragOperation() then refuses the drop without
    // asking the data source.
    dropShown_ = row >= 0;
    setDropRow(row, operation);
    Rect now = dropFeedbackRect();
    if (!IsEmptyRect(now)) setNeedsDisplayInRect(InsetRect(now, 0, -2));
}

// Proposes a place for the drop and lets the data source judge it. With rows 20 points high the
// edge zones are 5 points: 3 points into row 4 means above row 4, 10 points means on row 4, and 16
// points means above row 5. Below the last row, the proposal is to add at the end.
DragOperation TableView::draggingUpdated(DraggingInfo* info) {
    Point point = convertPointFromView(info->draggingLocation(), nullptr);
    int row = rowAtPoint(point), operation = TableViewDropOn;
    if (row < 0) {
        row = numberOfRows();
        operation = TableViewDropAbove;
    } else {
        // Near a row's top or bottom edge the drop goes between rows.
        Rect rect = rectOfRow(row);
        float y = point.y - rect.origin.y, quarter = rect.size.height / 4;
        if (y < quarter)
            operation = TableViewDropAbove;
        else if (y >= rect.size.height - quarter)
            operation = TableViewDropAbove, ++row;
    }
    // Stored before the data source is asked, so that a setDropRow() call made during validation
    // replaces the proposal. The stored values, not the local ones, are read back afterwards.
    setDropRow(row, operation);
    Ref<Object> answer;
    Object* source = dataSource_.get();
    DragOperation result = DragOperationNone;
    if (source && sendWithArguments(source, SEL("tableView:validateDrop:proposedRow:proposedDropOperation:"),
                                    {this, info, toObject(row).get(), toObject(operation).get()}, &answer))
        result = answer ? fromObject<DragOperation>(answer.get()) : DragOperationNone;
    // The data source may have retargeted the drop.
    setDropFeedback(result == DragOperationNone ? -1 : dropRow_, dropOperation_);
    return result;
}

void TableView::draggingExited(DraggingInfo*) {
    setDropFeedback(-1, TableViewDropOn);
}

bool TableView::performDragOperation(DraggingInfo* info) {
    Ref<Object> answer;
    Object* source = dataSource_.get();
    // The answer is worked out before the feedback is cleared, as clearing it overwrites the drop
    // row that is sent here.
    bool accepted =
        dropShown_ && source &&
        sendWithArguments(source, SEL("tableView:acceptDrop:row:dropOperation:"),
                          {this, info, toObject(dropRow_).get(), toObject(dropOperation_).get()}, &answer) &&
        answer && fromObject<bool>(answer.get());
    setDropFeedback(-1, TableViewDropOn);
    return accepted;
}

// Toggles a check box or similar button cell with a single click. The current value is loaded from
// the data source first, since the cell may still hold what it was last given for another row. The
// new state is then sent back, and the row is redrawn from what the data source now returns.
void TableView::clickDataCell(int column, int row) {
    TableColumn* tableColumn = columns_[column].get();
    auto* button = dynamicCast<ButtonCell>(tableColumn->dataCellForRow(row));
    if (!tableColumn->isEditable() || !button || !button->isEnabled()) return;
    Ref<Object> value = objectValueForCell(tableColumn, row);
    button->setObjectValue(value.get());
    button->setNextState();
    setObjectValueForCell(button->objectValue(), tableColumn, row);
    setNeedsDisplayInRect(rectOfRow(row));
}

// ---- Drawing --------------------------------------------------------------------

void TableView::setGridStyleMask(unsigned mask) {
    gridStyleMask_ = mask;
    setNeedsDisplay(true);
}

void TableView::setGridColor(Color* color) {
    gridColor_ = color ? Ref<Color>(color) : Color::gridColor();
    setNeedsDisplay(true);
}

void TableView::setBackgroundColor(Color* color) {
    backgroundColor_ = color ? Ref<Color>(color) : Color::controlBackgroundColor();
    setNeedsDisplay(true);
}

// Fills the cell for one row just before it is used; it should not be kept, as the next call may
// refill the same cell. The delegate comes last, so its changes to the cell win over the value and
// highlight set here. Both indexes must be valid, because the column is not checked.
Cell* TableView::preparedCellAtColumnRow(int column, int row) {
    TableColumn* tableColumn = columns_[column].get();
    Cell* cell = tableColumn->dataCellForRow(row);
    Ref<Object> value = objectValueForCell(tableColumn, row);
    cell->setObjectValue(value.get());
    cell->setHighlighted(isRowSelected(row));
    tellDelegateWillDisplayCell(cell, tableColumn, row);
    return cell;
}

void TableView::tellDelegateWillDisplayCell(Cell* cell, TableColumn* column, int row) {
    if (Object* delegate = delegate_.get())
        sendWithArguments(delegate, SEL("tableView:willDisplayCell:forTableColumn:row:"),
                          {this, cell, column, toObject(row).get()});
}

void TableView::highlightSelectionInClipRect(Rect clipRect) {
    Color::selectedControlColor()->setFill();
    for (const auto& run : selection_->runs())
        for (unsigned row = run.first; row < run.end; ++row) {
            Rect rect = IntersectionRect(rectOfRow(int(row)), clipRect);
            if (!IsEmptyRect(rect)) RectFill(rect);
        }
}

// Cells outside the clip are skipped before they are prepared, so the data source is not asked for
// values that will not be drawn.
void TableView::drawRow(int row, Rect clipRect) {
    for (int column = 0; column < numberOfColumns(); ++column) {
        Rect frame = frameOfCellAtColumnRow(column, row);
        if (IsEmptyRect(IntersectionRect(frame, clipRect))) continue;
        preparedCellAtColumnRow(column, row)->drawWithFrame(frame, this);
    }
}

// Lines lie on the last point inside each column or row: a column from 0 to 103 gets its line from
// 102 to 103. Vertical lines run the full height of the clip, also below the last row, while
// horizontal ones stop with the rows.
void TableView::drawGridInClipRect(Rect clipRect) {
    if (gridStyleMask_ == TableViewGridNone) return;
    gridColor_->setFill();
    if (gridStyleMask_ & TableViewSolidVerticalGridLineMask)
        for (int column = 0; column < numberOfColumns(); ++column) {
            Rect rect = rectOfColumn(column);
            RectFill(IntersectionRect(MakeRect(MaxX(rect) - 1, clipRect.origin.y, 1, clipRect.size.height), clipRect));
        }
    if (gridStyleMask_ & TableViewSolidHorizontalGridLineMask)
        for (int row = 0; row < numberOfRows(); ++row) {
            Rect rect = rectOfRow(row);
            // Rows come in order from top to bottom, so once one starts below the clip the rest do
            // too.
            if (rect.origin.y > MaxY(clipRect)) break;
            RectFill(IntersectionRect(MakeRect(clipRect.origin.x, MaxY(rect) - 1, clipRect.size.width, 1), clipRect));
        }
}

// Paints in layers, each over the one before: background, selection, cells, grid, drop feedback.
// Filling the selection after the cells would cover their contents.
void TableView::drawRect(Rect rect) {
    backgroundColor_->setFill();
    RectFill(rect);
    highlightSelectionInClipRect(rect);
    int rows = numberOfRows();
    // Limits the work to rows that touch the dirty area. With rows 20 points apart, a rectangle
    // from y 30 to 70 gives rows 1 to 3, or 1 to 2 if the table has three rows. An empty table
    // makes the last row -1, so the loop does not run.
    int first = std::max(0, int(std::floor(rect.origin.y / rowPitch())));
    int last = std::min(rows - 1, int(std::floor(MaxY(rect) / rowPitch())));
    for (int row = first; row <= last; ++row) drawRow(row, rect);
    drawGridInClipRect(rect);
    // A drop between rows is a filled line; a drop on a row is a frame 2 points thick, drawn just
    // inside the row so that its contents stay visible.
    if (Rect feedback = dropFeedbackRect(); !IsEmptyRect(IntersectionRect(feedback, rect))) {
        Color::alternateSelectedControlColor()->set();
        if (dropOperation_ == TableViewDropAbove)
            RectFill(feedback);
        else
            FrameRectWithWidth(InsetRect(feedback, 1, 1), 2);
    }
}

} // namespace ns
