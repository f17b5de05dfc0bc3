/*
 * Handles a report group dragged onto a page, making a matrix from the graphic under the pointer
 * or a table where there is none to convert. While the drag moves, draggingUpdated picks the
 * outcome and shows it by highlight and drag operation. On the drop, performDragOperation looks up
 * the group and target again from the dragging info, then leaves the change to a one-shot timer.
 * Both use the same two lookups, so the feedback and the result follow the same choice between
 * matrix and table.
 */
#include "QuiveraUIReporting/DragHandlers/QVDragHandlerDatabaseEntity.h"

#include "QuiveraUIReporting/DragHandlers/ZNRDocument+ZNRMakeTable.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTModel.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRIteratingContainer.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(QVDragHandlerDatabaseEntity)

using namespace ns;

void QVDragHandlerDatabaseEntity::describeClass(ClassBuilder<QVDragHandlerDatabaseEntity>& b) {
    b.method("draggedReportGroup:document:", &QVDragHandlerDatabaseEntity::draggedReportGroup);
}

QVDragHandlerDatabaseEntity::QVDragHandlerDatabaseEntity()
    : QVDragOperationHandler({.name = "Database Entity handler", .priority = 100}) {
    // The same type that draggedReportGroup tests for; the two must stay in step or no drag would
    // yield a group.
    addPasteboardType(QuiveraEngineReportGroupNamePasteboardType);
}

ZNRBaseReportGroup* QVDragHandlerDatabaseEntity::draggedReportGroup(DraggingInfo* info, ZNRDocument* document) const {
    if (!document || offeredType(info) != QuiveraEngineReportGroupNamePasteboardType)
        return nullptr;
    Ref<String> name = info->draggingPasteboard()->stringForType(QuiveraEngineReportGroupNamePasteboardType);
    return name ? ZNRDocumentReportGroupWithName(document, name->string()) : nullptr;
}

ZNRGraphic* QVDragHandlerDatabaseEntity::matrixTargetAtLocation(Point location, ZNRPageView* pageView) const {
    ZNRGraphic* target = targetGraphicAtLocation(location, pageView);
    // Null covers both no target and an iterating container, and callers treat the two alike: a
    // table, not a matrix.
    return target && !dynamicCast<ZNRIteratingContainer>(target) ? target : nullptr;
}

DragOperation QVDragHandlerDatabaseEntity::draggingUpdated(DraggingInfo* info, ZNRDocument* document,
                                                           ZNRPageEditorView* pageView, Point location) {
    if (!pageView) return DragOperationNone;
    // Without a key graphic the page itself takes new graphics.
    ZNRGraphic* key = pageView->keyGraphic();
    // The key graphic's bounds are converted first so that they can be compared with the location;
    // the page view's own bounds need no conversion.
    if (!PointInRect(location, key ? key->convertRectToBase(key->bounds()) : pageView->bounds()))
        return DragOperationNone;
    if (!draggedReportGroup(info, document)) return DragOperationNone;
    // A matrix target is tried before the key graphic is asked whether it can take new graphics,
    // since a conversion works on a graphic already there. Only the table branch depends on that
    // answer.
    if (ZNRGraphic* target = matrixTargetAtLocation(location, pageView)) {
        updateHighlightWithinKeyGraphic(false, true, pageView);
        updateHighlightWithGraphic(target, pageView);
        return DragOperationGeneric;
    }
    if (!QVKeyGraphicCanAddGraphics(pageView)) return DragOperationNone;
    // The empty list drops the target highlighted by an earlier update, and the matrix branch
    // likewise passes false for the key graphic. Each branch sets both highlights, so moving
    // between them leaves only the current one.
    updateHighlightWithGraphics({}, pageView);
    updateHighlightWithinKeyGraphic(true, true, pageView);
    return DragOperationCopy;
}

// True means the change has been scheduled, not that it was made: the timer may still find the
// document, view or target gone and do nothing.
bool QVDragHandlerDatabaseEntity::performDragOperation(DraggingInfo* info, ZNRDocument* document,
                                                       ZNRPageEditorView* pageView) {
    if (!pageView) return false;
    const Point location = QVDraggingLocationInView(info, pageView);
    ZNRBaseReportGroup* group = draggedReportGroup(info, document);
    if (!group) return false;
    // The names are copied out now, so the timer needs nothing from the group itself.
    std::string entityName = group->entityName(), keyPath = group->keyPath();
    KLTEntity* entity = KLTModel::classEntityNamed(entityName);
    // An unknown entity leaves the model null, and the drop still goes ahead with the entity name
    // and key path.
    Weak<KLTModel> model(entity ? entity->model() : nullptr);
    // The page changes on a later turn; whatever closed meanwhile is not touched.
    Weak<ZNRDocument> weakDocument(document);
    Weak<ZNRPageView> weakView(pageView);
    Weak<ZNRGraphic> weakTarget(matrixTargetAtLocation(location, pageView));
    // The choice is fixed at the drop. Were it worked out in the timer from the weak target alone,
    // a graphic deleted in between would look like no target and produce a table.
    const bool matrix = weakTarget.get() != nullptr;
    // Captures by value, because the locals are gone when the timer fires; the location is
    // therefore that of the drop, wherever the pointer is by then.
    Timer::scheduledTimer(0.1, false, [=](Timer*) {
        ZNRDocument* target = weakDocument.get();
        ZNRPageView* view = weakView.get();
        // A view can outlive its place on screen, so its window and page are tested as well as the
        // weak references.
        if (!target || !view || !view->window() || !view->page()) return;
        if (matrix) {
            if (ZNRGraphic* graphic = weakTarget.get())
                ZNRDocumentMakeMatrixWithGraphic(target, graphic, view, model.get(), entityName, keyPath);
        } else {
            ZNRDocumentMakeTableWithLocation(target, location, view, model.get(), entityName, keyPath);
        }
    });
    return true;
}
