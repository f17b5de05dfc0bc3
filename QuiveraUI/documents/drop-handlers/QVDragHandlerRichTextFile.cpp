/*
 * Offers and carries out drops of rich-text files on a page. While the drag moves, draggingUpdated
 * decides on each call whether to accept it and which shapes to highlight. On the drop,
 * performDragOperation works out the location and the target shapes afresh, then passes them with
 * the filenames to performDragOperationWithFilenames, which hands the change to
 * QVDeliverDropLater. Both phases apply the same filename test, so no result has to be kept
 * between them.
 */
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerRichTextFile.h"

#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "QVKFoundation/QVKFolders.h"
#include "appkit/DraggingInfo.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(QVDragHandlerRichTextFile)

using namespace ns;

namespace {

// Read once, when the class is first used.
bool richTextDraggingAllowed = false;

} // namespace

void QVDragHandlerRichTextFile::describeClass(ClassBuilder<QVDragHandlerRichTextFile>& b) {
    b.initialize(&QVDragHandlerRichTextFile::initializeClass);
    b.method("targetGraphicAtLocation:inPageView:", &QVDragHandlerRichTextFile::targetGraphicAtLocation)
        .method("filenamesAreRichTextFileTypes:", &QVDragHandlerRichTextFile::filenamesAreRichTextFileTypes)
        .method("performDragOperationWithFilenames:graphics:location:pageView:",
                &QVDragHandlerRichTextFile::performDragOperationWithFilenames);
}

// The value is copied into a static here, so changing the default later does not reach
// draggingUpdated. A key that was never set reads as false, which leaves the handler declining
// drags.
void QVDragHandlerRichTextFile::initializeClass() {
    classObject()->setVersion(1);
    richTextDraggingAllowed = UserDefaults::standardUserDefaults()->boolForKey("ZNRAllowRichTextDragging");
}

QVDragHandlerRichTextFile::QVDragHandlerRichTextFile()
    : QVDragOperationHandler({.name = "Text File handler", .priority = 100}) {
    addPasteboardType(NSFilenamesPboardType);
    addPasteboardType(NSURLPboardType);
}

// Narrows the base class's choice: when the graphic it picks is not a shape the answer is null,
// with no search for a shape beneath it.
ZNRGraphic* QVDragHandlerRichTextFile::targetGraphicAtLocation(Point location, ZNRPageView* pageView) const {
    ZNRGraphic* graphic = QVDragOperationHandler::targetGraphicAtLocation(location, pageView);
    return dynamicCast<ZNRShape>(graphic) ? graphic : nullptr;
}

bool QVDragHandlerRichTextFile::filenamesAreRichTextFileTypes(const std::vector<std::string>& filenames) const {
    // Tested before the base class is asked; otherwise HTML files would get whatever answer the
    // base gives for them.
    if (KLTFilenamesAreFilesOfTypes(filenames, {"HTM", "HTML", "htm", "html"})) return false;
    return QVDragOperationHandler::filenamesAreRichTextFileTypes(filenames);
}

DragOperation QVDragHandlerRichTextFile::draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView,
                                                         Point location) {
    // Neither test needs the pasteboard, so a drag that fails here returns before its filenames
    // are read.
    if (!richTextDraggingAllowed || !QVLocationIsInsideKeyGraphic(pageView, location)) return DragOperationNone;
    if (offeredType(info) != NSFilenamesPboardType ||
        !filenamesAreRichTextFileTypes(QVDraggedFilenames(info)) ||
        !QVSelectedLayerAcceptsGraphicsOfClass(pageView, ZNRPlainRectangle::classObject()))
        return DragOperationNone;
    // The list may be empty. The drop builds its list with the same targetShapesAtLocation call,
    // so highlighting and delivery follow one rule.
    return QVHighlightTargetsOrKeyGraphic(this, targetShapesAtLocation(location, pageView), pageView,
                                          DragOperationGeneric);
}

bool QVDragHandlerRichTextFile::performDragOperation(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView) {
    if (!pageView || offeredType(info) != NSFilenamesPboardType) return false;
    const Point location = QVDraggingLocationInView(info, pageView);
    return performDragOperationWithFilenames(QVDraggedFilenames(info), targetShapesAtLocation(location, pageView),
                                             location, pageView);
}

bool QVDragHandlerRichTextFile::performDragOperationWithFilenames(const std::vector<std::string>& filenames,
                                                                  const ZNRGraphicList& graphics, Point location,
                                                                  ZNRPageView* pageView) {
    if (!filenamesAreRichTextFileTypes(filenames)) return false;
    // The selectors are plain strings that the compiler does not check, so renaming either method
    // means changing it here too. The true returned below says that the delivery was handed over,
    // not that the page has changed.
    QVDeliverDropLater(pageView, Array::withStrings(filenames).get(), graphics, location,
                       "depositDraggedTextFilenames:location:", "setDraggedTextFilenames:graphics:");
    return true;
}
