/*
 * Prepares a pull-down whose first item is its face and appends action items to its menu; the
 * reset has to come first, because it throws away the items already there.
 */
#include "QuiveraUI/inspection/inspectors/QVActionPullDown.h"

#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/PopUpButtonCell.h"

using namespace ns;

void QVResetActionPullDown(PopUpButton* pullDown, const std::string& face) {
    pullDown->setPullsDown(true);
    pullDown->setAutoenablesItems(true);
    pullDown->removeAllItems();
    pullDown->addItemWithTitle(face);
    if (PopUpButtonCell* cell = pullDown->popUpCell()) cell->setTitle(face);
}

MenuItem* QVAddActionPullDownItem(PopUpButton* pullDown, const std::string& title, SEL action, Object* target) {
    Ref<MenuItem> item = MenuItem::itemWithTitle(title, action);
    item->setTarget(target);
    pullDown->menu()->addItem(item.get());
    // The pointer outlives the local reference because the menu holds the item.
    return item.get();
}
