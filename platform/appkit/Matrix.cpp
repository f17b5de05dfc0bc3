/*
 * Lays out cells of one size in rows and columns, keeps one position selected and turns clicks
 * into actions. The cells lie row by row in a single vector, so a change of shape has to keep the
 * vector, the two counts and the selected position in step, then rebuild the tool tip rectangles.
 * The selection is a position, not a cell; list mode adds the cells' own highlight flags to it. A
 * click runs from mouseDown through getRowColumnForPoint to trackSelection, which selects, lets
 * the cell track the mouse and sends the action. Track mode leaves the selection alone.
 */
#include "appkit/Matrix.h"

#include "appkit/ActionDispatch.h"
#include "appkit/ButtonCell.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Window.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(Matrix, "NSMatrix")

void Matrix::describeClass(ClassBuilder<Matrix>& b) {
    NS_METHODS(b, numberOfRows, numberOfColumns, cells, addRow, addColumn, insertRow, removeRow,
               removeColumn, sizeToCells, selectedRow, selectedColumn, selectedCells, selectCell, selectCellWithTag,
               cellWithTag, deselectAllCells, deselectSelectedCell, selectAll, sendAction, sendDoubleAction,
               removeAllToolTips, toolTipForCell, sortUsingSelector)
        .method("cellAtRow:column:", &Matrix::cellAtRow)
        .method("putCell:atRow:column:", &Matrix::putCell)
        .method("renewRows:columns:", &Matrix::renewRows)
        .method("cellFrameAtRow:column:", &Matrix::cellFrameAtRow)
        .method("selectCellAtRow:column:", &Matrix::selectCellAtRow)
        .method("highlightCell:atRow:column:", &Matrix::highlightCell)
        .method("setToolTip:forCell:", &Matrix::setToolTipForCell)
        .method("makeCellAtRow:column:", &Matrix::makeCellAtRow)
        .method("view:stringForToolTip:point:userData:", &Matrix::stringForToolTip)
        NS_PROPERTIES((prototype, setPrototype), (cellClass, setCellClass), (mode, setMode),
                      (allowsEmptySelection, setAllowsEmptySelection), (cellSize, setCellSize),
                      (intercellSpacing, setIntercellSpacing), (doubleAction, setDoubleAction),
                      (drawsBackground, setDrawsBackground), (backgroundColor, setBackgroundColor),
                      (drawsCellBackground, setDrawsCellBackground));
}

Matrix::Matrix(Rect frame) : Control(frame), cellClass_(ActionCell::classObject()) {}

void Matrix::setCellClass(Class* cls) {
    if (cls && cls->isSubclassOfClass(Cell::classObject())) cellClass_ = cls;
}

Ref<Cell> Matrix::makeCellAtRow(long, long) {
    // The position is ignored here; the prototype wins over the cell class.
    Ref<Cell> cell;
    if (prototype_)
        cell = dynamicCast<Cell>(prototype_->copy());
    else if (cellClass_)
        cell = dynamicCast<Cell>(cellClass_->createInstance());
    // Reached when there is neither prototype nor class, or when what they gave is not a Cell. An
    // empty text cell stands in, so the grid gets no null entry from here and the loops over
    // cells_ can call each cell unchecked.
    if (!cell) cell = Ref<Cell>(ActionCell::textCell("").get());
    cell->setControlView(this);
    return cell;
}

void Matrix::setMode(MatrixMode mode) {
    mode_ = mode;
    // Entering radio mode brings the states in line with the selection: the selected cell goes on
    // and the others off, or all go off when none is selected. The other modes leave the states as
    // they are.
    if (mode_ == RadioModeMatrix) setCellStates(selectedCell());
}

// ---- the grid

Ref<Array> Matrix::cells() const {
    // A new array on each call, in row order; changing it does not change the grid.
    auto array = make<MutableArray>();
    for (const Ref<Cell>& cell : cells_) array->addObject(cell.get());
    return array;
}

Cell* Matrix::cellAtRow(long row, long column) const {
    // Out of range gives null, not an exception, so the position -1, -1 of an empty selection can
    // be looked up like another.
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
    return cells_[indexOf(row, column)].get();
}

void Matrix::checkPosition(long row, long column, const char* what) const {
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_)
        raise(NSRangeException, "NSMatrix %s: row %ld column %ld beyond %ld x %ld", what, row, column, rows_, columns_);
}

void Matrix::putCell(Cell* cell, long row, long column) {
    // Both checks come before the write, so a refused call leaves the grid as it was.
    checkPosition(row, column, "putCell:atRow:column:");
    if (!cell) raise(NSInvalidArgumentException, "NSMatrix putCell:atRow:column: nil cell");
    cells_[indexOf(row, column)] = Ref<Cell>(cell);
    cell->setControlView(this);
    setNeedsDisplay(true);
}

void Matrix::renewRows(long rows, long columns) {
    rows = std::max(0L, rows);
    columns = std::max(0L, columns);
    // With the shape unchanged no cell is made and the selection stays; the matrix is only
    // redrawn.
    if (rows == rows_ && columns == columns_) return setNeedsDisplay(true);
    std::vector<Ref<Cell>> renewed;
    renewed.reserve(static_cast<std::size_t>(rows * columns));
    // indexOf still multiplies by the old column count here, which is why rows_ and columns_ are
    // set only after the loop. Going from 2 x 2 to 2 x 3, the cell at row 1 column 0 is read from
    // index 2 and ends up at index 3.
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < columns; ++c)
            renewed.push_back(r < rows_ && c < columns_ ? cells_[indexOf(r, c)] : makeCellAtRow(r, c));
    cells_ = std::move(renewed);
    rows_ = rows;
    columns_ = columns;
    // Kept cells keep their row and column, so the selection stays right unless its position has
    // gone; then both halves are cleared together.
    if (selectedRow_ >= rows_ || selectedColumn_ >= columns_) selectedRow_ = selectedColumn_ = -1;
    refreshToolTipRects();
    setNeedsDisplay(true);
}

void Matrix::addRow() { insertRow(rows_); }

void Matrix::addColumn() {
    // Without rows a wider grid would still hold no cell, so the first column brings a row with
    // it.
    if (rows_ == 0) {
        renewRows(1, columns_ + 1);
        return;
    }
    renewRows(rows_, columns_ + 1);
}

void Matrix::insertRow(long row) {
    // A row equal to rows_ is allowed and appends, which is how addRow uses it.
    if (row < 0 || row > rows_) raise(NSRangeException, "NSMatrix insertRow: row %ld beyond %ld rows", row, rows_);
    long columns = columns_ == 0 ? 1 : columns_;
    std::vector<Ref<Cell>> made;
    for (long c = 0; c < columns; ++c) made.push_back(makeCellAtRow(row, c));
    if (columns_ == 0) columns_ = 1;
    // Row r starts at r * columns_: in a matrix of 3 columns, inserting at row 1 puts the new
    // cells at indexes 3 to 5 and moves the later ones up by 3.
    cells_.insert(cells_.begin() + row * columns_, made.begin(), made.end());
    ++rows_;
    // Moves the selection along with its cell. With nothing selected the row is -1, which is below
    // each valid row and so stays.
    if (selectedRow_ >= row) ++selectedRow_;
    refreshToolTipRects();
    setNeedsDisplay(true);
}

void Matrix::removeRow(long row) {
    if (row < 0 || row >= rows_) raise(NSRangeException, "NSMatrix removeRow: row %ld beyond %ld rows", row, rows_);
    // Erases one whole run of columns_ cells: row 1 of a matrix with 3 columns is the indexes 3, 4
    // and 5.
    cells_.erase(cells_.begin() + row * columns_, cells_.begin() + (row + 1) * columns_);
    --rows_;
    // Removing the selected row selects nothing, even in radio mode; a selection further down
    // moves up with its cell.
    if (selectedRow_ == row) selectedRow_ = selectedColumn_ = -1;
    else if (selectedRow_ > row) --selectedRow_;
    refreshToolTipRects();
    setNeedsDisplay(true);
}

void Matrix::removeColumn(long column) {
    if (column < 0 || column >= columns_)
        raise(NSRangeException, "NSMatrix removeColumn: column %ld beyond %ld columns", column, columns_);
    // Goes from the last row up so that an erased cell does not shift those still to be erased:
    // for column 1 of a 2 x 3 matrix it takes index 4, then index 1. columns_ must keep its old
    // value until the loop ends, as indexOf uses it.
    for (long r = rows_ - 1; r >= 0; --r) cells_.erase(cells_.begin() + indexOf(r, column));
    --columns_;
    if (selectedColumn_ == column) selectedRow_ = selectedColumn_ = -1;
    else if (selectedColumn_ > column) --selectedColumn_;
    refreshToolTipRects();
    setNeedsDisplay(true);
}

bool Matrix::getRowColumnOfCell(long* row, long* column, const Cell* cell) const {
    // A search through the cells by identity. Index 5 in a matrix of 3 columns gives row 1, column
    // 2. Either result pointer may be null, and neither is written when the cell is not found.
    for (long i = 0; i < static_cast<long>(cells_.size()); ++i)
        if (cells_[i].get() == cell) {
            if (row) *row = i / columns_;
            if (column) *column = i % columns_;
            return true;
        }
    return false;
}

bool Matrix::getRowColumnForPoint(long* row, long* column, Point point) const {
    float stepX = cellSize_.width + intercellSpacing_.width;
    float stepY = cellSize_.height + intercellSpacing_.height;
    // Negative points are refused before the casts, which cut toward zero and would put -0.5 in
    // the first row or column. The step test keeps the divisions below from dividing by zero.
    if (point.x < 0 || point.y < 0 || stepX <= 0 || stepY <= 0) return false;
    // With the default 100 x 17 cells and spacing of 1 the steps are 101 and 18, so the point
    // (205, 20) is in column 2, row 1, at 3 and 2 within the cell. The point (100.5, 5) falls in
    // column 0 but past its width of 100, so it is on no cell.
    long c = static_cast<long>(point.x / stepX);
    long r = static_cast<long>(point.y / stepY);
    if (r >= rows_ || c >= columns_) return false;
    // Points in the spacing between cells are on no cell.
    if (point.x - c * stepX >= cellSize_.width || point.y - r * stepY >= cellSize_.height) return false;
    if (row) *row = r;
    if (column) *column = c;
    return true;
}

void Matrix::setCellSize(Size size) {
    cellSize_ = size;
    // Tool tip rectangles hold the frames they were added with, so new cell frames need new
    // rectangles. The view's own size stays until sizeToCells is called.
    refreshToolTipRects();
    setNeedsDisplay(true);
}

void Matrix::setIntercellSpacing(Size spacing) {
    intercellSpacing_ = spacing;
    refreshToolTipRects();
    setNeedsDisplay(true);
}

Rect Matrix::cellFrameAtRow(long row, long column) const {
    return {{column * (cellSize_.width + intercellSpacing_.width), row * (cellSize_.height + intercellSpacing_.height)},
            cellSize_};
}

void Matrix::sizeToCells() {
    // The spacing counts only between cells: 3 default columns make 3 * 100 + 2 * 1 = 302. The
    // test for zero columns keeps the spacing from giving a negative width.
    float width = columns_ ? columns_ * cellSize_.width + (columns_ - 1) * intercellSpacing_.width : 0;
    float height = rows_ ? rows_ * cellSize_.height + (rows_ - 1) * intercellSpacing_.height : 0;
    setFrameSize({width, height});
}

// ---- selection

Cell* Matrix::selectedCell() const { return cellAtRow(selectedRow_, selectedColumn_); }

Ref<Array> Matrix::selectedCells() const {
    auto array = make<MutableArray>();
    // In list mode the highlight flags are the selection, so it may hold several cells; in the
    // other modes the array has the cell at the selected position or nothing.
    for (const Ref<Cell>& cell : cells_)
        if (mode_ == ListModeMatrix ? cell->isHighlighted() : cell.get() == selectedCell()) array->addObject(cell.get());
    return array;
}

// Radio mode keeps exactly the selected cell on.
void Matrix::setCellStates(Cell* on) {
    if (mode_ != RadioModeMatrix) return;
    for (const Ref<Cell>& cell : cells_) cell->setState(cell.get() == on ? OnState : OffState);
}

void Matrix::selectionChanged() { setNeedsDisplay(true); }

void Matrix::selectCellAtRow(long row, long column) {
    Cell* cell = cellAtRow(row, column);
    if (!cell) {
        // Radio mode without empty selection ignores a position outside the grid and keeps the
        // cell it has.
        if (mode_ == RadioModeMatrix && !allowsEmptySelection_) return;
        deselectAllCells();
        return;
    }
    // Selecting one cell in list mode takes the highlight off the others, so an earlier multiple
    // selection ends here.
    if (mode_ == ListModeMatrix)
        for (const Ref<Cell>& other : cells_) other->setHighlighted(other.get() == cell);
    selectedRow_ = row;
    selectedColumn_ = column;
    if (mode_ == RadioModeMatrix) setCellStates(cell);
    else if (mode_ == HighlightModeMatrix) cell->setState(OnState);
    selectionChanged();
}

bool Matrix::selectCell(Cell* cell) {
    long row, column;
    // A null cell or one from elsewhere is refused, so selectCellWithTag can pass on a failed
    // search and answer false.
    if (!cell || !getRowColumnOfCell(&row, &column, cell)) return false;
    selectCellAtRow(row, column);
    return true;
}

bool Matrix::selectCellWithTag(long tag) { return selectCell(cellWithTag(tag)); }

Cell* Matrix::cellWithTag(long tag) const {
    // With duplicate tags the first in row order wins.
    for (const Ref<Cell>& cell : cells_)
        if (cell->tag() == tag) return cell.get();
    return nullptr;
}

void Matrix::deselectAllCells() {
    if (mode_ == RadioModeMatrix && !allowsEmptySelection_) return;
    for (const Ref<Cell>& cell : cells_) {
        cell->setHighlighted(false);
        // In track mode the cells' states do not stand for a selection, so they outlive it.
        if (mode_ != TrackModeMatrix) cell->setState(OffState);
    }
    selectedRow_ = selectedColumn_ = -1;
    selectionChanged();
}

void Matrix::deselectSelectedCell() {
    if (mode_ == RadioModeMatrix && !allowsEmptySelection_) return;
    if (Cell* cell = selectedCell()) {
        cell->setHighlighted(false);
        cell->setState(OffState);
    }
    selectedRow_ = selectedColumn_ = -1;
    selectionChanged();
}

void Matrix::selectAll(Object*) {
    if (mode_ != ListModeMatrix) return;
    for (const Ref<Cell>& cell : cells_) cell->setHighlighted(true);
    // The highlight alone would leave no selected cell for sendAction to ask, so the first cell
    // takes that place unless one is already selected.
    if (!cells_.empty() && selectedRow_ < 0) selectedRow_ = selectedColumn_ = 0;
    selectionChanged();
}

// ---- actions

bool Matrix::sendAction() {
    Cell* cell = selectedCell();
    // A disabled selected cell stops the matrix's own action too. With no cell selected, the
    // matrix's action is sent.
    if (cell && !cell->isEnabled()) return false;
    if (cell && !cell->action().isNull()) return sendActionTo(cell->action(), cell->target());
    return sendActionTo(action_, target_.get());
}

bool Matrix::sendDoubleAction() {
    // Without a double action this acts as a single click does, through the cell's action first.
    if (!doubleAction_.isNull()) return sendActionTo(doubleAction_, target_.get());
    return sendAction();
}

// ---- drawing

void Matrix::setDrawsBackground(bool flag) {
    drawsBackground_ = flag;
    setNeedsDisplay(true);
}

void Matrix::setBackgroundColor(Color* color) {
    backgroundColor_ = Ref<Color>(color);
    setNeedsDisplay(true);
}

void Matrix::drawRect(Rect rect) {
    if (!GraphicsContext::currentContext()) return;
    if (drawsBackground_) {
        (backgroundColor_ ? backgroundColor_ : Color::controlColor())->setFill();
        // Fills only the part being redrawn; cells outside it are skipped below.
        RectFill(rect);
    }
    for (long r = 0; r < rows_; ++r)
        for (long c = 0; c < columns_; ++c) {
            Rect frame = cellFrameAtRow(r, c);
            if (!IntersectsRect(frame, rect)) continue;
            if (drawsCellBackground_ && backgroundColor_) {
                backgroundColor_->setFill();
                RectFill(frame);
            }
            cells_[indexOf(r, c)]->drawWithFrame(frame, this);
        }
}

void Matrix::highlightCell(bool flag, long row, long column) {
    if (Cell* cell = cellAtRow(row, column)) {
        // Leaves the selected position alone, but in list mode the flag also decides whether
        // selectedCells includes the cell.
        cell->setHighlighted(flag);
        setNeedsDisplayInRect(cellFrameAtRow(row, column));
    }
}

// ---- tool tips

void Matrix::setToolTipForCell(const std::string& toolTip, Cell* cell) {
    if (!cell) return;
    std::size_t before = toolTips_.size();
    // Drops the cell's former tip and, on the way, the entries whose cell is gone, since the list
    // holds its cells weakly.
    std::erase_if(toolTips_, [&](const auto& entry) { return !entry.first.get() || entry.first.get() == cell; });
    bool removedAny = toolTips_.size() != before;
    if (!toolTip.empty()) toolTips_.emplace_back(cell, toolTip);
    // A new tip adds its own rectangle: refreshing them all for every cell
    // made filling a list of n tipped cells take n^3 steps.
    long row = 0, column = 0;
    if (!removedAny && !toolTip.empty() && getRowColumnOfCell(&row, &column, cell)) {
        addToolTipRect(cellFrameAtRow(row, column), this, cell);
        return;
    }
    // Reached when an entry was dropped, as its rectangle goes only by rebuilding them all. A tip
    // for a cell not in the grid is kept in the list and gets a rectangle on a refresh after the
    // cell is put in.
    refreshToolTipRects();
}

std::string Matrix::toolTipForCell(Cell* cell) const {
    for (const auto& [tipped, text] : toolTips_)
        if (tipped.get() == cell) return text;
    return {};
}

void Matrix::removeAllToolTips() {
    // Forgets the texts as well; the view's method alone removes just the rectangles.
    toolTips_.clear();
    View::removeAllToolTips();
}

std::string Matrix::stringForToolTip(View*, int, Point, Object* userData) {
    // The user data is the cell given to addToolTipRect, so the text is looked up when the tip is
    // asked for.
    return toolTipForCell(dynamicCast<Cell>(userData));
}

void Matrix::refreshToolTipRects() {
    // Calls the view's method by name: the matrix's own would also empty toolTips_, which the loop
    // is about to read.
    View::removeAllToolTips();
    for (const auto& [cell, text] : toolTips_) {
        long row, column;
        if (Cell* c = cell.get(); c && getRowColumnOfCell(&row, &column, c))
            addToolTipRect(cellFrameAtRow(row, column), this, c);
    }
}

// ---- sorting

void Matrix::sortUsingSelector(SEL comparator) {
    // The selection is a position, so the cell itself is held over the sort and looked up again
    // afterwards.
    Ref<Cell> selected(selectedCell());
    std::stable_sort(cells_.begin(), cells_.end(), [&](const Ref<Cell>& a, const Ref<Cell>& b) {
        if (!a->respondsToSelector(comparator)) return false;
        // A negative result puts a before b. Cells that compare equal keep their order, as the
        // sort is stable.
        return fromObject<int>(a->performSelector(comparator, b.get()).get()) < 0;
    });
    if (selected) getRowColumnOfCell(&selectedRow_, &selectedColumn_, selected.get());
    refreshToolTipRects();
    setNeedsDisplay(true);
}

// ---- events

void Matrix::trackSelection(Event* event, long row, long column) {
    Cell* cell = cellAtRow(row, column);
    if (!cell || !cell->isEnabled()) return;
    // Holds the cell in case it leaves the grid while it is tracked.
    Ref<Cell> keepCell(cell);
    Rect frame = cellFrameAtRow(row, column);
    if (mode_ == TrackModeMatrix) {
        if (trackCell(cell, event, frame)) clickCell(cell);
        return;
    }
    // The other modes select first, then let the cell track.
    selectCellAtRow(row, column);
    bool completed = trackCell(cell, event, frame);
    // Tracking may have changed the clicked cell's state, so the radio rule is applied again,
    // whether or not the click was completed.
    if (mode_ == RadioModeMatrix) setCellStates(cell);
    else if (completed && mode_ == HighlightModeMatrix) {
        if (auto* button = dynamicCast<ButtonCell>(cell); button && button->changesStateOnClick()) button->setNextState();
    }
    if (completed) {
        // The first click of a double click has a count of 1 and sends the plain action, so a
        // target with both set gets the action, then the double action.
        if (event->clickCount() > 1 && !doubleAction_.isNull())
            sendDoubleAction();
        else
            sendAction();
    }
}

void Matrix::setEnabled(bool flag) {
    // Editing ends before the cells are disabled.
    if (!flag) abortEditing();
    enabled_ = flag;
    for (const Ref<Cell>& cell : cells_) cell->setEnabled(flag);
    setNeedsDisplay(true);
}

void Matrix::mouseDown(Event* event) {
    if (!isEnabled()) return;
    // An action may release the last owner of the matrix; this keeps it until the click is
    // handled.
    Ref<Matrix> keep(this);
    long row, column;
    if (!getRowColumnForPoint(&row, &column, convertPointFromView(event->locationInWindow(), nullptr))) return;
    trackSelection(event, row, column);
}

void Matrix::performClick(Object*) {
    // Does nothing without a selection, where sendAction would fall back to the matrix's action.
    if (selectedCell()) sendAction();
}

} // namespace ns
