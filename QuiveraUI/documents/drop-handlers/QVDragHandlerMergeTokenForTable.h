#pragma once
// Takes a merge token dragged onto a table: over the selected column it
// replaces that column's token, over another column it becomes a new column
// beside it (after it on its right half, before it on its left).
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class ZNRTable;

class NS_EXPORT QVDragHandlerMergeTokenForTable : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerMergeTokenForTable, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerMergeTokenForTable>& b);

    QV_PAGE_DROP_OPERATIONS

    // The tables among the targets.
    ZNRGraphicList targetTableAtLocation(ns::Point location, ZNRPageView* pageView);

protected:
    QVDragHandlerMergeTokenForTable();

private:
    // The one table under the pointer, or nil (none, or several).
    ZNRTable* soleTargetTable(ns::Point location, ZNRPageView* pageView);
};
