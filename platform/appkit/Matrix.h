#pragma once
// A grid of cells of one size, made from a prototype or a cell class, of
// which one (or, in list mode, several) is selected. In radio mode exactly
// one cell is on (none only when empty selection is allowed). Rows run from
// the top: the matrix is flipped. A cell without an action of its own sends
// the matrix's; a double click sends the double action.
#include "appkit/Control.h"
#include "foundation/runtime/Outlet.h"

#include <vector>

namespace ns {

enum MatrixMode : int { RadioModeMatrix = 0, HighlightModeMatrix = 1, ListModeMatrix = 2, TrackModeMatrix = 3 };

class NS_EXPORT Matrix : public Control {
    NS_OBJECT(Matrix, Control)
    struct Meta : Control::Meta {
        // A matrix has no cell of its own.
        Class* defaultCellClass() const override { return nullptr; }
    };
    static void describeClass(ClassBuilder<Matrix>& b);

    // New cells: copies of the prototype if there is one, else made from the cell class.
    NS_OUTLET(Cell, prototype, setPrototype)
    Class* cellClass() const { return cellClass_; }
    // Classes that are not cells are refused (the class stays as it was).
    void setCellClass(Class* cls);
    Ref<Cell> makeCellAtRow(long row, long column);

    MatrixMode mode() const { return mode_; }
    void setMode(MatrixMode mode);
    bool allowsEmptySelection() const { return allowsEmptySelection_; }
    void setAllowsEmptySelection(bool flag) { allowsEmptySelection_ = flag; }

    // The grid.
    long numberOfRows() const { return rows_; }
    long numberOfColumns() const { return columns_; }
    Ref<Array> cells() const;
    Cell* cellAtRow(long row, long column) const;
    // Replaces a cell; out of range raises NSRangeException.
    void putCell(Cell* cell, long row, long column);
    // Keeps the cells that still fit, makes the new ones; negative counts are taken as 0.
    void renewRows(long rows, long columns);
    void addRow();
    void addColumn();
    void insertRow(long row);
    // Out of range raises NSRangeException.
    void removeRow(long row);
    void removeColumn(long column);
    bool getRowColumnOfCell(long* row, long* column, const Cell* cell) const;
    // Answers whether the point (in the matrix's coordinates) is on a cell.
    bool getRowColumnForPoint(long* row, long* column, Point point) const;

    Size cellSize() const { return cellSize_; }
    void setCellSize(Size size);
    Size intercellSpacing() const { return intercellSpacing_; }
    void setIntercellSpacing(Size spacing);
    Rect cellFrameAtRow(long row, long column) const;
    // Resizes the frame to hold every cell.
    void sizeToCells();
    void sizeToFit() override { sizeToCells(); }

    // Selection.
    Cell* selectedCell() const override;
    long selectedRow() const { return selectedRow_; }
    long selectedColumn() const { return selectedColumn_; }
    Ref<Array> selectedCells() const;
    // Selecting -1, -1 deselects (refused in radio mode without empty selection).
    void selectCellAtRow(long row, long column);
    virtual bool selectCell(Cell* cell);
    bool selectCellWithTag(long tag);
    Cell* cellWithTag(long tag) const;
    void deselectAllCells();
    void deselectSelectedCell();
    void selectAll(Object* sender);

    Object* target() const override { return target_.get(); }
    void setTarget(Object* target) override { target_ = target; }
    SEL action() const override { return action_; }
    void setAction(SEL action) override { action_ = action; }
    SEL doubleAction() const { return doubleAction_; }
    void setDoubleAction(SEL action) { doubleAction_ = action; }
    // The selected cell's action to its target, else the matrix's to its own.
    bool sendAction();
    bool sendDoubleAction();

    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool flag);
    Color* backgroundColor() const { return backgroundColor_.get(); }
    void setBackgroundColor(Color* color);
    bool drawsCellBackground() const { return drawsCellBackground_; }
    void setDrawsCellBackground(bool flag) { drawsCellBackground_ = flag; }
    bool isFlipped() const override { return true; }
    void drawRect(Rect rect) override;
    void highlightCell(bool flag, long row, long column);

    // Tool tips per cell, shown over the cell's frame.
    void setToolTipForCell(const std::string& toolTip, Cell* cell);
    std::string toolTipForCell(Cell* cell) const;
    void removeAllToolTips();
    std::string stringForToolTip(View* view, int tag, Point point, Object* userData);

    // Orders the cells (row by row) by a comparison selector of the cells (compare:).
    void sortUsingSelector(SEL comparator);

    // A matrix has no cell of its own: its flag is its own, and setting it
    // sets every cell's too, so each draws dimmed and refuses clicks.
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool flag) override;

    void mouseDown(Event* event) override;
    void performClick(Object* sender) override;

protected:
    Matrix() : Matrix(Rect{}) {}
    explicit Matrix(Rect frame);

private:
    long indexOf(long row, long column) const { return row * columns_ + column; }
    void checkPosition(long row, long column, const char* what) const;
    void setCellStates(Cell* on);
    void selectionChanged();
    void refreshToolTipRects();
    void trackSelection(Event* event, long row, long column);

    Ref<Cell> prototype_;
    Class* cellClass_ = nullptr;
    MatrixMode mode_ = RadioModeMatrix;
    bool enabled_ = true;
    bool allowsEmptySelection_ = false;
    long rows_ = 0;
    long columns_ = 0;
    std::vector<Ref<Cell>> cells_;
    Size cellSize_{100, 17};
    Size intercellSpacing_{1, 1};
    long selectedRow_ = -1;
    long selectedColumn_ = -1;
    Weak<Object> target_;
    SEL action_;
    SEL doubleAction_;
    bool drawsBackground_ = false;
    Ref<Color> backgroundColor_;
    bool drawsCellBackground_ = false;
    std::vector<std::pair<Weak<Cell>, std::string>> toolTips_;
};

} // namespace ns
