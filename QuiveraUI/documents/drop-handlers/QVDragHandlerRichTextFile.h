#pragma once
// Takes rich-text files dragged onto a page, only while the user default
// "ZNRAllowRichTextDragging" is set (read once): the shapes under the
// pointer take the text, or each file becomes a new text box. HTML files are
// never taken. The page changes 0.1 s after the drop.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class ZNRGraphic;

class NS_EXPORT QVDragHandlerRichTextFile : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerRichTextFile, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerRichTextFile>& b);

    QV_PAGE_DROP_OPERATIONS

    // Only shapes take text files.
    ZNRGraphic* targetGraphicAtLocation(ns::Point location, ZNRPageView* pageView) const;
    bool filenamesAreRichTextFileTypes(const std::vector<std::string>& filenames) const;
    bool performDragOperationWithFilenames(const std::vector<std::string>& filenames, const ZNRGraphicList& graphics,
                                           ns::Point location, ZNRPageView* pageView);

protected:
    QVDragHandlerRichTextFile();

private:
    static void initializeClass();
};
