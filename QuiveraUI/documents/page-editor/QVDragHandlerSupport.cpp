/*
 * Free helpers that drop handlers call in the course of a drag. While it moves, they read the
 * offered type, convert the pointer's location, test where a new graphic may go and light up what
 * would change. After the drop they read the file paths, pass the item on to the page view and
 * name the undo action. They keep no state here: highlights live in the handler passed in, the
 * rest in the page view and pasteboard.
 */
#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "QVKFoundation/KLTDelayedPerformer.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "appkit/Application.h"
#include "appkit/DragSession.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Value.h"

using namespace ns;

std::string QVDragHandlersString(std::string_view key) {
    return QVLocalizedString(key, "DragHandlers");
}

void QVNameDropAction(UndoManager* undoManager, std::string_view one, std::string_view other,
                      const ZNRGraphicList& changed) {
    if (!undoManager) return;
    // An empty list takes the `other` text too, so front() is reached only with exactly one
    // graphic.
    if (changed.size() == 1)
        KLTSetActionNameWithFormat(undoManager, QVDragHandlersString(one), changed.front()->localizedNameForUndo());
    else
        undoManager->setActionName(QVDragHandlersString(other));
}

bool QVLocationIsInsideKeyGraphic(ZNRPageView* pageView, Point location) {
    if (!pageView) return false;
    ZNRGraphic* key = pageView->keyGraphic();
    if (!key) return PointInRect(location, pageView->bounds());
    // The location arrives in page-view coordinates and is converted to the key graphic's own
    // before the outline is tested.
    return key->pathIsHitByPoint(key->convertPointFromBase(location), pageView->viewScale());
}

bool QVKeyGraphicCanAddGraphics(ZNRPageView* pageView) {
    if (!pageView) return false;
    // A key graphic's answer is final; the selected layer's lock counts only when there is no key
    // graphic.
    if (ZNRGraphic* key = pageView->keyGraphic()) return key->canAddGraphics();
    ZNRLayer* layer = pageView->selectedLayer();
    return layer && layer->isUnlocked();
}

// Unlike the two tests above, this needs a page view that is not null.
Rect QVKeyGraphicBounds(ZNRPageView* pageView) {
    if (ZNRGraphic* key = pageView->keyGraphic()) return key->bounds();
    return pageView->bounds();
}

bool QVSelectedLayerAcceptsGraphicsOfClass(ZNRPageView* pageView, Class* graphicClass) {
    ZNRLayer* layer = pageView ? pageView->selectedLayer() : nullptr;
    auto* meta = graphicClass ? metaclassCast<ZNRGraphic>(graphicClass) : nullptr;
    return layer && meta && layer->acceptsGraphicsOfType(meta->graphicType());
}

std::string QVOfferedDragType(DraggingInfo* info, const std::vector<std::string>& types) {
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    return pasteboard ? pasteboard->availableTypeFromArray(types) : std::string();
}

std::vector<std::string> QVDraggedFilenames(DraggingInfo* info) {
    std::vector<std::string> paths;
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    Ref<Object> list = pasteboard ? pasteboard->propertyListForType(NSFilenamesPboardType) : nullptr;
    // Entries that are not strings are skipped, so the result can be shorter than the offered
    // list.
    if (auto* array = dynamicCast<Array>(list.get()))
        for (const auto& item : *array)
            if (auto* path = dynamicCast<String>(item.get())) paths.push_back(path->string());
    return paths;
}

Point QVDraggingLocationInView(DraggingInfo* info, View* pageView) {
    // A null source view means window coordinates, which is how the drag reports its location.
    return pageView->convertPointFromView(info->draggingLocation(), nullptr);
}

Point QVDraggedImageLocationInView(DraggingInfo* info, View* pageView) {
    return pageView->convertPointFromView(info->draggedImageLocation(), nullptr);
}

DragOperation QVHighlightTargetsOrKeyGraphic(QVDragOperationHandler* handler, const ZNRGraphicList& targets,
                                             ZNRPageView* pageView, DragOperation forNewGraphic) {
    if (!targets.empty()) {
        // The interior highlight goes off first, so the page never looks like the target together
        // with single graphics.
        handler->updateHighlight(false, pageView);
        handler->updateHighlightWithGraphics(targets, pageView);
        return DragOperationGeneric;
    }
    if (!QVKeyGraphicCanAddGraphics(pageView)) return DragOperationNone;
    handler->updateHighlightWithGraphics({}, pageView);
    // Cheap to repeat on each move: the handler ignores the call while this page view is already
    // lit.
    handler->updateHighlightWithinKeyGraphic(true, true, pageView);
    return forNewGraphic;
}

unsigned QVCurrentModifierFlags() {
    if (DragSession* session = DragSession::current()) return session->modifierFlags();
    Event* event = Application::sharedApplication()->currentEvent();
    return event ? event->modifierFlags() : 0;
}

void QVDeliverDropLater(ZNRPageView* pageView, Object* item, const ZNRGraphicList& graphics, Point location,
                        const char* atLocation, const char* ontoGraphics) {
    // The selectors take different second arguments: `atLocation` gets the point boxed in a Value,
    // `ontoGraphics` an Array of the graphics.
    if (graphics.empty())
        KLTInvokeAfterDelay(pageView, 0.1)->performSelector(atLocation, item, Value::with(location).get());
    else
        KLTInvokeAfterDelay(pageView, 0.1)->performSelector(ontoGraphics, item, Array::with(graphics).get());
}
