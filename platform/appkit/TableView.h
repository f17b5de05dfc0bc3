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
#include "appkit/TableColumn.h"
#include "appkit/View.h"
#include "foundation/runtime/Selector.h"
#include "foundation/values/IndexSet.h"

namespace ns {

class Array;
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

extern NS_EXPORT const char* const TableViewSelectionDidChangeNotification;
extern NS_EXPORT const char* const TableViewColumnDidMoveNotification;
extern NS_EXPORT const char* const TableViewColumnDidResizeNotification;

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
    View* cornerView() const { return cornerView_.get(); }
    void setCornerView(View* view) { cornerView_ = Ref<View>(view); }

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
    void drawGridInClipRect(Rect clipRect);
    void highlightSelectionInClipRect(Rect clipRect);

    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    bool acceptsFirstResponder() override { return true; }
    void drawRect(Rect rect) override;
    void mouseDown(Event* event) override;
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
};

} // namespace ns
