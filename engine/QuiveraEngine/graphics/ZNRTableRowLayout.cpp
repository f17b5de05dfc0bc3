/*
 * Turns a table's items into rows with fixed top edges, grouped into prints. Items are taken in
 * order, and place measures each row from a cursor that holds the lower edge of the row before and
 * returns to just under the header for a new print. Break rows directly follow their item, and the
 * end row comes last.
 */
#include "QuiveraEngine/graphics/ZNRTableRowLayout.h"

#include "QuiveraEngine/graphics/ZNRTable.h"

namespace {
// Rounding in the sums of heights must not push out a row that fits.
constexpr float tolerance = 0.01f;
} // namespace

std::vector<std::vector<ZNRTableRow>> ZNRTableLayOutRows(const ZNRTable& table,
                                                         const ZNRMergePageSet::Items& items) {
    const ns::Rect box = table.bounds();
    const float bodyTop = ns::MaxY(box) - table.headerHeight();
    const float bottom = ns::MinY(box);
    const float height = table.rowHeight();
    std::vector<std::vector<ZNRTableRow>> pages(1);
    float cursor = bodyTop;

    auto place = [&](std::size_t item, int type, bool atBottom) {
        const float gap =
            type == ZNRTableColumnDataCellTypePrimary ? table.rowSpacing() : table.alternativeRowSpacing();
        auto topOnThisPrint = [&] {
            if (atBottom) return bottom + height;
            return pages.back().empty() ? cursor : cursor - gap;
        };
        // A row in sequence can only fail the first test, by crossing the lower edge; an end row
        // at the bottom can only fail the second, by overlapping the row above. A print's first
        // row skips both, or a very short table would begin with an empty print.
        const bool fits = pages.back().empty() || (topOnThisPrint() - height >= bottom - tolerance &&
                                                   topOnThisPrint() <= cursor - gap + tolerance);
        if (!fits) {
            pages.emplace_back();
            cursor = bodyTop;
        }
        const float top = topOnThisPrint();
        pages.back().push_back({item, type, top});
        cursor = top - height;
    };

    const bool breakRows = table.breakActions() & ZNRTableDrawAlternativeOnBreak;
    for (std::size_t i = 0; i < items.count; ++i) {
        place(i, ZNRTableColumnDataCellTypePrimary, false);
        if (breakRows && items.closesBreak && items.closesBreak(i))
            place(i, ZNRTableColumnDataCellTypeBreak, false);
    }
    if (table.endOfDataActions() & ZNRTableDrawAlternativeOnEndOfData) {
        const bool atBottom = table.endOfDataActions() & ZNRTableMoveToBottomOnEndOfData;
        place(items.count ? items.count - 1 : items.count, ZNRTableColumnDataCellTypeEnd, atBottom);
    }
    return pages;
}
