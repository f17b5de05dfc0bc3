/*
 * Shows the selected layer in a pop-up and lets the user pick another one, add a layer or open the
 * inspector. The pop-up is made in setUpItem with a placeholder title, and its real list is
 * rebuilt from the window's document at each will-pop-up notification. Between openings, validate
 * changes only the title and the enabled state. The text-only menu form is built separately from
 * the same layer list. Each layer entry carries its layer as represented object, so entries are
 * matched by object and not by title.
 */
#include "QuiveraUI/documents/toolbar/QVToolbarItemLayerSelect.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/documents/window/Window+TargetFinding.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButton.h"
#include "appkit/PopUpButtonCell.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(QVToolbarItemLayerSelect)

using namespace ns;

namespace {

// The selected page's layers that can be selected, topmost first.
std::vector<ZNRLayer*> selectableLayersTopFirst(ZNRDocument* document) {
    std::vector<ZNRLayer*> layers;
    // Without a document or a selected page the list is empty, so callers need no check of their
    // own before looping.
    ZNRPage* page = document ? document->selectedPage() : nullptr;
    if (!page) return layers;
    // The page keeps its layers bottom first, hence the reverse walk. The pointers are borrowed
    // from the page and are meant for immediate use.
    for (auto layer = page->layers().rbegin(); layer != page->layers().rend(); ++layer)
        if ((*layer)->canSelectLayer()) layers.push_back(layer->get());
    return layers;
}

} // namespace

void QVToolbarItemLayerSelect::describeClass(ClassBuilder<QVToolbarItemLayerSelect>& b) {
    NS_METHODS(b, layerSelectPopUp, layerSelectPopUpButtonWillPopUp, configureLayerSelectPopUpFromDocument);
}

// Ends the registration made in makeItemPopUp, so that no notification is sent to a destroyed
// item.
QVToolbarItemLayerSelect::~QVToolbarItemLayerSelect() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void QVToolbarItemLayerSelect::setUpItem() {
    QVToolbarItemDynamic::setUpItem();
    // The first title is only a sample for measuring the width. The second stays visible until
    // validate finds a selected layer.
    popUp_ = makeItemPopUp("Untitled Layer 0", QVToolbarItemsString("Selected Layer"), NS_ACTION(ZNRPageEditorView::selectLayer).selector(),
                           SEL("layerSelectPopUpButtonWillPopUp:"));
}

void QVToolbarItemLayerSelect::layerSelectPopUpButtonWillPopUp(Notification*) {
    ZNRDocumentWindowController* controller = windowController();
    // Raised because a pop-up can only open inside a window. A controller with no document is
    // accepted, and gives a list without layers.
    if (!controller)
        raise(NSInternalInconsistencyException, "Layer select popup will pop up with no windowController");
    configureLayerSelectPopUpFromDocument(controller->znrDocument());
}

void QVToolbarItemLayerSelect::configureLayerSelectPopUpFromDocument(ZNRDocument* document) {
    Menu* menu = popUp_->menu();
    // Change messages are held back while the list is rebuilt and must be turned on again below.
    menu->setMenuChangedMessagesEnabled(false);
    popUp_->removeAllItems();
    MenuItem* add = menu->addItemWithTitle(
        QVLocalizedString("Layer Select Add Layer", "ToolbarItems", "Add Layer"), NS_ACTION(ZNRPageEditorView::addLayer).selector(), "");
    // This state holds because makeItemPopUp turned automatic enabling off for the pop-up.
    add->setEnabled(document && document->isUnlocked());
    menu->addItemWithTitle(
        QVLocalizedString("Layer Select Open Inspector", "ToolbarItems", "Open Layer Inspector"),
        NS_ACTION(ZNRPageEditorView::showLayerInspector).selector(), "");
    menu->addItem(MenuItem::separatorItem().get());
    ZNRPage* page = document ? document->selectedPage() : nullptr;
    for (ZNRLayer* layer : selectableLayersTopFirst(document)) {
        std::string title = layer->layerName();
        // The whole menu is searched, so a layer named like one of the commands above gets a
        // number too. Of two layers named "Text", the upper is listed as "Text" and the lower, at
        // index 0, as "Text (0)". A layer in the list implies a page, so page is not null here.
        if (menu->indexOfItemWithTitle(title) >= 0)
            title = format("%@ (%d)", layer->layerName(), static_cast<int>(page->indexOfLayer(layer)));
        MenuItem* item = menu->addItemWithTitle(title, NS_ACTION(ZNRPageEditorView::selectLayer).selector(), "");
        item->setRepresentedObject(layer);
    }
    menu->setMenuChangedMessagesEnabled(true);
    if (popUp_->numberOfItems() > 0 && page) {
        long index = popUp_->indexOfItemWithRepresentedObject(page->selectedLayer());
        // The index is negative when the selected layer cannot be selected by the user and so is
        // not listed; the pop-up's selection is then left alone.
        if (index >= 0) popUp_->selectItemAtIndex(index);
    }
}

void QVToolbarItemLayerSelect::validate() {
    // The page view that would take the pop-up's selectLayer:.
    auto* view = dynamicCast<ZNRPageView>(QVWindowTargetForToolbarAction(
        popUp_->window(), NS_ACTION(ZNRPageEditorView::selectLayer).selector(), nullptr, this));
    ZNRPage* page = view ? view->page() : nullptr;
    if (page && page->selectedLayer()) {
        popUp_->popUpCell()->setTitle(page->selectedLayer()->layerName());
        popUp_->setEnabled(true);
    } else {
        // The title is kept, so a disabled pop-up still shows the last layer name it was given.
        popUp_->setEnabled(false);
    }
}

// Makes a new form on each call, so the list matches the document at that moment. Layers with the
// same name are not numbered here; their represented objects still tell them apart.
Ref<MenuItem> QVToolbarItemLayerSelect::menuFormRepresentation() const {
    Ref<MenuItem> form = menuFormWithSubmenu();
    Menu* submenu = form->submenu();
    submenu->setMenuChangedMessagesEnabled(false);
    submenu->addItemWithTitle(QVToolbarItemsString("Add Layer"), NS_ACTION(ZNRPageEditorView::addLayer).selector(), "");
    submenu->addItemWithTitle(QVToolbarItemsString("Open Layer Inspector"), NS_ACTION(ZNRPageEditorView::showLayerInspector).selector(), "");
    submenu->addItem(MenuItem::separatorItem().get());
    ZNRDocumentWindowController* controller = windowController();
    for (ZNRLayer* layer : selectableLayersTopFirst(controller ? controller->znrDocument() : nullptr))
        submenu->addItemWithTitle(layer->layerName(), NS_ACTION(ZNRPageEditorView::selectLayer).selector(), "")->setRepresentedObject(layer);
    submenu->setMenuChangedMessagesEnabled(true);
    return form;
}
