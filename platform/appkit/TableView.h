#pragma once
// Rows of values in columns, asked of a data source by selector
// (numberOfRowsInTableView:, tableView:objectValueForTableColumn:row:,
// tableView:setObjectValue:forTableColumn:row:), drawn with each column's data
// cell, and selected by rows as an index set. The delegate may veto a row
// (tableView:shouldSelectRow:), adjust a cell before it draws
// (tableView:willDisplayCell:forTableColumn:row:) and hears the table's
// notifications through its tableViewSelectionDidChange:-style methods.
// Rows run down from the top (the view is flipped); each row is the row
// height plus the vertical intercell spacing tall, each column its width
// plus the horizontal spacing wide. Data source, delegate and target are weak.
#include "appkit/Color.h"
#include "appkit/DragOperation.h"
#include "appkit/TableColumn.h"
#include "appkit/View.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Selector.h"
#include "foundation/values/IndexSet.h"

namespace ns {

class Array;
class DraggingInfo;
class Image;
class TableHeaderView;

enum TableViewGridLineStyle : unsigned {
    TableViewGridNone = 0,
    TableViewSolidVerticalGridLineMask = 1,
    TableViewSolidHorizontalGridLineMask = 2,
};

enum TableViewColumnAutoresizingStyle : int {
    TableViewNoColumnAutoresizing = 0,
    TableViewUniformColumnAutoresizingStyle = 1,
    TableViewSequentialColumnAutoresizingStyle = 2,
    TableViewReverseSequentialColumnAutoresizingStyle = 3,
    TableViewLastColumnOnlyAutoresizingStyle = 4,
    TableViewFirstColumnOnlyAutoresizingStyle = 5,
};

// Where a drop goes: onto a row, or between it and the row above.
enum TableViewDropOperation : int { TableViewDropOn = 0, TableViewDropAbove = 1 };

NS_EXPORT_STRINGS(TableViewSelectionDidChangeNotification, TableViewColumnDidMoveNotification,
                  TableViewColumnDidResizeNotification);

class NS_EXPORT TableView : public View {
    NS_OBJECT(TableView, View)
    static void describeClass(ClassBuilder<TableView>& b);
    ~TableView() override;

    Object* dataSource() const { return dataSource_.get(); }
    void setDataSource(Object* dataSource);
    Object* delegate() const { return delegate_.get(); }
    // The delegate is made an observer of the notifications it has methods for.
    void setDelegate(Object* delegate);

    // ---- Columns ----
    const std::vector<Ref<TableColumn>>& tableColumns() const { return columns_; }
    Ref<Array> tableColumnArray() const;
    int numberOfColumns() const { return int(columns_.size()); }
    // A column belongs to one table at a time.
    void addTableColumn(TableColumn* column);
    void removeTableColumn(TableColumn* column);
    void moveColumn(int from, int to);
    int columnWithIdentifier(Object* identifier) const;
    TableColumn* tableColumnWithIdentifier(Object* identifier) const;
    // Called by a column whose width changed.
    void columnDidResize(TableColumn* column, float oldWidth);
    void sizeLastColumnToFit();
    int columnAutoresizingStyle() const { return autoresizingStyle_; }
    void setColumnAutoresizingStyle(int style) { autoresizingStyle_ = style; }
    TableColumn* highlightedTableColumn() const { return highlightedColumn_.get(); }
    void setHighlightedTableColumn(TableColumn* column);
    TableHeaderView* headerView() const { return headerView_.get(); }
    void setHeaderView(TableHeaderView* headerView);
    NS_OUTLET(View, cornerView, setCornerView)

    // ---- Rows ----
    int numberOfRows() const;
    // Asks the data source again for the number of rows (and redraws); the
    // selection loses rows that no longer exist.
    virtual void reloadData();
    virtual void noteNumberOfRowsChanged();
    float rowHeight() const { return rowHeight_; }
    void setRowHeight(float height);
    Size intercellSpacing() const { return intercellSpacing_; }
    void setIntercellSpacing(Size spacing);

    // ---- Geometry (this view's coordinates; -1 or an empty rect where there is none) ----
    int rowAtPoint(Point point) const;
    int columnAtPoint(Point point) const;
    Rect rectOfRow(int row) const;
    Rect rectOfColumn(int column) const;
    virtual Rect frameOfCellAtColumnRow(int column, int row) const;
    void scrollRowToVisible(int row);
    // Sizes the view to its rows and columns (at least its clip view's size) and the header to match.
    void tile();

    // ---- Selection ----
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool flag) { allowsMultipleSelection_ = flag; }
    bool allowsEmptySelection() const { return allowsEmptySelection_; }
    void setAllowsEmptySelection(bool flag) { allowsEmptySelection_ = flag; }
    bool allowsColumnReordering() const { return allowsColumnReordering_; }
    void setAllowsColumnReordering(bool flag) { allowsColumnReordering_ = flag; }
    bool allowsColumnResizing() const { return allowsColumnResizing_; }
    void setAllowsColumnResizing(bool flag) { allowsColumnResizing_ = flag; }
    // Rows past the last, or several rows without multiple selection, are
    // refused with an exception and the selection stays as it was.
    void selectRowIndexes(IndexSet* indexes, bool extend);
    void selectRow(int row, bool extend);
    void deselectRow(int row);
    void deselectAll(Object* sender);
    void selectAll(Object* sender);
    Ref<IndexSet> selectedRowIndexes() const;
    // The row selected last while it stays selected, else the last selected row; -1 for none.
    int selectedRow() const;
    int numberOfSelectedRows() const { return int(selection_->count()); }
    bool isRowSelected(int row) const { return row >= 0 && selection_->containsIndex(unsigned(row)); }

    // ---- Actions ----
    Object* target() const { return target_.get(); }
    void setTarget(Object* target) { target_ = target; }
    SEL action() const { return action_; }
    void setAction(SEL action) { action_ = action; }
    SEL doubleAction() const { return doubleAction_; }
    void setDoubleAction(SEL action) { doubleAction_ = action; }
    int clickedRow() const { return clickedRow_; }
    int clickedColumn() const { return clickedColumn_; }

    // ---- Editing in place ----
    // Edits the text cell at (column, row) in the window's field editor, the
    // row selected and scrolled to; `select` selects all its text. Only an
    // editable column's text cell is edited, with a data source that takes
    // values (tableView:setObjectValue:forTableColumn:row:) and a delegate
    // that agrees (tableView:shouldEditTableColumn:row:). The end commits
    // the text to the data source (through the cell's formatter), except
    // Escape; Return goes on to the next row's cell of the column, Tab and
    // Backtab to the next or previous editable cell. Editing ended any other
    // way (a click elsewhere, the window closing) commits and stops.
    virtual void editColumn(int column, int row, Event* event, bool select);
    int editedColumn() const { return editor_ ? editedColumn_ : -1; }
    int editedRow() const { return editor_ ? editedRow_ : -1; }
    View* currentEditor() const { return editor_.get(); }
    // Ends editing without committing; false when nothing was being edited.
    bool abortEditing();
    // The field editor's delegate messages.
    bool textShouldBeginEditing(Object* text);
    bool textShouldEndEditing(Object* text);
    void textDidEndEditing(Object* notification);

    // ---- Column headers ----
    // An image drawn at the right of a column's header (a sort indicator); nil removes it.
    void setIndicatorImage(Image* image, TableColumn* column);
    Image* indicatorImageInTableColumn(TableColumn* column) const;

    // ---- Dragging rows out and dropping onto rows ----
    // A press on a row then a drag of a few points asks the data source to
    // write the rows (tableView:writeRowsWithIndexes:toPasteboard:, else
    // tableView:writeRows:toPasteboard: with an array of row numbers) to the
    // drag pasteboard; when it does, the rows are dragged.
    void mouseDragged(Event* event) override;
    void mouseUp(Event* event) override;
    // Answers the operations a drag from the table allows: every one within the application, copy outside it.
    DragOperation draggingSourceOperationMaskForLocal(bool isLocal) {
        return isLocal ? DragOperationEvery : DragOperationCopy;
    }
    // The drop proposed while a drag moves over the table (registered for
    // its types): the row under the pointer, or above a row near its top or
    // below it near its bottom, checked with the data source's
    // tableView:validateDrop:proposedRow:proposedDropOperation:, which may
    // retarget it (setDropRow:dropOperation:). The drop feedback (a line
    // between rows, a frame round a row) shows until the drag leaves or drops
    // (tableView:acceptDrop:row:dropOperation:).
    void setDropRow(int row, int operation);
    int dropRow() const { return dropRow_; }
    int dropOperation() const { return dropOperation_; }
    // The feedback's rectangle for the current drop (empty for none).
    Rect dropFeedbackRect() const;
    DragOperation draggingEntered(DraggingInfo* info) { return draggingUpdated(info); }
    DragOperation draggingUpdated(DraggingInfo* info);
    void draggingExited(DraggingInfo* info);
    bool performDragOperation(DraggingInfo* info);

    // ---- Drawing ----
    unsigned gridStyleMask() const { return gridStyleMask_; }
    void setGridStyleMask(unsigned mask);
    Color* gridColor() const { return gridColor_.get(); }
    void setGridColor(Color* color);
    Color* backgroundColor() const { return backgroundColor_.get(); }
    void setBackgroundColor(Color* color);
    // The value the data source gives for a cell (nil without one).
    virtual Ref<Object> objectValueForCell(TableColumn* column, int row) const;
    // Readies a column's cell for a row: value, highlight, the delegate's say.
    Cell* preparedCellAtColumnRow(int column, int row);
    virtual void drawRow(int row, Rect clipRect);
    virtual void drawGridInClipRect(Rect clipRect);
    virtual void highlightSelectionInClipRect(Rect clipRect);

    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    bool acceptsFirstResponder() override { return true; }
    void drawRect(Rect rect) override;
    void mouseDown(Event* event) override;
    // The up and down arrows select the row above or below (the last or
    // first with none selected), passing over rows the delegate refuses.
    void keyDown(Event* event) override;
    void viewDidMoveToSuperview() override { tile(); }

protected:
    TableView() : TableView(Rect{}) {}
    explicit TableView(Rect frame);

    // What a click does to the selection, with the modifier flags held.
    virtual void selectRowForClick(int row, unsigned modifiers);
    // Rows between two ends of a range that the delegate lets be selected.
    Ref<IndexSet> selectableRows(int from, int to) const;
    virtual bool delegateAllowsRow(int row) const;
    bool delegateAllowsSelectionChange() const;
    // A click in an editable column whose cell is a button flips the cell and hands the value to the data source.
    void clickDataCell(int column, int row);
    virtual void setObjectValueForCell(Object* value, TableColumn* column, int row);
    // What subclasses ask of their data source and tell their delegate in place of the table's messages.
    virtual int countRows() const;
    // The next numberOfRows asks countRows again.
    void forgetRowCount() { numberOfRows_ = -1; }
    virtual void tellDelegateWillDisplayCell(Cell* cell, TableColumn* column, int row);
    virtual const char* selectionDidChangeNotificationName() const { return TableViewSelectionDidChangeNotification; }
    void replaceSelection(Ref<MutableIndexSet> rows, int lastRow);
    virtual void observeDelegate(Object* delegate, bool add);

private:
    float rowPitch() const { return rowHeight_ + intercellSpacing_.height; }
    bool canEdit(int column, int row) const;
    // The next cell to edit after (column, row) moving by `movement`; false at the end.
    bool nextEditedCell(int movement, int* column, int* row) const;
    void finishEditing(bool commit);
    bool startRowDrag(Event* event);
    void setDropFeedback(int row, int operation);

    Weak<Object> dataSource_;
    Weak<Object> delegate_;
    Weak<Object> target_;
    SEL action_, doubleAction_;
    std::vector<Ref<TableColumn>> columns_;
    Ref<TableHeaderView> headerView_;
    Ref<View> cornerView_;
    Weak<TableColumn> highlightedColumn_;
    mutable int numberOfRows_ = -1; // -1: not asked yet
    Ref<MutableIndexSet> selection_ = MutableIndexSet::indexSet();
    int lastSelectedRow_ = -1;
    int anchorRow_ = -1;
    int clickedRow_ = -1, clickedColumn_ = -1;
    float rowHeight_ = 17;
    Size intercellSpacing_{3, 2};
    unsigned gridStyleMask_ = TableViewGridNone;
    Ref<Color> gridColor_;
    Ref<Color> backgroundColor_;
    int autoresizingStyle_ = TableViewLastColumnOnlyAutoresizingStyle;
    bool allowsMultipleSelection_ = false;
    bool allowsEmptySelection_ = true;
    bool allowsColumnReordering_ = true;
    bool allowsColumnResizing_ = true;
    Ref<View> editor_;
    int editedColumn_ = -1, editedRow_ = -1;
    std::vector<std::pair<Weak<TableColumn>, Ref<Image>>> indicatorImages_;
    Point pressPoint_{};
    int pressRow_ = -1;
    bool draggingRows_ = false;
    bool deferredSelection_ = false;
    int dropRow_ = -1;
    int dropOperation_ = TableViewDropOn;
    bool dropShown_ = false;
};

} // namespace ns
