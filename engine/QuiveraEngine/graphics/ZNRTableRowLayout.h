#pragma once
// Where a printed table puts its rows. Under the header come, for each item,
// a row of the columns' primary cells, then a row of their break cells when
// the table draws an alternative on a break and the item closes its break
// group; after the last item, a row of the end cells when the table draws
// an alternative at the end of the data (at the table's bottom edge when it
// moves it there). Rows go down from the header, rowSpacing apart
// (alternativeRowSpacing above a break or end row); a row that would cross
// the table's bottom edge starts the next print of the page, under the
// header again. Each print holds at least one row, so a table too short for
// any still ends.
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include <vector>

class ZNRTable;

struct NS_EXPORT ZNRTableRow {
    // The item whose page set binds the row (the item count for an end row
    // of no items: the table's own page set binds it).
    std::size_t item = 0;
    // ZNRTableColumnDataCellTypePrimary, ...Break or ...End.
    int cellType = 0;
    // The row's top edge in the table's space.
    float top = 0;
};

// One list of rows per print of the page; at least one list.
NS_EXPORT std::vector<std::vector<ZNRTableRow>> ZNRTableLayOutRows(const ZNRTable& table,
                                                                   const ZNRMergePageSet::Items& items);
