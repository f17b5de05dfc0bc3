#pragma once
// Takes one vCard file named "AddressBook" dragged onto a page (from a file
// manager): the page lights up with a tip "Add <kind>" by the pointer, and
// 0.1 s after the drop the file becomes the document's address book. Several
// files, or a file of another name, are declined without a highlight.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class QVDraggedAddressBookHandler : public QVDragOperationHandler {
    NS_OBJECT(QVDraggedAddressBookHandler, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDraggedAddressBookHandler>& b);

    QV_PAGE_DROP_OPERATIONS
    std::string infoWindowAnnotationString() override;
    void annotateHighlightForGraphic(ZNRGraphic* graphic, ZNRPageView* pageView) override;

    // The dragged address book file or folder of cards; empty when the drag is anything else.
    std::string draggedAddressBookFilename(ns::DraggingInfo* info) const;

protected:
    QVDraggedAddressBookHandler();
};
