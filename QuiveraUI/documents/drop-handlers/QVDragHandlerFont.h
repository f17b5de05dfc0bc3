#pragma once
// Takes a font dragged onto user graphics: every targeted graphic that
// holds or takes text (or contains graphics) gets the font.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class ZNRGraphic;
namespace ns {
class Font;
}

class NS_EXPORT QVDragHandlerFont : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerFont, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerFont>& b);

    QV_PAGE_DROP_OPERATIONS

    void updateGraphicWithFont(ZNRGraphic* graphic, ns::Font* font);
    // The targets that take text, have text or contain graphics, and can be selected.
    ZNRGraphicList targetGraphicsWithTextAtLocation(ns::Point location, ZNRPageView* pageView);

protected:
    QVDragHandlerFont();
};
