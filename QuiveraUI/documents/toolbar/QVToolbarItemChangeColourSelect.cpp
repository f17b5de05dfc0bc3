/*
 * Offers the document's change-colour modes as a toolbar pop-up and as a submenu for the item's
 * menu form. Both lists run through modeOrder and attach the mode number to each item, so a pick
 * is known by that number and not by its position. Opening the pop-up refills it and selects the
 * document's mode, while validation only updates the title and the enabled state. Both use the
 * pop-up unchecked, so setUpItem must have made it first.
 */
#include "QuiveraUI/documents/toolbar/QVToolbarItemChangeColourSelect.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/documents/page-editor/ZNRDocument+ZNRChangeColorBehaviour.h"
#include "QuiveraUI/documents/window/DocumentWindowCommands.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/PopUpButtonCell.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(QVToolbarItemChangeColourSelect)

using namespace ns;

// Positions and mode numbers part at the end: Text (5) and Text Background (6) come before Shadow
// (4), so index 4 holds mode 5 and index 6 holds mode 4.
const int QVToolbarItemChangeColourSelect::modeOrder[7] = {0, 1, 2, 3, 5, 6, 4};

void QVToolbarItemChangeColourSelect::describeClass(ClassBuilder<QVToolbarItemChangeColourSelect>& b) {
    NS_METHODS(b, descriptionOfChangeColorMode, changeColourSelectPopUp, changeColourSelectPopUpButtonWillPopUp,
               configureChangeColourSelectPopUpFromDocument);
}

// Drops this object's registrations, so that the centre does not call an item that is gone.
QVToolbarItemChangeColourSelect::~QVToolbarItemChangeColourSelect() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

std::string QVToolbarItemChangeColourSelect::descriptionOfChangeColorMode(int mode) {
    // Indexed by mode, so the rows must stay in numeric order whatever order the lists show.
    static const char* const keys[][2] = {
        {"ZNRChangeColorDisabled", "- None -"},       {"ZNRChangeColorChangesMain", "Main"},
        {"ZNRChangeColorChangesStroke", "Stroke"},    {"ZNRChangeColorChangesFill", "Fill"},
        {"ZNRChangeColorChangesShadow", "Shadow"},    {"ZNRChangeColorChangesGlyph", "Text"},
        {"ZNRChangeColorChangesBackground", "Text Background"},
    };
    if (mode < 0 || mode > 6)
        raise(NSInvalidArgumentException, "Illegal ZNRChangeColorMode %d during %@", mode,
              std::string("descriptionOfChangeColorMode:"));
    return QVLocalizedString(keys[mode][0], "ZNRChangeColorMode", keys[mode][1]);
}

void QVToolbarItemChangeColourSelect::setUpItem() {
    QVToolbarItemDynamic::setUpItem();
    popUp_ = makeItemPopUp(descriptionOfChangeColorMode(6), QVToolbarItemsString("Change Color Mode"),
                           kSetChangeColorMode.selector(), SEL("changeColourSelectPopUpButtonWillPopUp:"));
}

void QVToolbarItemChangeColourSelect::changeColourSelectPopUpButtonWillPopUp(Notification*) {
    ZNRDocumentWindowController* controller = windowController();
    if (!controller)
        raise(NSInternalInconsistencyException, "Change colour select popup will pop up with no windowController");
    configureChangeColourSelectPopUpFromDocument(controller->znrDocument());
}

// With a null document the list is still filled, but no mode is picked in it.
void QVToolbarItemChangeColourSelect::configureChangeColourSelectPopUpFromDocument(ZNRDocument* document) {
    Menu* menu = popUp_->menu();
    // Change messages are held back while the list is emptied and refilled, so the half-built menu
    // is not announced item by item.
    menu->setMenuChangedMessagesEnabled(false);
    popUp_->removeAllItems();
    for (int mode : modeOrder) {
        popUp_->addItemWithTitle(descriptionOfChangeColorMode(mode));
        popUp_->lastItem()->setRepresentedObject(toObject(mode).get());
    }
    menu->setMenuChangedMessagesEnabled(true);
    if (popUp_->numberOfItems() > 0 && document) {
        // Searches by the boxed mode because the index differs: mode 4 is found at index 6. A
        // negative index means no match and leaves the selection alone.
        long index = popUp_->indexOfItemWithRepresentedObject(toObject(ZNRDocumentChangeColorChanges(document)).get());
        if (index >= 0) popUp_->selectItemAtIndex(index);
    }
}

void QVToolbarItemChangeColourSelect::validate() {
    ZNRDocumentWindowController* controller = windowController();
    ZNRDocument* document = controller ? controller->znrDocument() : nullptr;
    if (document && KLTMultipleColorWell::numberOfActiveColorWells() == 0) {
        // The title is set directly, since the list is brought up to date only when it opens.
        popUp_->popUpCell()->setTitle(descriptionOfChangeColorMode(ZNRDocumentChangeColorChanges(document)));
        popUp_->setEnabled(true);
    } else {
        popUp_->setEnabled(false);
    }
}

// Fills the submenu without touching popUp_. Each item carries the action itself and gets no
// target here, and the current mode is not marked.
Ref<MenuItem> QVToolbarItemChangeColourSelect::menuFormRepresentation() const {
    Ref<MenuItem> form = menuFormWithSubmenu();
    Menu* submenu = form->submenu();
    submenu->setMenuChangedMessagesEnabled(false);
    for (int mode : modeOrder) {
        MenuItem* item =
            submenu->addItemWithTitle(descriptionOfChangeColorMode(mode), kSetChangeColorMode.selector(), "");
        item->setRepresentedObject(toObject(mode).get());
    }
    submenu->setMenuChangedMessagesEnabled(true);
    return form;
}
