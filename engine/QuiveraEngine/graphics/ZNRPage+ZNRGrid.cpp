/*
 * Hands out one grid manager for each page, kept in storage associated with the page. Every call
 * brings the manager's layer, undo manager, margins and enabled state up to date before returning
 * it.
 */
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "foundation/runtime/Category.h"

namespace {
ns::AssociationKey<ns::Ref<ZNRGridManager>> gridManagerKey;
} // namespace

ZNRGridManager* ZNRPageCurrentGridManager(ZNRPage* page) {
    if (!page) return nullptr;
    // A reference to the page's slot, so the assignment below stores the manager with the page.
    ns::Ref<ZNRGridManager>& manager = page->associated(gridManagerKey);
    if (!manager) {
        manager = ZNRGridManager::gridManager();
        // Weak because the page holds the manager and the manager holds this callback; a strong
        // reference would keep both alive.
        ns::Weak<ZNRPage> owner(page);
        manager->setGraphicsToUpdate([owner] {
            std::vector<ns::Ref<ZNRGraphic>> graphics;
            if (ZNRPage* p = owner.get())
                for (const auto& layer : p->userLayers()) graphics.insert(graphics.end(), layer->graphics().begin(), layer->graphics().end());
            return graphics;
        });
    }
    // The page may have moved to another document, turned or changed its margins since.
    manager->setGridLayer(page->gridLayer());
    manager->setUndoManager(page->undoManager());
    manager->setDefaultRegionFrame(page->marginRect());
    ZNRDocument* document = page->document();
    // A page without a document has its grid switched off.
    manager->setEnabled(document && document->gridEnabled());
    return manager.get();
}

NS_DEFINE_CATEGORY(ZNRRegisterPageGridOperations) {
    ns::Category<ZNRPage>().method("currentGridManager", &ZNRPageCurrentGridManager);
}
