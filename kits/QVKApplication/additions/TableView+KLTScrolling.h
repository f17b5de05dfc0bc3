#pragma once
// Scrolling a table so that a row shows at a chosen height of the visible
// part: 0 puts the row's middle at the top, 0.5 in the middle, 1 at the bottom
// (as far as the table's length allows).
#include "appkit/TableView.h"

NS_EXPORT void KLTScrollRowToVisibleCenterProportion(ns::TableView* table, int row, float proportion);
