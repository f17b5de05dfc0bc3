/*
 * Fills a menu with the current page's user layers just before it opens, so that a pick sends the
 * menu's action with the chosen layer attached. Waking from the nib makes the menu's class its
 * delegate and, in the two subclasses, sets the action. The static update then reads that action
 * from the menu it is handed, and no layer state is kept between openings.
 */
#include "QuiveraUI/documents/toolbar/QVLayerActionMenu.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/MenuItem.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVLayerActionMenu)
NS_DEFINE_CLASS(QVMoveToLayerActionMenu)
NS_DEFINE_CLASS(QVCopyToLayerActionMenu)

using namespace ns;

void QVLayerActionMenu::describeClass(ClassBuilder<QVLayerActionMenu>& b) {
    NS_METHODS(b, menuItemAction, setMenuItemAction, awakeFromNib, menuNeedsUpdate)
        .classMethod("_updateLayerMenuItemsForMenu:", &QVLayerActionMenu::updateLayerMenuItemsForMenu);
}

// In a subclass isa() is that subclass, which inherits the static callback. An override must call
// this, or the menu gets no delegate here.
void QVLayerActionMenu::awakeFromNib() {
    setDelegate(isa());
}

void QVMoveToLayerActionMenu::awakeFromNib() {
    QVLayerActionMenu::awakeFromNib();
    setMenuItemAction(SEL("moveToLayer:"));
}

void QVCopyToLayerActionMenu::awakeFromNib() {
    QVLayerActionMenu::awakeFromNib();
    setMenuItemAction(SEL("copyToLayer:"));
}

void QVLayerActionMenu::menuNeedsUpdate(Menu* menu) {
    updateLayerMenuItemsForMenu(menu);
}

void QVLayerActionMenu::updateLayerMenuItemsForMenu(Menu* menu) {
    auto* layerMenu = dynamicCast<QVLayerActionMenu>(menu);
    if (!layerMenu) return;
    ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->currentDocument();
    SEL action = layerMenu->menuItemAction();
    layerMenu->removeAllItems();
    ZNRPage* page = document ? document->selectedPage() : nullptr;
    // A document without a selected page ends here too, with the same single disabled item.
    if (!page) {
        MenuItem* item =
            layerMenu->addItemWithTitle(QVLocalizedString("(No Document)", "CoreClasses"), SEL(), "");
        item->setEnabled(false);
        return;
    }
    bool hasSelection = page->numberOfSelectedGraphics() > 0;
    ZNRLayer* selected = page->selectedLayer();
    bool sourceLocked = selected && selected->isLocked();
    bool wasEnabled = layerMenu->menuChangedMessagesEnabled();
    layerMenu->setMenuChangedMessagesEnabled(false);
    std::vector<Ref<ZNRLayer>> layers = page->userLayers();
    // Walks backwards: layers A, B, C are listed as C, B, A.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        ZNRLayer* layer = it->get();
        MenuItem* item = layerMenu->addItemWithTitleActionTargetRepresentedObject(layer->layerName(), action,
                                                                                  nullptr, layer);
        item->setState(layer == selected ? OnState : OffState);
        // A locked source layer bars every item, for copying as well as moving, since both
        // subclasses share this test.
        item->setEnabled(layer != selected && hasSelection && !sourceLocked && !layer->isLocked());
    }
    layerMenu->setMenuChangedMessagesEnabled(wasEnabled);
    // With auto-enabling on, the menu would work out the enabled states again and override those
    // set above.
    layerMenu->setAutoenablesItems(false);
}
