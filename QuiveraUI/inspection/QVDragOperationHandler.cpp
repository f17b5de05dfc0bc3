/*
 * Supplies the neutral behaviour that drop handlers inherit: every drag is answered with no
 * operation until a subclass says otherwise. The exclusive calls fall through to the entered call,
 * and that to the updated call, all of them virtual. Activation is tracked by a single flag, which
 * makes activate and deactivate a strict pair: a repeated call is logged and changes nothing.
 */
#include "QuiveraUI/inspection/QVDragOperationHandler.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/DraggingInfo.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(QVDragOperationHandler)

using namespace ns;

// The dragging and drop steps are registered under their full selectors, one part per argument.
// The two exclusive variants get no selector here.
void QVDragOperationHandler::describeClass(ClassBuilder<QVDragOperationHandler>& b) {
    NS_METHODS(b, priority, pasteboardTypes, documentAddedPageView, isValidDuringGraphicEditing,
               targetsGraphics, activateInPageView, deactivateInPageView, removeHighlightsInPageView,
               concludeDragOperation)
        .method("draggingEntered:document:pageView:locationInPageView:",
                &QVDragOperationHandler::draggingEntered)
        .method("draggingUpdated:document:pageView:locationInPageView:",
                &QVDragOperationHandler::draggingUpdated)
        .method("draggingExited:pageView:", &QVDragOperationHandler::draggingExited)
        .method("draggingEnded:pageView:", &QVDragOperationHandler::draggingEnded)
        .method("prepareForDragOperation:document:pageView:",
                &QVDragOperationHandler::prepareForDragOperation)
        .method("performDragOperation:document:pageView:", &QVDragOperationHandler::performDragOperation);
}

// A handler that names no types, as the base does, leaves the view's registration untouched; so
// does a null view.
void QVDragOperationHandler::documentAddedPageView(View* pageView) {
    std::vector<std::string> types = pasteboardTypes();
    if (pageView && !types.empty()) pageView->registerForDraggedTypes(types);
}

DragOperation QVDragOperationHandler::draggingEnteredExclusive(DraggingInfo* info, ZNRDocument* document,
                                                               View* pageView, Point location,
                                                               bool* exclusive) {
    // The flag is cleared before the answer is worked out, so a caller's leftover true cannot
    // count as a claim. A null pointer means the caller does not want the flag.
    if (exclusive) *exclusive = false;
    return draggingEntered(info, document, pageView, location);
}

DragOperation QVDragOperationHandler::draggingUpdatedExclusive(DraggingInfo* info, ZNRDocument* document,
                                                               View* pageView, Point location,
                                                               bool* exclusive) {
    if (exclusive) *exclusive = false;
    return draggingUpdated(info, document, pageView, location);
}

// Entering is answered like any later movement, so a subclass that overrides just draggingUpdated
// also decides the entered call and both exclusive ones.
DragOperation QVDragOperationHandler::draggingEntered(DraggingInfo* info, ZNRDocument* document,
                                                      View* pageView, Point location) {
    return draggingUpdated(info, document, pageView, location);
}

DragOperation QVDragOperationHandler::draggingUpdated(DraggingInfo*, ZNRDocument*, View*, Point) {
    return DragOperationNone;
}

void QVDragOperationHandler::activateInPageView(View*) {
    if (active_) {
        Log("%@: activated while active", className());
        return;
    }
    active_ = true;
}

void QVDragOperationHandler::deactivateInPageView(View* pageView) {
    if (!active_) {
        Log("%@: deactivated while inactive", className());
        return;
    }
    // Highlights go while the handler still counts as active, so an override that asks isActive()
    // gets true here.
    removeHighlightsInPageView(pageView);
    active_ = false;
}
