#pragma once
// Takes an appearance (every style and the shadow) or one style dragged onto
// the user graphics under the pointer: an appearance replaces theirs, a style
// is added to theirs.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class NS_EXPORT QVDragHandlerAppearance : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerAppearance, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerAppearance>& b);

    QV_PAGE_DROP_OPERATIONS

protected:
    QVDragHandlerAppearance();
};
