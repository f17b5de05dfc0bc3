/*
 * Turns a drag of file names into an address book attached to the document.
 * draggedAddressBookFilename is the one test behind both draggingUpdated and performDragOperation,
 * so hovering and dropping accept the same paths. It is worked out afresh at each call, with
 * nothing remembered between them. The drop itself only schedules the deposit, which a timer
 * carries out later.
 */
#include "QVDraggedAddressBookHandler.h"

#include "QVAddressBookPlugin.h"
#include "QVDragOperationHandler+AddressBookAdditions.h"
#include "ZNRDocument+AddressBookDragHandling.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/DraggingInfo.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Weak.h"

NS_DEFINE_CLASS(QVDraggedAddressBookHandler)

using namespace ns;

void QVDraggedAddressBookHandler::describeClass(ClassBuilder<QVDraggedAddressBookHandler>& b) {
    b.method("draggedAddressBookFilename:", &QVDraggedAddressBookHandler::draggedAddressBookFilename);
}

QVDraggedAddressBookHandler::QVDraggedAddressBookHandler()
    : QVDragOperationHandler({.name = "Address Book handler", .priority = 95}) {
    // draggedAddressBookFilename checks for this same type, so a further type has to be added in
    // both places.
    addPasteboardType(NSFilenamesPboardType);
}

std::string QVDraggedAddressBookHandler::draggedAddressBookFilename(DraggingInfo* info) const {
    // The empty string is the answer for "not an address book"; both callers test for it with
    // empty().
    if (offeredType(info) != NSFilenamesPboardType) return {};
    std::vector<std::string> filenames = QVDraggedFilenames(info);
    // Either test passes only for a single path, which makes front() valid here. A folder is
    // accepted whatever its name, a file only under the expected one.
    return QVDragOperationHandlerIsAddressBookFile(this, filenames) ||
                   QVDragOperationHandlerIsAddressBookFolder(this, filenames)
               ? filenames.front()
               : std::string();
}

DragOperation QVDraggedAddressBookHandler::draggingUpdated(DraggingInfo* info, ZNRDocument*,
                                                           ZNRPageEditorView* pageView, Point) {
    if (draggedAddressBookFilename(info).empty()) return DragOperationNone;
    updateHighlight(true, pageView);
    return DragOperationGeneric;
}

std::string QVDraggedAddressBookHandler::infoWindowAnnotationString() {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    // Without a resource class the placeholder is filled with an empty name.
    return format(QVAddressBookString("Add %@"), cls ? cls->displayName() : std::string());
}

// The graphic plays no part: the tip is placed for the page view alone.
void QVDraggedAddressBookHandler::annotateHighlightForGraphic(ZNRGraphic*, ZNRPageView* pageView) {
    annotateHighlightWithInfoWindowInPageView(pageView);
}

bool QVDraggedAddressBookHandler::performDragOperation(DraggingInfo* info, ZNRDocument* document,
                                                       ZNRPageEditorView*) {
    std::string path = draggedAddressBookFilename(info);
    if (path.empty() || !document) return false;
    // A document closed before the deposit is not touched.
    Weak<ZNRDocument> target(document);
    // The path is copied into the closure, so nothing is read from the drag once this method has
    // returned.
    Timer::scheduledTimer(0.1, false, [target, path](Timer*) {
        if (ZNRDocument* shown = target.get()) ZNRDocumentDepositDraggedAddressBookFilename(shown, path);
    });
    // True means the drop was taken, not that the file was attached: the deposit runs later and
    // its result is dropped.
    return true;
}
