#pragma once
// What the user-interface framework adds to the engine's document for drags
// over its pages: the page view hands every dragging message to its
// document, which asks the drop handlers in ascending priority which takes
// the drag, keeps the one that did as its current handler (one per
// document), lets it prepare, perform and conclude the drop, and selects the
// graphic a drag rests on for a second.
#include "appkit/DragOperation.h"
#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

namespace ns {
class DraggingInfo;
} // namespace ns
class QVDragOperationHandler;
class ZNRDocument;
class ZNRPageEditorView;
class ZNRPageView;

// The passes: the first handler answering an operation (or, on entry,
// claiming the drag exclusively) becomes current; an exclusive current
// handler is asked alone on updates for as long as it keeps its claim.
NS_EXPORT ns::DragOperation ZNRDocumentDraggingEntered(ZNRDocument* document, ns::DraggingInfo* info,
                                                       ZNRPageEditorView* pageView);
NS_EXPORT ns::DragOperation ZNRDocumentDraggingUpdated(ZNRDocument* document, ns::DraggingInfo* info,
                                                       ZNRPageEditorView* pageView);
// The current handler is told, then deactivated and cleared.
NS_EXPORT void ZNRDocumentDraggingExited(ZNRDocument* document, ns::DraggingInfo* info, ZNRPageEditorView* pageView);
NS_EXPORT void ZNRDocumentDraggingEnded(ZNRDocument* document, ns::DraggingInfo* info, ZNRPageEditorView* pageView);
// The current handler's answer; NO clears it. Without one they raise
// NSInternalInconsistencyException "<operation> with no dragHandler".
NS_EXPORT bool ZNRDocumentPrepareForDragOperation(ZNRDocument* document, ns::DraggingInfo* info,
                                                  ZNRPageEditorView* pageView);
NS_EXPORT bool ZNRDocumentPerformDragOperation(ZNRDocument* document, ns::DraggingInfo* info,
                                              ZNRPageEditorView* pageView);
NS_EXPORT void ZNRDocumentConcludeDragOperation(ZNRDocument* document, ns::DraggingInfo* info,
                                               ZNRPageEditorView* pageView);

// The drag state. Storing alone activates nothing; the flag is NO without a handler.
NS_EXPORT QVDragOperationHandler* ZNRDocumentCurrentDragHandler(ZNRDocument* document);
NS_EXPORT bool ZNRDocumentCurrentDragHandlerExclusive(ZNRDocument* document);
NS_EXPORT void ZNRDocumentStoreCurrentDragHandler(ZNRDocument* document, QVDragOperationHandler* handler,
                                                 bool exclusive);
// A different handler: the old one is deactivated, the new one stored and
// activated in the page view; the same handler again changes nothing.
NS_EXPORT void ZNRDocumentSetCurrentDragHandler(ZNRDocument* document, QVDragOperationHandler* handler,
                                               bool exclusive, ZNRPageView* pageView);
// The step that ends both passes: the candidate becomes current when it
// answered or claimed the drag, else the current handler is cleared; then
// the graphic the drag rests on may be selected.
NS_EXPORT void ZNRDocumentUpdateCurrentDragHandler(ZNRDocument* document, QVDragOperationHandler* candidate,
                                                  ns::DragOperation operation, ZNRPageEditorView* pageView,
                                                  ns::Point location, bool exclusive);
