#pragma once
// Takes a music-library file dragged onto a page (from a file manager): the
// page lights up while the files are music libraries of the default names,
// and 0.1 s after the drop the first of them becomes the document's library
// resource. Anything else is declined without a highlight.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class QVDragHandleriTunesLibrary : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandleriTunesLibrary, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandleriTunesLibrary>& b);

    QV_PAGE_DROP_OPERATIONS

    // The dragged music libraries; empty when the drag is anything else.
    std::vector<std::string> draggedLibraryFilenames(ns::DraggingInfo* info) const;

protected:
    QVDragHandleriTunesLibrary();
};
