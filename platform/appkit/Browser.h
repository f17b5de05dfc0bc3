#pragma once
// Columns of a hierarchy side by side: each column is a matrix of browser
// cells in a scroll view, and selecting a branch in one column fills the
// next. The delegate supplies the rows, either passively (a count, then each
// cell to fill in: browser:numberOfRowsInColumn: and
// browser:willDisplayCell:atRow:column:) or actively (it fills the matrix
// itself: browser:createRowsForColumn:inMatrix:). A path names the selected
// cells from column 0 on, each after the path separator.
#include "appkit/Control.h"
#include "appkit/Matrix.h"
#include "appkit/ScrollView.h"

#include <vector>

namespace ns {

class NS_EXPORT Browser : public Control {
    NS_OBJECT(Browser, Control)
    struct Meta : Control::Meta {
        // The columns' matrices hold the cells; the browser has none of its own.
        Class* defaultCellClass() const override { return nullptr; }
    };
    static void describeClass(ClassBuilder<Browser>& b);

    // The cells of new columns: copies of the prototype if set, else of the cell class.
    Class* cellClass() const { return cellClass_; }
    // The class of the column matrices (a Matrix subclass; nil: Matrix).
    Class* matrixClass() const { return matrixClass_; }
    void setMatrixClass(Class* cls);
    // Classes that are not cells are refused (the class stays as it was).
    void setCellClass(Class* cls);
    Cell* cellPrototype() const { return prototype_.get(); }
    void setCellPrototype(Cell* cell) { prototype_ = Ref<Cell>(cell); }

    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }

    // Loading.
    // Drops every column and loads column 0 afresh.
    void loadColumnZero();
    bool isLoaded() const { return !columns_.empty(); }
    // Loads the column after the last one.
    void addColumn();
    // Asks the delegate for the column's rows again, keeping the selected
    // titles that are still there; the column becomes the last one.
    void reloadColumn(long column);
    // Reloads the visible columns the delegate says are out of date (browser:isColumnValid:).
    void validateVisibleColumns();

    // Columns.
    long lastColumn() const { return static_cast<long>(columns_.size()) - 1; }
    // Drops the columns after `column` (and, for -1, all of them).
    void setLastColumn(long column);
    long firstVisibleColumn() const { return firstVisibleColumn_; }
    long lastVisibleColumn() const;
    long numberOfVisibleColumns() const;
    long maxVisibleColumns() const { return maxVisibleColumns_; }
    void setMaxVisibleColumns(long count);
    float minColumnWidth() const { return minColumnWidth_; }
    void setMinColumnWidth(float width);
    void scrollColumnToVisible(long column);
    Matrix* matrixInColumn(long column) const;
    // The column that shows `matrix`, or -1.
    long columnOfMatrix(const Matrix* matrix) const;
    float columnWidth() const;
    // The room of a column's cells for a column width, and back: the scroller and borders.
    float columnContentWidthForColumnWidth(float width) const;
    float columnWidthForColumnContentWidth(float width) const;
    Rect frameOfColumn(long column) const;
    Rect titleFrameOfColumn(long column) const;

    // Titles: the delegate's (browser:titleOfColumn:) when it has them, else
    // the set ones; column n's default is the selected title of column n - 1.
    bool isTitled() const { return titled_; }
    void setTitled(bool flag);
    std::string titleOfColumn(long column) const;
    void setTitleOfColumn(const std::string& title, long column);
    float titleHeight() const { return titled_ ? 21 : 0; }

    // Paths.
    const std::string& pathSeparator() const { return pathSeparator_; }
    // An empty separator is refused.
    void setPathSeparator(const std::string& separator);
    std::string path() const { return pathToColumn(lastColumn() + 1); }
    // The separator, then the selected titles of the columns before `column`, each after a separator.
    std::string pathToColumn(long column) const;
    // Selects the named cells column by column from column 0; false (with the
    // columns that matched kept) when the path does not start with the
    // separator or a name is not in its column.
    bool setPath(const std::string& path);

    // Selection.
    Cell* selectedCell() const override;
    Ref<Array> selectedCells() const;
    // The last column with a selection, or -1.
    long selectedColumn() const;
    long selectedRowInColumn(long column) const;
    Cell* selectedCellInColumn(long column) const;
    Cell* loadedCellAtRow(long row, long column) const;
    // Selects a row (through the delegate's browser:selectRow:inColumn: when it
    // has one), drops the columns after it and, for a branch, loads the next one.
    void selectRowInColumn(long row, long column);
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool flag);
    bool allowsEmptySelection() const { return allowsEmptySelection_; }
    void setAllowsEmptySelection(bool flag);
    bool sendsActionOnArrowKeys() const { return sendsActionOnArrowKeys_; }
    void setSendsActionOnArrowKeys(bool flag) { sendsActionOnArrowKeys_ = flag; }

    Object* target() const override { return target_.get(); }
    void setTarget(Object* target) override { target_ = target; }
    SEL action() const override { return action_; }
    void setAction(SEL action) override { action_ = action; }
    SEL doubleAction() const { return doubleAction_; }
    void setDoubleAction(SEL action) { doubleAction_ = action; }
    bool sendAction();
    bool sendDoubleAction();

    // What a column's matrix sends on a click and a double click.
    void matrixClicked(Object* sender);
    void matrixDoubleClicked(Object* sender);

    // Up and down move within the selected column, left back to the parent's
    // column, right into the selected branch's column.
    void keyDown(Event* event) override;
    bool acceptsFirstResponder() override { return true; }
    void moveUp(Object*) { moveVertically(-1); }
    void moveDown(Object*) { moveVertically(1); }
    void moveLeft(Object* sender);
    void moveRight(Object* sender);

    void setFrame(Rect frame) override;
    void tile();
    bool isFlipped() const override { return true; }
    void drawRect(Rect rect) override;

protected:
    Browser() : Browser(Rect{}) {}
    explicit Browser(Rect frame);

private:
    struct Column {
        Ref<ScrollView> scrollView;
        Ref<Matrix> matrix;
        std::string title;
    };

    Ref<Matrix> makeMatrix();
    void fillMatrix(Matrix* matrix, long column);
    void loadColumn(long column);
    // After the selection in `column` changed: the columns after it go and a
    // lone selected branch opens the next.
    void selectionChangedInColumn(long column);
    void moveVertically(long step);
    Object* delegateFor(const char* selector) const;

    Class* cellClass_;
    Class* matrixClass_ = nullptr;
    Ref<Cell> prototype_;
    Weak<Object> delegate_;
    std::vector<Column> columns_;
    long firstVisibleColumn_ = 0;
    long maxVisibleColumns_ = 3;
    float minColumnWidth_ = 100;
    bool titled_ = true;
    std::string pathSeparator_ = "/";
    bool allowsMultipleSelection_ = false;
    bool allowsEmptySelection_ = true;
    bool sendsActionOnArrowKeys_ = true;
    Weak<Object> target_;
    SEL action_;
    SEL doubleAction_;
};

} // namespace ns
