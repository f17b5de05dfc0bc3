/*
 * Stores a refusal flag beside a cell, as an associated value rather than a field, and registers
 * the functions on Cell as methods.
 */
#include "appkit/Cell+FirstResponder.h"

#include "foundation/runtime/Category.h"

namespace ns {

namespace {
struct CellRefusal {
    bool refuses = false;
};
AssociationKey<CellRefusal> cellRefusalKey;
} // namespace

// A null cell, or one with no stored flag, counts as not refusing.
bool CellRefusesFirstResponder(const Cell* cell) {
    const CellRefusal* refusal = cell ? cell->findAssociated(cellRefusalKey) : nullptr;
    return refusal && refusal->refuses;
}

void CellSetRefusesFirstResponder(Cell* cell, bool refuses) {
    if (cell) cell->associated(cellRefusalKey).refuses = refuses;
}

// Needs an enabled cell as well; clearing the refusal does not make a disabled one accept.
bool CellAcceptsFirstResponder(const Cell* cell) {
    return cell && cell->isEnabled() && !CellRefusesFirstResponder(cell);
}

NS_DEFINE_CATEGORY(RegisterCellFirstResponder) {
    Category<Cell>()
        .method("refusesFirstResponder", &CellRefusesFirstResponder)
        .method("setRefusesFirstResponder:", &CellSetRefusesFirstResponder)
        .method("acceptsFirstResponder", &CellAcceptsFirstResponder);
}

} // namespace ns
