#pragma once
// Takes a merge token dragged onto a page: the graphics under the pointer
// show it (as their text, or an image token as their picture), or it becomes
// a new token box. When the drop concludes, the inspector that edits the
// token is brought forward.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class ZNRMergeToken;

class NS_EXPORT QVDragHandlerMergeToken : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerMergeToken, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerMergeToken>& b);

    QV_PAGE_DROP_OPERATIONS
    void concludeDragOperation(ns::DraggingInfo* info) override;

    // An image token becomes the picture of graphics that take one (a beep
    // for each that does not); any other token the whole text, in the
    // text's own attributes.
    void updateGraphicsWithMergeToken(const ZNRGraphicList& graphics, ZNRMergeToken* token);

protected:
    QVDragHandlerMergeToken();

private:
    ZNRGraphicList targetsForToken(ZNRMergeToken* token, ns::Point location, ZNRPageView* pageView);
};
