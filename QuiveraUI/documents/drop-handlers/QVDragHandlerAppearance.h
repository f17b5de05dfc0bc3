#pragma once
// Takes an appearance (every style and the shadow) or one style dragged onto
// the user graphics under the pointer: an appearance replaces theirs, a style
// is added to theirs.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class NS_EXPORT QVDragHandlerAppearance : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerAppearance, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerAppearance>& b);

    std::string name() const override { return "Appearance handler"; }
    unsigned priority() const override { return 100; }
    bool isValidDuringGraphicEditing() const override { return false; }
    ns::DragOperation draggingUpdated(ns::DraggingInfo* info, ZNRDocument* document,
                                      ZNRPageEditorView* pageView, ns::Point location) override;
    void draggingExited(ns::DraggingInfo* info, ZNRPageEditorView* pageView) override;
    bool prepareForDragOperation(ns::DraggingInfo*, ZNRDocument*, ZNRPageEditorView*) override { return true; }
    bool performDragOperation(ns::DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView* pageView) override;

protected:
    QVDragHandlerAppearance();
};
