/*
 * Answers drags over a page view: the view checks whether it can take one, keeps a small hover
 * record, and passes the rest to the document function for the same stage. Entering starts the
 * record, each update compares it with the pointer and the clock, and leaving or ending clears it.
 * The record is attached to the view under one association key, so it lasts from one drag message
 * to the next. Preparing a drop selects the page before the drop is performed.
 */
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+Dragging.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRDocument+DragHandling.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "appkit/Application.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Category.h"
#include "foundation/time/Clock.h"

#include <optional>

using namespace ns;

namespace {
namespace pageEditorDragging {

// Since when a drag has rested over the view, and where (window
// coordinates); cleared once the page has been selected, so that happens at
// most once each time a drag enters the view.
struct PageHover {
    std::optional<TimeInterval> enteredDate;
    Point hoverLocation{};
};
const AssociationKey<PageHover> pageHoverKey;

constexpr TimeInterval pageHoverDelay = 1.0;

// Returns a reference to the record kept with the view, so what one drag message writes is there
// for the next to read.
PageHover& pageHover(ZNRPageEditorView* view) {
    return view->associated(pageHoverKey);
}

void clearPageHover(ZNRPageEditorView* view) {
    PageHover& hover = pageHover(view);
    hover.enteredDate.reset();
    hover.hoverLocation = Point{};
}

// A missing window or a missing selected layer does not refuse a drag; a layer refuses only when
// there is one and it is locked.
bool refusesDrags(ZNRPageEditorView* view) {
    if (Application::sharedApplication()->modalWindow()) return true;
    if (Window* window = view->window(); window && window->attachedSheet()) return true;
    ZNRLayer* layer = view->selectedLayer();
    return layer && !layer->isUnlocked();
}

// The wait counts from the last movement, not from the entry, and there is no timer: it is tested
// only when an update arrives. A drag that enters at 10.0, moves at 10.6 and then rests selects
// the page on the first update later than 11.6.
void selectRestedOnPage(ZNRPageEditorView* view, Point location) {
    PageHover& hover = pageHover(view);
    // An empty date means no wait is running, for instance because it has already run out during
    // this drag, so further updates change nothing here.
    if (!hover.enteredDate) return;
    TimeInterval now = Clock::current().now();
    if (location != hover.hoverLocation) {
        hover.enteredDate = now;
        hover.hoverLocation = location;
        return;
    }
    if (now - *hover.enteredDate <= pageHoverDelay) return;
    ZNRDocument* document = view->document();
    if (document && document->selectedPage() != view->page())
        ZNRPageEditorViewDocumentSelectPage(view, view->page());
    // Cleared also when the page was already the selected one; otherwise each later update at rest
    // would pass the time test again.
    clearPageHover(view);
}

// The handlers answer what they would do; a source that allows none of
// that (Command held leaves a drag only the generic operation) still has
// its drop taken, in a way it allows.
DragOperation allowedBySource(DragOperation answer, DraggingInfo* info) {
    const DragOperation mask = info->draggingSourceOperationMask();
    // Copy against a mask of copy and move comes back unchanged; copy against generic alone goes
    // on to the loop and becomes generic. None is returned as it is, so a refusal never turns into
    // an acceptance.
    if (answer == DragOperationNone || (answer & mask)) return answer;
    // The list is in order of preference: an answer of copy against a mask of move and link
    // becomes move. An empty mask falls through to none.
    for (DragOperation allowed : {DragOperationCopy, DragOperationGeneric, DragOperationMove, DragOperationLink,
                                  DragOperationPrivate})
        if (mask & allowed) return allowed;
    return DragOperationNone;
}

} // namespace pageEditorDragging
} // namespace

DragOperation ZNRPageEditorViewDraggingEntered(ZNRPageEditorView* view, DraggingInfo* info) {
    using namespace pageEditorDragging;
    ZNRDocument* document = view->document();
    if (!document || refusesDrags(view)) return DragOperationNone;
    PageHover& hover = pageHover(view);
    // The wait starts before the document is asked, so resting can select the page even when the
    // document's answer is none.
    hover.enteredDate = Clock::current().now();
    hover.hoverLocation = info->draggingLocation();
    return allowedBySource(ZNRDocumentDraggingEntered(document, info, view), info);
}

DragOperation ZNRPageEditorViewDraggingUpdated(ZNRPageEditorView* view, DraggingInfo* info) {
    using namespace pageEditorDragging;
    ZNRDocument* document = view->document();
    if (!document || refusesDrags(view)) return DragOperationNone;
    // Done before the document is asked, so its handler already finds the page selected if the
    // wait has just run out.
    selectRestedOnPage(view, info->draggingLocation());
    return allowedBySource(ZNRDocumentDraggingUpdated(document, info, view), info);
}

void ZNRPageEditorViewDraggingExited(ZNRPageEditorView* view, DraggingInfo* info) {
    pageEditorDragging::clearPageHover(view);
    if (ZNRDocument* document = view->document()) ZNRDocumentDraggingExited(document, info, view);
}

void ZNRPageEditorViewDraggingEnded(ZNRPageEditorView* view, DraggingInfo* info) {
    pageEditorDragging::clearPageHover(view);
    if (ZNRDocument* document = view->document()) ZNRDocumentDraggingEnded(document, info, view);
}

bool ZNRPageEditorViewPrepareForDragOperation(ZNRPageEditorView* view, DraggingInfo* info) {
    ZNRDocument* document = view->document();
    if (!document || !ZNRDocumentPrepareForDragOperation(document, info, view)) return false;
    // Selected only after the document has accepted, so a refused drop leaves the selection of
    // pages alone. A quick drop needs this, as its hover wait has not run out.
    ZNRPageEditorViewDocumentSelectPage(view, view->page());
    return true;
}

bool ZNRPageEditorViewPerformDragOperation(ZNRPageEditorView* view, DraggingInfo* info) {
    ZNRDocument* document = view->document();
    return document && ZNRDocumentPerformDragOperation(document, info, view);
}

void ZNRPageEditorViewConcludeDragOperation(ZNRPageEditorView* view, DraggingInfo* info) {
    if (ZNRDocument* document = view->document()) ZNRDocumentConcludeDragOperation(document, info, view);
}

bool ZNRPageEditorViewShouldDelayWindowOrderingForEvent(ZNRPageEditorView* view, Event* event) {
    ZNRDocument* document = view->document();
    if (document && document->isLocked()) return true;
    unsigned mask = QVToolDragCopyEventMask();
    // Every bit of the mask must be held; further modifiers held with them do not matter.
    if (event && (event->modifierFlags() & mask) == mask) return true;
    // The qualified call runs the ZNRPageView version directly, without virtual dispatch back to
    // an override.
    return view->ZNRPageView::shouldDelayWindowOrderingForEvent(event);
}

void ZNRPageEditorViewDocumentSelectPage(ZNRPageEditorView* view, ZNRPage* page) {
    ZNRDocument* document = view->document();
    // Callers may pass the page that is already selected, as the prepare step does; returning here
    // keeps the undo name from changing when nothing else does.
    if (!document || document->selectedPage() == page) return;
    document->setSelectedPage(page);
    if (UndoManager* undo = document->undoManager()) undo->setActionName(QVLocalizedString("select page", "CoreClasses"));
}

NS_DEFINE_CATEGORY(ZNRRegisterPageEditorViewDragging) {
    Category<ZNRPageEditorView>()
        .method("draggingEntered:", &ZNRPageEditorViewDraggingEntered)
        .method("draggingUpdated:", &ZNRPageEditorViewDraggingUpdated)
        .method("draggingExited:", &ZNRPageEditorViewDraggingExited)
        .method("draggingEnded:", &ZNRPageEditorViewDraggingEnded)
        .method("prepareForDragOperation:", &ZNRPageEditorViewPrepareForDragOperation)
        .method("performDragOperation:", &ZNRPageEditorViewPerformDragOperation)
        .method("concludeDragOperation:", &ZNRPageEditorViewConcludeDragOperation)
        .method("shouldDelayWindowOrderingForEvent:", &ZNRPageEditorViewShouldDelayWindowOrderingForEvent)
        .method("documentSelectPage:", &ZNRPageEditorViewDocumentSelectPage);
}
