#pragma once
// Takes the engine's graphics dragged onto a page (from another window or
// page): they are pasted where their dragged image lies. Also while a
// graphic is being edited.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class NS_EXPORT QVDragHandlerGraphics : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerGraphics, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerGraphics>& b);

    std::string name() const override { return "Graphics handler"; }
    unsigned priority() const override { return 100; }
    ns::DragOperation draggingUpdated(ns::DraggingInfo* info, ZNRDocument* document,
                                      ZNRPageEditorView* pageView, ns::Point location) override;
    void draggingExited(ns::DraggingInfo* info, ZNRPageEditorView* pageView) override;
    bool prepareForDragOperation(ns::DraggingInfo*, ZNRDocument*, ZNRPageEditorView*) override { return true; }
    bool performDragOperation(ns::DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView* pageView) override;

protected:
    QVDragHandlerGraphics();
};
