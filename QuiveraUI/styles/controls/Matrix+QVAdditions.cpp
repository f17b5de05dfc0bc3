/*
 * Looks up a matrix's cells by the object they represent and reorders them in place. Selecting
 * builds on the lookup, while sorting takes the cells out in row order, sorts them by sending each
 * a comparison selector, and puts them back. The category at the end makes all three callable as
 * messages to a matrix.
 */
#include "QuiveraUI/styles/controls/Matrix+QVAdditions.h"

#include "appkit/Cell.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <vector>

using namespace ns;

Cell* QVMatrixCellWithEquivalentRepresentedObject(const Matrix* matrix, Object* object) {
    // With equal objects at (0, 1) and (1, 0) of a 2 by 2 matrix, the backward scan returns the
    // cell at (1, 0).
    for (long row = matrix->numberOfRows() - 1; row >= 0; --row)
        for (long column = matrix->numberOfColumns() - 1; column >= 0; --column) {
            Cell* cell = matrix->cellAtRow(row, column);
            Object* represented = cell ? cell->representedObject() : nullptr;
            if (represented && represented->isEqual(object)) return cell;
        }
    return nullptr;
}

bool QVMatrixSelectCellWithEquivalentRepresentedObject(Matrix* matrix, Object* object) {
    Cell* cell = QVMatrixCellWithEquivalentRepresentedObject(matrix, object);
    if (!cell) return false;
    matrix->selectCell(cell);
    return true;
}

void QVMatrixSortCellsUsingSelector(Matrix* matrix, SEL comparison) {
    if (comparison.isNull()) return;
    long rows = matrix->numberOfRows(), columns = matrix->numberOfColumns();
    // These references keep each cell alive while the refill below overwrites its old place.
    std::vector<Ref<Cell>> cells;
    for (long row = 0; row < rows; ++row)
        for (long column = 0; column < columns; ++column) cells.emplace_back(matrix->cellAtRow(row, column));
    // The selection is remembered by cell, not by position, since positions change. It is cleared
    // before the cells move and set again once they are all in place.
    Ref<Cell> selected(matrix->selectedCell());
    matrix->deselectAllCells();
    // The selector answers a boxed number, and a negative one puts a before b. A nil answer counts
    // as not before, and cells that compare equal keep their earlier order.
    std::stable_sort(cells.begin(), cells.end(), [&](const Ref<Cell>& a, const Ref<Cell>& b) {
        Ref<Object> order = a->performSelector(comparison, b.get());
        return order && fromObject<int>(order.get()) < 0;
    });
    std::size_t next = 0;
    for (long row = 0; row < rows; ++row)
        for (long column = 0; column < columns; ++column) matrix->putCell(cells[next++].get(), row, column);
    if (selected) matrix->selectCell(selected.get());
}

namespace {

// Wraps the raw pointer so that the registered method hands its caller a counted reference.
Ref<Cell> matrixCellWithEquivalentRepresentedObject(const Matrix* matrix, Object* object) {
    return Ref<Cell>(QVMatrixCellWithEquivalentRepresentedObject(matrix, object));
}

} // namespace

// Enters "cellWithEquivalentRepresentedObject:",
// "selectCellWithEquivalentRepresentedObject:" and "sortCellsUsingSelector:".
NS_DEFINE_CATEGORY(QVRegisterMatrixAdditions) {
    Category<Matrix>()
        .method("cellWithEquivalentRepresentedObject:", &matrixCellWithEquivalentRepresentedObject)
        .method("selectCellWithEquivalentRepresentedObject:", &QVMatrixSelectCellWithEquivalentRepresentedObject)
        .method("sortCellsUsingSelector:", &QVMatrixSortCellsUsingSelector);
}
