#pragma once
// Takes a report group dragged from the model inspector's group list (its
// name under QuiveraEngineReportGroupNamePasteboardType) onto a page: onto a
// graphic that is not already an iterating container, the graphic becomes a
// matrix bound to the group; anywhere else inside the key graphic, a new
// table bound to the group is made with the columns the user chooses. Both
// are made by the document 0.1 s after the drop, so the drop itself changes
// nothing; a document or page view closed in between makes nothing.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class ZNRBaseReportGroup;

class NS_EXPORT QVDragHandlerDatabaseEntity : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerDatabaseEntity, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerDatabaseEntity>& b);

    QV_PAGE_DROP_OPERATIONS

    // The document's group the drag names, when the drag offers this
    // handler's type first; else nil.
    ZNRBaseReportGroup* draggedReportGroup(ns::DraggingInfo* info, ZNRDocument* document) const;
    // The graphic a drop at `location` turns into a matrix: the target there
    // unless it is an iterating container (nil: a table is made).
    ZNRGraphic* matrixTargetAtLocation(ns::Point location, ZNRPageView* pageView) const;

protected:
    QVDragHandlerDatabaseEntity();
};
