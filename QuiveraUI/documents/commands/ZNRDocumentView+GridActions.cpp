/*
 * Switches the document's grid settings and opens the selected page's grid for editing, as runtime
 * methods of the document view. Each action makes its change first and then calls one shared
 * finishing step, which names the undo step and posts the selection notification. Without a
 * document, or for editing without a selected page, an action returns before changing anything.
 */
#include "QuiveraUI/documents/commands/ZNRDocumentView+GridActions.h"

#include "QuiveraUI/documents/commands/ZNRDocumentView+PageActions.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRGridRegion.h"
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "foundation/runtime/Category.h"

using namespace ns;

namespace {

// Call this after the change, so that the name goes to the step the change made. The notification
// is posted even when the selection is the same, which gives its observers a chance to read the
// grid settings again.
void gridActionFinishGridCommand(ZNRDocumentView* view, ZNRDocument* doc, const char* undoKey) {
    ZNRDocumentViewNameUndoStep(view, ZNRDocumentViewUndoName(undoKey));
    doc->postDidChangeSelectionNotificationWithUserInfo(nullptr);
}

void gridActionToggleGridEnabled(ZNRDocumentView* view, Object*) {
    ZNRDocument* doc = view->document();
    if (!doc) return;
    // Read before the switch, because the undo name depends on the old value: a grid that was on
    // gives "disable grid".
    bool was = doc->gridEnabled();
    doc->setGridEnabled(!was);
    gridActionFinishGridCommand(view, doc, was ? "disable grid" : "enable grid");
}

void gridActionToggleGridVisible(ZNRDocumentView* view, Object*) {
    ZNRDocument* doc = view->document();
    if (!doc) return;
    bool was = doc->gridVisible();
    doc->setGridVisible(!was);
    gridActionFinishGridCommand(view, doc, was ? "hide grid" : "show grid");
}

void gridActionEditGridRegion(ZNRDocumentView* view, Object*) {
    ZNRDocument* doc = view->document();
    ZNRPage* page = doc ? doc->selectedPage() : nullptr;
    if (!page) return;
    // Once the grid layer is the selected one, the menu validator turns this command off until
    // another layer is selected.
    page->setSelectedLayer(page->layerOfClass(ZNRGridLayer::classObject()));
    // Only the region at index 0 is selected. A page with no grid manager, no region or no region
    // graphic skips this, yet still gets the inspector below.
    if (ZNRGridManager* grids = ZNRPageCurrentGridManager(page)) {
        Ref<Array> regions = grids->gridRegions();
        auto* first =
            regions && regions->count() > 0 ? dynamicCast<ZNRGridRegion>(regions->objectAtIndex(0)) : nullptr;
        if (first && first->gridRegionGraphic()) page->setSelectedGraphic(first->gridRegionGraphic());
    }
    QVInspectorManager* inspectors = QVInspectorManager::sharedInspectorManager();
    inspectors->showInspectorPanel(nullptr);
    inspectors->selectInspectorNamed("Grid Inspector");
    gridActionFinishGridCommand(view, doc, "edit grid");
}

} // namespace

NS_DEFINE_CATEGORY(ZNRRegisterDocumentViewGridActions) {
    Category<ZNRDocumentView>()
        .method("toggleGridEnabled:", &gridActionToggleGridEnabled)
        .method("toggleGridVisible:", &gridActionToggleGridVisible)
        .method("editGridRegion:", &gridActionEditGridRegion);
}
