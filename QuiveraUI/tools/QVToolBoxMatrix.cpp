/*
 * Runs the palette as a radio grid whose selected cell may also be stuck. A click goes through
 * mouseDown, which lets the superclass track and select and then settles the stuck flag of the
 * cell selected before. Selecting through selectCell clears that flag, while layOutCells goes
 * round it to keep the flag when the grid is rebuilt.
 */
#include "QuiveraUI/tools/QVToolBoxMatrix.h"

#include "QuiveraUI/tools/QVToolBoxCell.h"

#include "appkit/Color.h"
#include "appkit/Event.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(QVToolBoxMatrix)

using namespace ns;

void QVToolBoxMatrix::describeClass(ClassBuilder<QVToolBoxMatrix>& b) {
    NS_METHODS(b, awakeFromNib);
}

void QVToolBoxMatrix::awakeFromNib() {
    // The prototype comes before the rows are renewed, so that cells the matrix makes from here on
    // are tool-box cells.
    setPrototype(QVToolBoxCell::toolBoxCell().get());
    // Cells are redrawn alone when they change, so the window's colour goes
    // under them each time rather than their old picture.
    setBackgroundColor(Color::windowBackgroundColor().get());
    setDrawsBackground(true);
    setMode(RadioModeMatrix);
    setIntercellSpacing({0, 0});
    renewRows(1, 1);
}

void QVToolBoxMatrix::mouseDown(Event* event) {
    long row, column;
    if (!getRowColumnForPoint(&row, &column, convertPointFromView(event->locationInWindow(), nullptr)))
        return;
    Cell* clicked = cellAtRow(row, column);
    if (!clicked || !clicked->isEnabled()) return;
    // Tracking sends the cell's action, which can release the matrix or replace its cells; both
    // are held until the flag is settled.
    Ref<QVToolBoxMatrix> keep(this);
    Ref<QVToolBoxCell> before(dynamicCast<QVToolBoxCell>(selectedCell()));
    Matrix::mouseDown(event);
    // If the selection moved, the earlier cell is unstuck; if it stayed, the flag is inverted from
    // its value after tracking. A cell that cannot stick stays unstuck either way.
    if (before) before->setIsStuck(selectedCell() == before.get() && !before->isStuck());
}

bool QVToolBoxMatrix::selectCell(Cell* cell) {
    Cell* selected = selectedCell();
    // This runs before the test for the same cell, so selecting a stuck cell again unsticks it.
    if (auto* stuck = dynamicCast<QVToolBoxCell>(selected); stuck && stuck->isStuck())
        stuck->setIsStuck(false);
    if (cell && cell == selected) return true;
    return Matrix::selectCell(cell);
}

std::vector<Ref<Cell>> QVToolBoxMatrix::cellList() const {
    std::vector<Ref<Cell>> list;
    Ref<Array> all = cells();
    for (std::size_t i = 0; i < all->count(); ++i)
        list.emplace_back(dynamicCast<Cell>(all->objectAtIndex(i)));
    return list;
}

void QVToolBoxMatrix::layOutCells(const std::vector<Ref<Cell>>& order, long rows, long columns) {
    // The selected cell is held because renewing the grid may drop it.
    Ref<Cell> selected(selectedCell());
    columns = std::max(1L, columns);
    // Rounds up to enough rows: 10 cells in 3 columns need (10 + 2) / 3 = 4, even when 2 were
    // asked for, and the last 2 of the 12 places get new cells.
    rows = std::max(rows, (long(order.size()) + columns - 1) / columns);
    renewRows(rows, columns);
    for (long i = 0; i < rows * columns; ++i) {
        long row = i / columns, column = i % columns;
        putCell(i < long(order.size()) ? order[std::size_t(i)].get() : makeCellAtRow(row, column).get(), row,
                column);
    }
    // Calling the superclass directly keeps the cell's stuck flag, which this class's selectCell
    // would clear.
    if (selected) Matrix::selectCell(selected.get());
}
