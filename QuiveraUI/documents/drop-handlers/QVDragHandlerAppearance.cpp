/*
 * Lets a dragged appearance or a dragged graphic style be dropped on graphics in a page editor.
 * While the drag moves, the handler finds the graphics under the pointer, highlights them and
 * answers which drag operation applies. On the drop it finds the targets afresh, reads the
 * pasteboard, and has the page change the graphics. The pasteboard type offered by the drag
 * decides between the two kinds in both phases, and nothing is carried over between them in the
 * handler itself.
 */
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerAppearance.h"

#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/pages/ZNRPage+GraphicStyling.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/DraggingInfo.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"

NS_DEFINE_CLASS(QVDragHandlerAppearance)

using namespace ns;

void QVDragHandlerAppearance::describeClass(ClassBuilder<QVDragHandlerAppearance>& b) {
    b.initialize(+[] { classObject()->setVersion(1); });
}

QVDragHandlerAppearance::QVDragHandlerAppearance()
    : QVDragOperationHandler(
          {.name = "Appearance handler", .priority = 100, .validDuringGraphicEditing = false}) {
    // These two types are what the rest of the class relies on: a third one added here would be
    // treated as a style by the drop.
    addPasteboardType(QuiveraEngineAppearancePasteboardType);
    addPasteboardType(QuiveraEngineStylePasteboardType);
}

DragOperation QVDragHandlerAppearance::draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView, Point location) {
    // The tests run from the place, through the type, to the targets, and the first that fails
    // refuses the drag before anything is highlighted.
    if (!QVLocationIsInsideKeyGraphic(pageView, location)) return DragOperationNone;
    const std::string type = offeredType(info);
    if (type.empty()) return DragOperationNone;
    ZNRGraphicList targets = targetGraphicsOfType(ZNRGraphicTypeUser, location, pageView);
    if (targets.empty()) return DragOperationNone;
    updateHighlightWithGraphics(targets, pageView);
    // A style shows as a copy and an appearance as a generic operation.
    return type == QuiveraEngineStylePasteboardType ? DragOperationCopy : DragOperationGeneric;
}

bool QVDragHandlerAppearance::performDragOperation(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView) {
    const std::string type = offeredType(info);
    if (!pageView || type.empty()) return false;
    ZNRPage* page = pageView->page();
    // The location is taken from the drop itself and converted to the view, not remembered from
    // the last update.
    ZNRGraphicList targets = targetGraphicsAtLocation(QVDraggingLocationInView(info, pageView), pageView);
    if (type == QuiveraEngineAppearancePasteboardType) {
        // Damaged or foreign data reads as nothing: the drop is refused.
        Ref<Dictionary> appearance = ZNRAppearanceFromPasteboard(info->draggingPasteboard());
        if (!appearance) return false;
        ZNRPageMakeGraphicsSetAppearance(page, targets, appearance.get());
        // The undo step is named after the page has made the change, with one title for a single
        // target and one for several.
        QVNameDropAction(pageView->undoManager(), "drop appearance on %@", "drop appearance on graphics", targets);
    } else {
        Ref<ZNRGraphicStyle> style = ZNRStyleFromPasteboard(info->draggingPasteboard());
        if (!style) return false;
        ZNRPageMakeGraphicsAddStyle(page, targets, style.get());
        QVNameDropAction(pageView->undoManager(), "drop style on %@", "drop style on graphics", targets);
    }
    removeHighlightsInPageView(pageView);
    return true;
}
