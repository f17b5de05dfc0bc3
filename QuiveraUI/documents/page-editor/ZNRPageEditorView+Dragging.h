#pragma once
// The page view as the destination of drags. The view decides only whether
// a drop is possible at all (no modal window, no sheet on its window, an
// unlocked selected layer) and selects its page when a drag rests on it for
// more than a second; everything else goes to its document's drag handling.
// The answer is always one the drag allows: a handler's copy becomes the
// drag's generic operation while Command is held.
#include "appkit/DragOperation.h"
#include "foundation/runtime/Export.h"

namespace ns {
class DraggingInfo;
class Event;
} // namespace ns
class ZNRPage;
class ZNRPageEditorView;

NS_EXPORT ns::DragOperation ZNRPageEditorViewDraggingEntered(ZNRPageEditorView* view, ns::DraggingInfo* info);
NS_EXPORT ns::DragOperation ZNRPageEditorViewDraggingUpdated(ZNRPageEditorView* view, ns::DraggingInfo* info);
NS_EXPORT void ZNRPageEditorViewDraggingExited(ZNRPageEditorView* view, ns::DraggingInfo* info);
NS_EXPORT void ZNRPageEditorViewDraggingEnded(ZNRPageEditorView* view, ns::DraggingInfo* info);
// An accepted drop first makes the view's page the selected page.
NS_EXPORT bool ZNRPageEditorViewPrepareForDragOperation(ZNRPageEditorView* view, ns::DraggingInfo* info);
NS_EXPORT bool ZNRPageEditorViewPerformDragOperation(ZNRPageEditorView* view, ns::DraggingInfo* info);
NS_EXPORT void ZNRPageEditorViewConcludeDragOperation(ZNRPageEditorView* view, ns::DraggingInfo* info);
// YES in a locked document and for a click with the drag-copy keys.
NS_EXPORT bool ZNRPageEditorViewShouldDelayWindowOrderingForEvent(ZNRPageEditorView* view, ns::Event* event);
// Makes `page` the document's selected page, naming the step "select page".
NS_EXPORT void ZNRPageEditorViewDocumentSelectPage(ZNRPageEditorView* view, ZNRPage* page);
