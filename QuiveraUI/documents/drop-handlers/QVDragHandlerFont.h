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

    std::string name() const override { return "Font handler"; }
    unsigned priority() const override { return 100; }
    bool isValidDuringGraphicEditing() const override { return false; }
    ns::DragOperation draggingUpdated(ns::DraggingInfo* info, ZNRDocument* document,
                                      ZNRPageEditorView* pageView, ns::Point location) override;
    void draggingExited(ns::DraggingInfo* info, ZNRPageEditorView* pageView) override;
    bool prepareForDragOperation(ns::DraggingInfo*, ZNRDocument*, ZNRPageEditorView*) override { return true; }
    bool performDragOperation(ns::DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView* pageView) override;

    void updateGraphicWithFont(ZNRGraphic* graphic, ns::Font* font);
    // The targets that take text, have text or contain graphics, and can be selected.
    ZNRGraphicList targetGraphicsWithTextAtLocation(ns::Point location, ZNRPageView* pageView);

protected:
    QVDragHandlerFont();
};
