/*
 * Accepts a single dragged resource folder over a page and, once dropped, hands it to the matching
 * kind to add to the document. Hovering and dropping both go through draggedKind, so the two apply
 * the same test. The drop itself only schedules the work; a one-shot timer does it afterwards.
 */
#include "QuiveraUIReporting/ModelResources/QVDragHandlerModelResource.h"

#include "QuiveraUIReporting/ModelResources/QVModelResourceKind.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/DraggingInfo.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"

NS_DEFINE_CLASS(QVDragHandlerModelResource)

using namespace ns;

void QVDragHandlerModelResource::describeClass(ClassBuilder<QVDragHandlerModelResource>&) {}

QVDragHandlerModelResource::QVDragHandlerModelResource()
    : QVDragOperationHandler({.name = "Model resource handler", .priority = 95}) {
    addPasteboardType(NSFilenamesPboardType);
}

const QVModelResourceKind* QVDragHandlerModelResource::draggedKind(DraggingInfo* info, ZNRDocument* document,
                                                                   std::string* path) const {
    // The type offered must be the one registered in the constructor; otherwise the pasteboard is
    // not read for filenames.
    if (!document || offeredType(info) != NSFilenamesPboardType) return nullptr;
    std::vector<std::string> filenames = QVDraggedFilenames(info);
    if (filenames.size() != 1) return nullptr;
    // The first kind that passes both tests wins, so the order of the list matters. A kind that
    // recognises the folder but that the document cannot take again is passed over and the search
    // goes on. The path is written only on success.
    for (const QVModelResourceKind* kind : QVModelResourceKinds())
        if (kind->isResourceAtPath(filenames.front()) && kind->documentAcceptsAnother(document)) {
            if (path) *path = filenames.front();
            return kind;
        }
    return nullptr;
}

DragOperation QVDragHandlerModelResource::draggingUpdated(DraggingInfo* info, ZNRDocument* document,
                                                          ZNRPageEditorView* pageView, Point) {
    // Returning before updateHighlight means a declined drag never turns the highlight on from
    // here.
    if (!draggedKind(info, document)) return DragOperationNone;
    updateHighlight(true, pageView);
    return DragOperationGeneric;
}

bool QVDragHandlerModelResource::performDragOperation(DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView*) {
    std::string path;
    // Worked out afresh from the drop, not remembered from the hover, so a document that has since
    // taken such a resource declines it.
    const QVModelResourceKind* kind = draggedKind(info, document, &path);
    if (!kind) return false;
    // A document closed before the resource is added is not touched.
    Weak<ZNRDocument> target(document);
    // The callback runs after this method has returned, so it captures copies of the path and the
    // kind pointer and uses nothing from the dragging info. The kind must therefore outlive the
    // delay. The true returned below means the drop was accepted, not that the resource was added.
    Timer::scheduledTimer(0.1, false, [target, kind, path](Timer*) {
        if (ZNRDocument* shown = target.get()) kind->addToDocument(shown, path);
    });
    return true;
}
