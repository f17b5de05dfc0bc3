/*
 * Accepts dragged files when they are all music libraries, and attaches the first to the document
 * shortly after the drop. Hovering and dropping both go through draggedLibraryFilenames, so a drop
 * is judged again by the rule that lit the page. The attaching itself runs from a one-shot timer,
 * after the drop has been answered.
 */
#include "QVDragHandleriTunesLibrary.h"

#include "QVDragOperationHandler+iTunesLibraryAdditions.h"
#include "ZNRDocument+iTunesLibraryDragHandling.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/DraggingInfo.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"

NS_DEFINE_CLASS(QVDragHandleriTunesLibrary)

using namespace ns;

void QVDragHandleriTunesLibrary::describeClass(ClassBuilder<QVDragHandleriTunesLibrary>& b) {
    b.method("draggedLibraryFilenames:", &QVDragHandleriTunesLibrary::draggedLibraryFilenames);
}

QVDragHandleriTunesLibrary::QVDragHandleriTunesLibrary()
    : QVDragOperationHandler({.name = "iTunes Library handler", .priority = 95}) {
    addPasteboardType(NSFilenamesPboardType);
}

// All or nothing: one file that is not a library empties the whole list, so callers need just test
// for empty.
std::vector<std::string> QVDragHandleriTunesLibrary::draggedLibraryFilenames(DraggingInfo* info) const {
    if (offeredType(info) != NSFilenamesPboardType) return {};
    std::vector<std::string> filenames = QVDraggedFilenames(info);
    return QVDragOperationHandlerFilenamesAreiTunesLibraryFileTypes(this, filenames) ? filenames
                                                                                    : std::vector<std::string>{};
}

DragOperation QVDragHandleriTunesLibrary::draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView,
                                                          Point) {
    if (draggedLibraryFilenames(info).empty()) return DragOperationNone;
    updateHighlight(true, pageView);
    return DragOperationGeneric;
}

bool QVDragHandleriTunesLibrary::performDragOperation(DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView*) {
    std::vector<std::string> filenames = draggedLibraryFilenames(info);
    if (filenames.empty() || !document) return false;
    // A document closed before the deposit is not touched.
    Weak<ZNRDocument> target(document);
    // The path is copied into the block because the list of names is gone when the timer fires.
    // The document is held weakly, so the wait does not keep it alive.
    Timer::scheduledTimer(0.1, false, [target, path = filenames.front()](Timer*) {
        if (ZNRDocument* shown = target.get()) ZNRDocumentDepositDraggediTunesLibraryFilename(shown, path);
    });
    // True means the drop was taken; the deposit has not run yet, so its outcome cannot be
    // reported here.
    return true;
}
