/*
 * Makes, moves and deletes grid regions through the page's grid manager, using the base tool's
 * click and drag handling. A creation passes the manager and the selected layer before a region is
 * added, and a null result makes the base beep. Each proposed movement is passed whole or turned
 * into zero. Deletion removes the region from the manager, and undo names go to the undo manager
 * of the grid or region.
 */
#include "QuiveraUI/tools/QVGridTool.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"

#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(QVGridTool)

using namespace ns;

// Nothing to register: the base registers pointers to virtual methods, and calls through them
// reach the overrides here.
void QVGridTool::describeClass(ClassBuilder<QVGridTool>&) {}

Ref<ZNRGraphic> QVGridTool::createGraphicAtLocation(Event* event, ZNRPageView* view, Point location, ZNRGraphic*) {
    ZNRGridManager* grid = view->currentGridManager();
    if (!grid || !grid->validNewGridOrigin(location)) return nullptr;
    // A region is the manager's as soon as it is added: one for a layer that
    // will refuse its graphic would be left behind with no graphic to show it.
    ZNRLayer* layer = view->selectedLayer();
    if (!layer || !layer->acceptsGraphicsOfType(ZNRGraphicTypeGrid)) return nullptr;
    Ref<ZNRGraphic> graphic = createGraphic(event, view);
    // A graphic without a region is dropped before the manager is touched.
    ZNRGridRegion* region = graphic ? graphic->gridRegion() : nullptr;
    if (!region) return nullptr;
    grid->addGridRegion(region, false);
    graphic->setOrigin(location);
    return graphic;
}

Size QVGridTool::modifyMovementForGraphic(Size movement, ZNRGraphic* graphic) {
    ZNRGridManager* grid = graphic ? graphic->gridManager() : nullptr;
    if (!grid) return movement;
    Rect moved = graphic->bounds();
    // The proposed frame is built without moving the graphic: an origin of (10, 20) and a movement
    // of (5, -3) give (15, 17).
    moved.origin.x += movement.width;
    moved.origin.y += movement.height;
    ZNRLayer* layer = graphic->layer();
    ZNRPage* page = layer ? layer->page() : nullptr;
    Ref<Array> moving = Array::with(page ? page->selectedGraphics() : ZNRGraphicList{});
    return grid->allowNewFrame(graphic->convertRectToContainingGraphic(moved), moving.get()) ? movement : Size{};
}

void QVGridTool::deleteBackwardInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    ZNRLayer* layer = view ? view->selectedLayer() : nullptr;
    if (!graphic || !layer || layer->isLocked()) return;
    // Held by reference because the region's name is still needed after the manager has let it go.
    Ref<ZNRGridRegion> region(graphic->gridRegion());
    ZNRGridManager* grid = view->currentGridManager();
    if (!region || !grid) return;
    // Deselected first, so the selection does not keep a graphic whose region is gone.
    view->removeGraphicFromSelection(graphic);
    grid->removeGridRegion(region.get());
    if (UndoManager* undo = grid->undoManager())
        KLTSetActionNameWithFormat(undo, QVLocalizedString("Grid Tool remove grid region", "Tools"),
                                   region->localizedNameForUndo());
}

void QVGridTool::setUndoActionNameForControlPoint(ZNRControlPoint* point, bool alternative) {
    ZNRGraphic* graphic = point ? point->graphic() : nullptr;
    ZNRGridRegion* region = graphic ? graphic->gridRegion() : nullptr;
    UndoManager* undo = region ? region->undoManager() : nullptr;
    // A point without a graphic, region or undo manager ends here, before its name is read.
    if (!undo) return;
    KLTSetActionNameWithFormat(
        undo, QVLocalizedString(alternative ? "alt-move %@ grid control point" : "move %@ grid control point", "Tools"),
        point->localizedNameForUndo());
}
