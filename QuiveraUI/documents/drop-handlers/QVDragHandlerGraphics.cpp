/*
 * Pastes engine graphics from a drag into the page view. The page view does the real work: it says
 * during the drag whether it can paste at the pointer, and pastes at the drop. This handler adds
 * the highlight, the location and the undo name.
 */
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerGraphics.h"

#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "appkit/DraggingInfo.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDragHandlerGraphics)

using namespace ns;

void QVDragHandlerGraphics::describeClass(ClassBuilder<QVDragHandlerGraphics>& b) {
    b.initialize(+[] { classObject()->setVersion(1); });
}

QVDragHandlerGraphics::QVDragHandlerGraphics()
    : QVDragOperationHandler({.name = "Graphics handler", .priority = 100}) {
    addPasteboardType(QuiveraEngineGraphicsPasteboardType);
}

DragOperation QVDragHandlerGraphics::draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView, Point location) {
    if (!QVLocationIsInsideKeyGraphic(pageView, location) || !QVKeyGraphicCanAddGraphics(pageView))
        return DragOperationNone;
    // The page view is asked only when the type is on offer, since the first test cuts the second
    // short.
    const bool canPaste = !offeredType(info).empty() &&
                          pageView->canPasteGraphicsFromPasteboard(info->draggingPasteboard(), location);
    // Called with a refusal as well as a consent, so the highlight follows the answer as the
    // pointer moves.
    updateHighlightWithinKeyGraphic(canPaste, true, pageView);
    return canPaste ? DragOperationCopy : DragOperationNone;
}

bool QVDragHandlerGraphics::performDragOperation(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView) {
    if (!pageView || offeredType(info).empty()) return false;
    // Where the dragged image lies, not the pointer: the graphics land as they were seen.
    const Point location = QVDraggedImageLocationInView(info, pageView);
    const bool pasted = pageView->pasteGraphicsFromPasteboard(info->draggingPasteboard(), location);
    // Read after the paste, because the name depends on what is selected then: a single selected
    // graphic lends its own name, and without one the plural wording is used.
    if (ZNRGraphic* selected = pageView->selectedGraphic())
        KLTSetActionNameWithFormat(pageView->undoManager(), QVDragHandlersString("drop %@"),
                                   selected->localizedNameForUndo());
    else
        pageView->undoManager()->setActionName(QVDragHandlersString("drop graphics"));
    return pasted;
}
