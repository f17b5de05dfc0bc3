#pragma once
// A drag-insertion table floats the shared highlight ring around one of its
// rows (a colour dragged over a style row), cut to the part of the row that
// is visible in its scroll view. Also answered as "setFloatingHighlightRow:".
#include "QVKApplication/tables/KLTDragInsertionTableView.h"

// No row: the highlight closes.
inline constexpr int KLTNoFloatingHighlightRow = 0x7FFFFFFF;

void KLTSetFloatingHighlightRow(KLTDragInsertionTableView* table, int row);
// The row's rectangle cut to the table's visible rectangle (the table's coordinates).
ns::Rect KLTFloatingHighlightRectOfRow(const KLTDragInsertionTableView* table, int row);
