/*
 * Runs a drag over a document's pages as a small state machine kept on the document. Entering and
 * updating ask the handlers from the shared manager, and both passes end in
 * ZNRDocumentUpdateCurrentDragHandler, which switches the current handler and then times the
 * hover. Prepare and perform need the current handler that those passes left behind; refusal,
 * exit, end and conclusion clear it. The category at the bottom makes the same functions reachable
 * by selector.
 */
#include "QuiveraUI/documents/page-editor/ZNRDocument+DragHandling.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "appkit/DraggingInfo.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/time/Clock.h"

#include <optional>

using namespace ns;

namespace {
namespace documentDragHandling {

// Attached to a document. The flag says that the handler claimed the drag for itself, and it is
// false whenever the handler is null.
struct DragState {
    Ref<QVDragOperationHandler> handler;
    bool exclusive = false;
};
const AssociationKey<DragState> dragStateKey;

// Where the last update was and since when the drag has rested there. One
// drag runs at a time, so one pair serves every document and page view; it
// is kept from one drag to the next.
struct GraphicHover {
    Point prevLocation{};
    // Empty until a second update arrives at the same place; the clock starts then, not on
    // arrival.
    std::optional<TimeInterval> prevDate;
};

GraphicHover& graphicHover() {
    static GraphicHover* hover = [] {
        // The reset assigns a fresh value into the existing object, so references from
        // graphicHover() stay valid. It must not run during this initializer, because it calls
        // graphicHover() itself.
        addProcessReset([] { graphicHover() = GraphicHover{}; });
        return new GraphicHover;
    }();
    return *hover;
}

// A drag that rests this long on a graphic selects it.
constexpr TimeInterval graphicHoverDelay = 1.0;

Point locationInPageView(DraggingInfo* info, ZNRPageEditorView* pageView) {
    return pageView->convertPointFromView(info->draggingLocation(), nullptr);
}

// While a graphic is being edited, just the handlers that declare themselves valid for that state
// take part in a pass.
bool mayAsk(const QVDragOperationHandler* handler, bool editing) {
    return !editing || handler->isValidDuringGraphicEditing();
}

// The candidate's highlights go first, even when there is no graphic to select; a null graphic
// leaves the present selection as it is.
void selectAsKeyGraphic(QVDragOperationHandler* candidate, ZNRPageView* pageView, ZNRGraphic* graphic) {
    if (candidate) candidate->removeHighlightsInPageView(pageView);
    if (!graphic) return;
    // Holds the graphic across both calls, so that changing the selection cannot release it before
    // it becomes the key graphic.
    Ref<ZNRGraphic> keep(graphic);
    pageView->setSelectedGraphic(graphic);
    pageView->setKeyGraphic(graphic);
}

// Selects the graphic the drag has rested on for a second; a selection
// starts the timing again, so a drag that keeps resting goes one level
// further in after another second.
void selectRestingGraphic(ZNRDocument* document, QVDragOperationHandler* candidate, ZNRPageView* pageView,
                          Point location) {
    // Example: an update at a new point stores the point, the next one there at time 5.0 starts
    // the clock, one at 5.9 returns early and one at 6.0 selects. That restarts the timing, so if
    // the next update comes at 6.1, the next selection can come at 7.1 at the earliest.
    GraphicHover& hover = graphicHover();
    auto restart = [&] {
        hover.prevDate.reset();
        hover.prevLocation = location;
    };
    // The point must match exactly, so the slightest move restarts the wait. Editing a graphic, or
    // a candidate that does not target graphics, keeps restarting it too; having no candidate at
    // all does not prevent selection.
    if (document->editingGraphic() || (candidate && !candidate->targetsGraphics()) || location != hover.prevLocation)
        return restart();
    TimeInterval now = Clock::current().now();
    if (!hover.prevDate) hover.prevDate = now;
    if (now - *hover.prevDate < graphicHoverDelay) return;
    if (ZNRGraphic* graphic = pageView->graphicAtLocation(location)) {
        // One that cannot become the key graphic is asked again on every update.
        if (!graphic->canBecomeKeyGraphic()) return;
        selectAsKeyGraphic(candidate, pageView, graphic);
        return restart();
    }
    // Reached when graphicAtLocation finds nothing to select. If the key graphic for this point is
    // already the current one, the function returns without restarting, so the next update at the
    // same point checks again at once.
    ZNRGraphic* key = pageView->keyGraphicAtLocation(location);
    if (key == pageView->keyGraphic()) return;
    selectAsKeyGraphic(candidate, pageView, key);
    restart();
}

// Returns a reference for writing. The two getters use findAssociated instead and treat a missing
// state as no handler and no claim.
DragState& dragState(ZNRDocument* document) {
    return document->associated(dragStateKey);
}

// The callers use their handler pointer right after this call, so it must not return.
void raiseWithNoHandler(const char* operation) {
    raise(NSInternalInconsistencyException, "%@ with no dragHandler", operation);
}

} // namespace documentDragHandling
} // namespace

QVDragOperationHandler* ZNRDocumentCurrentDragHandler(ZNRDocument* document) {
    const auto* state = document->findAssociated(documentDragHandling::dragStateKey);
    return state ? state->handler.get() : nullptr;
}

bool ZNRDocumentCurrentDragHandlerExclusive(ZNRDocument* document) {
    const auto* state = document->findAssociated(documentDragHandling::dragStateKey);
    return state && state->exclusive;
}

void ZNRDocumentStoreCurrentDragHandler(ZNRDocument* document, QVDragOperationHandler* handler, bool exclusive) {
    auto& state = documentDragHandling::dragState(document);
    // The reference is replaced just when the handler differs, while the flag is written on every
    // call. Neither handler is told; ZNRDocumentSetCurrentDragHandler adds those calls.
    if (state.handler.get() != handler) state.handler = Ref<QVDragOperationHandler>(handler);
    state.exclusive = handler && exclusive;
}

void ZNRDocumentSetCurrentDragHandler(ZNRDocument* document, QVDragOperationHandler* handler, bool exclusive,
                                      ZNRPageView* pageView) {
    // Keeps the old handler alive until the switch is complete, even after the document has
    // dropped its reference. The order matters to handlers that look up the current one: during
    // deactivation it is still the old handler, during activation already the new one.
    Ref<QVDragOperationHandler> old(ZNRDocumentCurrentDragHandler(document));
    if (old.get() == handler) return;
    if (old) old->deactivateInPageView(pageView);
    ZNRDocumentStoreCurrentDragHandler(document, handler, exclusive);
    if (handler) handler->activateInPageView(pageView);
}

void ZNRDocumentUpdateCurrentDragHandler(ZNRDocument* document, QVDragOperationHandler* candidate,
                                         DragOperation operation, ZNRPageEditorView* pageView, Point location,
                                         bool exclusive) {
    // A candidate that answers no operation but claims the drag still becomes current. Without a
    // candidate, or with neither answer nor claim, the previous handler is deactivated.
    if (candidate && (operation != DragOperationNone || exclusive))
        ZNRDocumentSetCurrentDragHandler(document, candidate, exclusive, pageView);
    else
        ZNRDocumentSetCurrentDragHandler(document, nullptr, false, pageView);
    // Runs whether or not a handler took the drag, and is given this pass's candidate.
    documentDragHandling::selectRestingGraphic(document, candidate, pageView, location);
}

DragOperation ZNRDocumentDraggingEntered(ZNRDocument* document, DraggingInfo* info, ZNRPageEditorView* pageView) {
    using namespace documentDragHandling;
    Point location = locationInPageView(info, pageView);
    const auto& handlers = QVDragOperationManager::dragOperationManager()->dragOperationHandlers();
    bool exclusive = false;
    Ref<QVDragOperationHandler> winner;
    DragOperation operation = DragOperationNone;
    ZNRLayer* layer = pageView->selectedLayer();
    // On a locked layer no handler is asked: there is no winner, the answer is DragOperationNone
    // and any current handler is cleared. A page view without a selected layer counts as open.
    if (!layer || layer->isUnlocked()) {
        bool editing = document->editingGraphic() != nullptr;
        for (const auto& handler : handlers) {
            if (!mayAsk(handler.get(), editing)) continue;
            operation = handler->draggingEnteredExclusive(info, document, pageView, location, &exclusive);
            // A claim ends the search even with no operation. If the first handler declines, the
            // second claims with DragOperationNone and the third would copy, the second wins, the
            // third is not asked, and the drag shows no operation for now.
            if (operation != DragOperationNone || exclusive) {
                winner = handler;
                break;
            }
        }
    }
    if (!winner) operation = DragOperationNone;
    ZNRDocumentUpdateCurrentDragHandler(document, winner.get(), operation, pageView, location, exclusive);
    return operation;
}

DragOperation ZNRDocumentDraggingUpdated(ZNRDocument* document, DraggingInfo* info, ZNRPageEditorView* pageView) {
    using namespace documentDragHandling;
    Point location = locationInPageView(info, pageView);
    bool exclusive = false;
    if (Ref<QVDragOperationHandler> current(ZNRDocumentCurrentDragHandler(document));
        current && ZNRDocumentCurrentDragHandlerExclusive(document)) {
        // Starts as true, so the handler keeps its claim unless it writes false. An operation is
        // returned at once; none with the claim kept returns none; none with the claim given up
        // falls through to the full pass, where this handler may be asked again. The two early
        // returns skip the hover step, so resting selects no graphic meanwhile.
        exclusive = true;
        DragOperation operation = current->draggingUpdatedExclusive(info, document, pageView, location, &exclusive);
        if (operation != DragOperationNone) return operation;
        if (exclusive) return DragOperationNone;
    }
    const auto& handlers = QVDragOperationManager::dragOperationManager()->dragOperationHandlers();
    bool editing = document->editingGraphic() != nullptr;
    Ref<QVDragOperationHandler> winner;
    DragOperation operation = DragOperationNone;
    for (const auto& handler : handlers) {
        if (!mayAsk(handler.get(), editing)) continue;
        operation = handler->draggingUpdatedExclusive(info, document, pageView, location, &exclusive);
        // Unlike on entry, a claim without an operation does not stop this search; the winner must
        // answer an operation.
        if (operation != DragOperationNone) {
            winner = handler;
            break;
        }
    }
    ZNRDocumentUpdateCurrentDragHandler(document, winner.get(), operation, pageView, location, exclusive);
    return operation;
}

void ZNRDocumentDraggingExited(ZNRDocument* document, DraggingInfo* info, ZNRPageEditorView* pageView) {
    // The local reference keeps the handler alive through its callback, even if that callback
    // changes the document's current handler.
    Ref<QVDragOperationHandler> current(ZNRDocumentCurrentDragHandler(document));
    if (!current) return;
    current->draggingExited(info, pageView);
    ZNRDocumentSetCurrentDragHandler(document, nullptr, false, pageView);
}

void ZNRDocumentDraggingEnded(ZNRDocument* document, DraggingInfo* info, ZNRPageEditorView* pageView) {
    Ref<QVDragOperationHandler> current(ZNRDocumentCurrentDragHandler(document));
    // An end that follows an exit or a conclusion finds the handler already cleared and does
    // nothing.
    if (!current) return;
    current->draggingEnded(info, pageView);
    ZNRDocumentSetCurrentDragHandler(document, nullptr, false, pageView);
}

bool ZNRDocumentPrepareForDragOperation(ZNRDocument* document, DraggingInfo* info, ZNRPageEditorView* pageView) {
    Ref<QVDragOperationHandler> current(ZNRDocumentCurrentDragHandler(document));
    if (!current) documentDragHandling::raiseWithNoHandler("prepareForDragOperation:pageView:");
    // On success the handler stays current, because performing the drop needs it; a refusal
    // deactivates it, and performing without a new handler would then raise.
    if (current->prepareForDragOperation(info, document, pageView)) return true;
    ZNRDocumentSetCurrentDragHandler(document, nullptr, false, pageView);
    return false;
}

bool ZNRDocumentPerformDragOperation(ZNRDocument* document, DraggingInfo* info, ZNRPageEditorView* pageView) {
    Ref<QVDragOperationHandler> current(ZNRDocumentCurrentDragHandler(document));
    if (!current) documentDragHandling::raiseWithNoHandler("performDragOperation:pageView:");
    // Success leaves the handler in place for ZNRDocumentConcludeDragOperation, which tells it and
    // then clears it.
    if (current->performDragOperation(info, document, pageView)) return true;
    ZNRDocumentSetCurrentDragHandler(document, nullptr, false, pageView);
    return false;
}

void ZNRDocumentConcludeDragOperation(ZNRDocument* document, DraggingInfo* info, ZNRPageEditorView* pageView) {
    if (Ref<QVDragOperationHandler> current(ZNRDocumentCurrentDragHandler(document)); current)
        current->concludeDragOperation(info);
    // Also reached without a handler, where replacing null by null returns early; concluding
    // therefore never raises for a missing handler, unlike preparing and performing.
    ZNRDocumentSetCurrentDragHandler(document, nullptr, false, pageView);
}

// The selectors without a page view just store the handler; those with one also deactivate the old
// handler and activate the new. The forms without an isExclusive part store no claim.
NS_DEFINE_CATEGORY(ZNRRegisterDocumentDragHandling) {
    Category<ZNRDocument>()
        .method("draggingEntered:pageView:", &ZNRDocumentDraggingEntered)
        .method("draggingUpdated:pageView:", &ZNRDocumentDraggingUpdated)
        .method("draggingExited:pageView:", &ZNRDocumentDraggingExited)
        .method("draggingEnded:pageView:", &ZNRDocumentDraggingEnded)
        .method("prepareForDragOperation:pageView:", &ZNRDocumentPrepareForDragOperation)
        .method("performDragOperation:pageView:", &ZNRDocumentPerformDragOperation)
        .method("concludeDragOperation:pageView:", &ZNRDocumentConcludeDragOperation)
        .method("_currentDragHandler", &ZNRDocumentCurrentDragHandler)
        .method("_currentDragHandlerExclusive", &ZNRDocumentCurrentDragHandlerExclusive)
        .method("_setCurrentDragHandler:", +[](ZNRDocument* document, QVDragOperationHandler* handler) {
            ZNRDocumentStoreCurrentDragHandler(document, handler, false);
        })
        .method("_setCurrentDragHandler:isExclusive:", &ZNRDocumentStoreCurrentDragHandler)
        .method("_setCurrentDragHandler:pageView:",
                +[](ZNRDocument* document, QVDragOperationHandler* handler, ZNRPageView* pageView) {
                    ZNRDocumentSetCurrentDragHandler(document, handler, false, pageView);
                })
        .method("_setCurrentDragHandler:isExclusive:pageView:", &ZNRDocumentSetCurrentDragHandler)
        .method("_updateCurrentDragHandler:dragOperation:pageView:locationInPageView:exclusive:",
                &ZNRDocumentUpdateCurrentDragHandler);
}
