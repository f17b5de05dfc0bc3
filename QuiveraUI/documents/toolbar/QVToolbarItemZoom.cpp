/*
 * Shows the document's zoom in a pop-up and offers a list of zoom choices that takes in the
 * window's zoom history. Loading the nib supplies the pop-up, awakeFromNib prepares it without a
 * list, and setUpItem then starts observing it. The list is rebuilt just before the pop-up opens
 * and whenever the text-only menu form is requested, since that form copies the pop-up's items.
 * Between rebuilds, validate updates only the title. Choices are sent along the responder chain as
 * setDocumentZoom.
 */
#include "QuiveraUI/documents/toolbar/QVToolbarItemZoom.h"

#include "QuiveraUI/documents/window/QVZoomHistory.h"
#include "QuiveraUI/documents/toolbar/QVZoomPopUpButton.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "appkit/Font.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButtonCell.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

NS_DEFINE_CLASS(QVToolbarItemZoom)

using namespace ns;

namespace {

// Must match the item identifier, under which loadItemNib looks for the nib.
constexpr const char* zoomItemNibName = "QVToolbarItemZoom";

void buildZoomItemNib(NibBuilder& nib) {
    Ref<View> view = make<View>(MakeRect(0, 0, 96, 22));
    Ref<QVZoomPopUpButton> popUp = make<QVZoomPopUpButton>(MakeRect(0, 0, 96, 22));
    view->addSubview(popUp.get());
    nib.add(view);
    nib.outlet(&QVToolbarItemZoom::setZoomView, view.get());
    nib.outlet(&QVToolbarItemZoom::setZoomPopUp, popUp.get());
}

} // namespace

void QVToolbarItemZoom::describeClass(ClassBuilder<QVToolbarItemZoom>& b) {
    NS_METHODS(b, awakeFromNib, rebuildPopUp, zoomPopUpButtonWillPopUp)
        NS_PROPERTIES((zoomView, setZoomView), (zoomPopUp, setZoomPopUp));
}

// Undoes the registration from setUpItem, so the notification center does not call a destroyed
// item.
QVToolbarItemZoom::~QVToolbarItemZoom() { NotificationCenter::defaultCenter()->removeObserver(this); }

void QVToolbarItemZoom::setZoomPopUp(QVZoomPopUpButton* popUp) { zoomPopUp_ = Ref<QVZoomPopUpButton>(popUp); }

void QVToolbarItemZoom::setUpItem() {
    QVToolbarItemDynamic::setUpItem();
    if (!Nib::isRegistered(zoomItemNibName)) Nib::registerNib(zoomItemNibName, &buildZoomItemNib);
    loadItemNib();
    if (View* view = nibView()) {
        Size size = view->frame().size;
        // The built view is 96 wide, so the item can range from 72 to 96 points.
        setMinSize({std::ceil(size.width * 0.75f), size.height});
        setMaxSize(size);
    }
    // Has to come after loadItemNib, which sets zoomPopUp_. Passing the pop-up as the object
    // filters out notifications from other pop-ups.
    if (zoomPopUp_)
        NotificationCenter::defaultCenter()->addObserver(this, SEL("zoomPopUpButtonWillPopUp:"),
                                                         NSPopUpButtonWillPopUpNotification, zoomPopUp_.get());
}

void QVToolbarItemZoom::awakeFromNib() {
    if (!zoomPopUp_) return;
    zoomPopUp_->popUpCell()->setControlSize(ControlSize::Small);
    zoomPopUp_->removeAllItems();
    zoomPopUp_->setFont(Font::systemFontOfSize(Font::systemFontSizeForControlSize(ControlSize::Small)).get());
    // The zoom list is made as the pop-up opens (rebuildPopUp), with the
    // window's history: a toolbar of many items makes none of them.
    zoomPopUp_->setTarget(nullptr);
    zoomPopUp_->setAction(NS_ACTION(ZNRDocumentWindowController::setDocumentZoom).selector());
    // A starting title, shown until validate reads the document's real percentage.
    zoomPopUp_->setTitleForPercentage(100);
}

void QVToolbarItemZoom::rebuildPopUp() {
    if (!zoomPopUp_) return;
    ZNRDocumentWindowController* controller = windowController();
    // Without a window controller the list is made with no history, and no item is chosen below.
    zoomPopUp_->configureZoomPopUpWithHistory(controller ? controller->zoomHistory() : nullptr);
    // The selection follows the rebuild, because it has to pick from the new items;
    // menuFormRepresentation reads it back for its check mark.
    if (controller) zoomPopUp_->selectZoomItemForPercentage(controller->documentZoomPercentage());
}

void QVToolbarItemZoom::zoomPopUpButtonWillPopUp(Notification*) { rebuildPopUp(); }

void QVToolbarItemZoom::validate() {
    ZNRDocumentWindowController* controller = windowController();
    // A percentage of 0 is passed when there is no window controller.
    if (zoomPopUp_) zoomPopUp_->setTitleForPercentage(controller ? controller->documentZoomPercentage() : 0);
}

Ref<MenuItem> QVToolbarItemZoom::menuFormRepresentation() const {
    // The rebuild changes the pop-up, which this const method could not do without the cast. It
    // has to come first, or the copy below would use an old or empty list.
    const_cast<QVToolbarItemZoom*>(this)->rebuildPopUp();
    Ref<MenuItem> form = menuFormWithSubmenu();
    // Without a pop-up the form has an empty submenu.
    if (!zoomPopUp_) return form;
    Menu* submenu = form->submenu();
    submenu->setMenuChangedMessagesEnabled(false);
    MenuItem* selected = zoomPopUp_->selectedItem();
    for (long i = 0; i < zoomPopUp_->numberOfItems(); ++i) {
        MenuItem* source = zoomPopUp_->itemAtIndex(i);
        if (source->isSeparatorItem()) {
            // A new separator is made because the source item belongs to the pop-up's own menu.
            submenu->addItem(MenuItem::separatorItem().get());
            continue;
        }
        MenuItem* item = submenu->addItemWithTitle(source->title(), NS_ACTION(ZNRDocumentWindowController::setDocumentZoom).selector(), "");
        // The copy carries the same represented object as its source, so either menu hands the
        // action the same value.
        item->setRepresentedObject(source->representedObject());
        // Compared by pointer, so only the selected item is checked, even if another has the same
        // title.
        if (source == selected) item->setState(OnState);
    }
    submenu->setMenuChangedMessagesEnabled(true);
    return form;
}
