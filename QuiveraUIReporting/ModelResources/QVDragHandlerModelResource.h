#pragma once
// Takes a database model folder or a photo library folder dragged onto a
// page (from a file manager): the page lights up while the one dragged item
// is a folder of such a kind that the document can still take, and 0.1 s
// after the drop it becomes the document's resource, referenced where it
// is, with its model inspector brought forward. Anything else is declined
// without a highlight.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

struct QVModelResourceKind;

class NS_EXPORT QVDragHandlerModelResource : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerModelResource, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerModelResource>& b);

    QV_PAGE_DROP_OPERATIONS

    // The kind of the one dragged folder when `document` can take it, else nil.
    const QVModelResourceKind* draggedKind(ns::DraggingInfo* info, ZNRDocument* document,
                                           std::string* path = nullptr) const;

protected:
    QVDragHandlerModelResource();
};
