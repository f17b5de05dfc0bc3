#pragma once
// Whether a cell takes the keyboard: a cell that refuses is never given it,
// so keys stay with the view that holds it (a table's header or check-box
// cells leave the keyboard with the table). Kept with the cell; a cell
// accepts while it is enabled and does not refuse. Also answered by name:
// "refusesFirstResponder", "setRefusesFirstResponder:", "acceptsFirstResponder".
#include "appkit/Cell.h"

namespace ns {

NS_EXPORT bool CellRefusesFirstResponder(const Cell* cell);
NS_EXPORT void CellSetRefusesFirstResponder(Cell* cell, bool refuses);
NS_EXPORT bool CellAcceptsFirstResponder(const Cell* cell);

} // namespace ns
