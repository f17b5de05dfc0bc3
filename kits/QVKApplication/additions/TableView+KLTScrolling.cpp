/*
 * Scrolls the clip view around a table so that the middle of a row lands at a given fraction of
 * the visible height.
 */
#include "QVKApplication/additions/TableView+KLTScrolling.h"

#include "appkit/ClipView.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

void KLTScrollRowToVisibleCenterProportion(ns::TableView* table, int row, float proportion) {
    if (!table || row < 0 || row >= table->numberOfRows()) return;
    // Exact placement needs the clip view; a table placed in another kind of view only gets its
    // row made visible.
    auto* clip = ns::dynamicCast<ns::ClipView>(table->superview());
    if (!clip) {
        table->scrollRowToVisible(row);
        return;
    }
    proportion = std::clamp(proportion, 0.0f, 1.0f);
    ns::Rect rowRect = table->rectOfRow(row);
    ns::Rect visible = clip->bounds();
    float middle = rowRect.origin.y + rowRect.size.height / 2;
    // A row at y 200 of height 20 has its middle at 210; with 100 visible and a proportion of 0.5
    // the origin becomes 160. The horizontal position is kept, and constrainScrollPoint then
    // adjusts targets beyond the table's ends.
    ns::Point target{visible.origin.x, middle - proportion * visible.size.height};
    clip->scrollToPoint(clip->constrainScrollPoint(target));
}

// Enters scrollRow:toVisibleCenterProportion: in the table class's table.
NS_DEFINE_CATEGORY(KLTRegisterTableViewScrolling) {
    ns::Category<ns::TableView>().method("scrollRow:toVisibleCenterProportion:", &KLTScrollRowToVisibleCenterProportion);
}
