#pragma once
// Takes one vCard file named "AddressBook" dragged onto a page (from a file
// manager): the page lights up with a tip "Add <kind>" by the pointer, and
// 0.1 s after the drop the file becomes the document's address book. Several
// files, or a file of another name, are declined without a highlight.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class QVDraggedAddressBookHandler : public QVDragOperationHandler {
    NS_OBJECT(QVDraggedAddressBookHandler, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDraggedAddressBookHandler>& b);

    std::string name() const override { return "Address Book handler"; }
    unsigned priority() const override { return 95; }
    ns::DragOperation draggingUpdated(ns::DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView* pageView,
                                      ns::Point location) override;
    void draggingExited(ns::DraggingInfo* info, ZNRPageEditorView* pageView) override;
    std::string infoWindowAnnotationString() override;
    void annotateHighlightForGraphic(ZNRGraphic* graphic, ZNRPageView* pageView) override;
    bool prepareForDragOperation(ns::DraggingInfo*, ZNRDocument*, ZNRPageEditorView*) override { return true; }
    bool performDragOperation(ns::DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView* pageView) override;

    // The dragged address book file or folder of cards; empty when the drag is anything else.
    std::string draggedAddressBookFilename(ns::DraggingInfo* info) const;

protected:
    QVDraggedAddressBookHandler();
};
