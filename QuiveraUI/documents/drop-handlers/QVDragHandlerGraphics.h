#pragma once
// Takes the engine's graphics dragged onto a page (from another window or
// page): they are pasted where their dragged image lies. Also while a
// graphic is being edited.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class NS_EXPORT QVDragHandlerGraphics : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerGraphics, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerGraphics>& b);

    QV_PAGE_DROP_OPERATIONS

protected:
    QVDragHandlerGraphics();
};
