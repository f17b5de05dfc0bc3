/*
 * Keeps a menu and one selected item in step and presents them as a button cell's content. The
 * selection is a weak reference that counts while the item still belongs to the current menu;
 * selecting writes the item's state and stores its index as the cell's value. A click posts the
 * will-pop-up notifications, asks a process-wide tracker for an index and performs that menu item.
 * An item made here then calls back into the cell, which selects it and sends the cell's own
 * action. Sizing and drawing read the same menu.
 */
#include "appkit/PopUpButtonCell.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/StringDrawing.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"

#include <algorithm>
#include <cmath>

namespace ns {

NS_DEFINE_STRINGS(NSPopUpButtonCellWillPopUpNotification, NSPopUpButtonWillPopUpNotification);

NS_DEFINE_CLASS_NAMED(PopUpButtonCell, "NSPopUpButtonCell")

namespace {
const SEL popUpItemActionSel("_popUpItemAction:");

// The function-local static exists from the first call on, whatever the order of static
// initialisation. That call also registers the reset, once, so an installed tracker is dropped at
// a process reset.
PopUpButtonCell::MenuTracker& menuTracker() {
    static PopUpButtonCell::MenuTracker tracker;
    static const bool registered = (addProcessReset([] { menuTracker() = nullptr; }), true);
    (void)registered;
    return tracker;
}
} // namespace

void PopUpButtonCell::describeClass(ClassBuilder<PopUpButtonCell>& b) {
    NS_METHODS(b, addItemWithTitle, removeItemWithTitle, removeItemAtIndex, removeAllItems, itemArray,
               numberOfItems, itemAtIndex, itemWithTitle, lastItem, indexOfItem, indexOfItemWithTitle,
               indexOfItemWithTag, indexOfItemWithRepresentedObject, itemTitleAtIndex, itemTitles, selectItem,
               selectItemAtIndex, selectItemWithTitle, selectItemWithTag, selectedItem, indexOfSelectedItem,
               titleOfSelectedItem, synchronizeTitleAndSelectedItem)
        .method("insertItemWithTitle:atIndex:", &PopUpButtonCell::insertItemWithTitle)
        .method("_popUpItemAction:", &PopUpButtonCell::popUpItemAction)
        NS_PROPERTIES((menu, setMenu), (pullsDown, setPullsDown), (autoenablesItems, setAutoenablesItems),
                      (altersStateOfSelectedItem, setAltersStateOfSelectedItem),
                      (usesItemFromMenu, setUsesItemFromMenu), (arrowPosition, setArrowPosition));
}

void PopUpButtonCell::setMenuTracker(MenuTracker tracker) { menuTracker() = std::move(tracker); }

// The base gets an empty title because title() reads the menu instead. A non-empty title becomes
// the first item: selected in a pop-up, the unselected heading in a pull-down.
PopUpButtonCell::PopUpButtonCell(const std::string& title, bool pullsDown)
    : ButtonCell(std::string()), menu_(Menu::menuWithTitle("")), pullsDown_(pullsDown) {
    setButtonType(MomentaryPushInButton);
    setAlignment(TextAlignment::Left);
    setImagePosition(ImageLeft);
    if (!title.empty()) addItemWithTitle(title);
}

// Leaves menu_ null and the selection empty. copy() must set the menu before the cell is used,
// since the item methods dereference menu_ without a check.
PopUpButtonCell::PopUpButtonCell(const PopUpButtonCell& other)
    : ButtonCell(other), pullsDown_(other.pullsDown_), altersState_(other.altersState_),
      usesItemFromMenu_(other.usesItemFromMenu_), arrowPosition_(other.arrowPosition_) {}

// A copy has its own menu of copied items, so selecting in one leaves the other alone.
Ref<Object> PopUpButtonCell::copy() const {
    auto cell = make<PopUpButtonCell>(*this);
    cell->menu_ = Menu::menuWithTitle(menu_->title());
    cell->menu_->setAutoenablesItems(menu_->autoenablesItems());
    for (const Ref<MenuItem>& item : menu_->items()) {
        auto itemCopy = dynamicCast<MenuItem>(item->copy());
        // Items that called back to the original must call the copy instead: the original's
        // popUpItemAction ignores an item of another menu. Items with a different target keep it.
        if (item->target() == this) itemCopy->setTarget(cell.get());
        cell->menu_->addItem(itemCopy.get());
    }
    long selected = indexOfSelectedItem();
    // The selection is carried over by position, because the copied items are different objects.
    if (selected >= 0) cell->selectedItem_ = cell->menu_->itemAtIndex(selected);
    return cell;
}

void PopUpButtonCell::setMenu(Menu* menu) {
    menu_ = menu ? Ref<Menu>(menu) : Menu::menuWithTitle("");
    // The new menu is already in place here, so a selected item of a different, earlier menu no
    // longer counts as selected and keeps its state. The new menu's items also keep their own
    // actions and targets; prepareItem is not run on them.
    selectItemAtIndex(pullsDown_ || menu_->numberOfItems() == 0 ? -1 : 0);
}

void PopUpButtonCell::setPullsDown(bool flag) {
    pullsDown_ = flag;
    markSelection();
}

void PopUpButtonCell::setAltersStateOfSelectedItem(bool flag) {
    altersState_ = flag;
    // The mark has to be cleared here, since markSelection turns states on but not off.
    if (!flag)
        if (MenuItem* item = selectedItem()) item->setState(OffState);
    markSelection();
}

void PopUpButtonCell::prepareItem(MenuItem* item) {
    item->setAction(popUpItemActionSel);
    item->setTarget(this);
}

void PopUpButtonCell::addItemWithTitle(const std::string& title) { insertItemWithTitle(title, numberOfItems()); }

void PopUpButtonCell::addItemsWithTitles(const std::vector<std::string>& titles) {
    for (const std::string& title : titles) addItemWithTitle(title);
}

void PopUpButtonCell::insertItemWithTitle(const std::string& title, long index) {
    MenuItem* item = menu_->insertItemWithTitle(title, popUpItemActionSel, "", index);
    prepareItem(item);
    // A pop-up always shows something once it has items.
    if (!pullsDown_ && !selectedItem()) selectItem(item);
}

void PopUpButtonCell::removeItemWithTitle(const std::string& title) {
    long index = indexOfItemWithTitle(title);
    if (index >= 0) removeItemAtIndex(index);
}

void PopUpButtonCell::removeItemAtIndex(long index) {
    // Must be read before the removal, because selectedItem() stops reporting an item that has
    // left the menu. Removing selected B from a pop-up of A, B, C selects A; removing the last
    // remaining item deselects.
    bool wasSelected = menu_->itemAtIndex(index) == selectedItem();
    menu_->removeItemAtIndex(index);
    if (wasSelected) selectItemAtIndex(!pullsDown_ && numberOfItems() > 0 ? 0 : -1);
}

void PopUpButtonCell::removeAllItems() {
    menu_->removeAllItems();
    selectItem(nullptr);
}

MenuItem* PopUpButtonCell::lastItem() const {
    return numberOfItems() ? menu_->itemAtIndex(numberOfItems() - 1) : nullptr;
}

Ref<Array> PopUpButtonCell::itemTitles() const {
    auto titles = make<MutableArray>();
    for (const Ref<MenuItem>& item : menu_->items()) titles->addObject(String::with(item->title()).get());
    return titles;
}

// The membership test covers items taken out through the menu itself, of which the cell is not
// told; the weak reference covers items that are gone.
MenuItem* PopUpButtonCell::selectedItem() const {
    MenuItem* item = selectedItem_.get();
    return item && item->menu() == menu_.get() ? item : nullptr;
}

long PopUpButtonCell::indexOfSelectedItem() const {
    MenuItem* item = selectedItem();
    return item ? menu_->indexOfItem(item) : -1;
}

std::string PopUpButtonCell::titleOfSelectedItem() const {
    MenuItem* item = selectedItem();
    return item ? item->title() : std::string();
}

// The old item is unmarked before selectedItem_ changes, as it could not be found afterwards. A
// pull-down skips this and leaves item states alone.
void PopUpButtonCell::selectItem(MenuItem* item) {
    if (altersState_ && !pullsDown_)
        if (MenuItem* old = selectedItem(); old && old != item) old->setState(OffState);
    selectedItem_ = item && item->menu() == menu_.get() ? item : nullptr;
    markSelection();
}

void PopUpButtonCell::selectItemAtIndex(long index) {
    // With three items, 0 to 2 select, while 3 and -1 both deselect.
    selectItem(index >= 0 && index < numberOfItems() ? menu_->itemAtIndex(index) : nullptr);
}

bool PopUpButtonCell::selectItemWithTitle(const std::string& title) {
    MenuItem* item = itemWithTitle(title);
    if (item) selectItem(item);
    return item != nullptr;
}

bool PopUpButtonCell::selectItemWithTag(long tag) {
    MenuItem* item = menu_->itemWithTag(tag);
    if (item) selectItem(item);
    return item != nullptr;
}

void PopUpButtonCell::markSelection() {
    MenuItem* item = selectedItem();
    if (item && altersState_ && !pullsDown_) item->setState(OnState);
    // The qualified call bypasses this class's setObjectValue, which would select again and come
    // back here without end.
    Cell::setObjectValue(Number::withInt(indexOfSelectedItem()).get());
}

void PopUpButtonCell::synchronizeTitleAndSelectedItem() {
    // Assigned directly because there is no old item to unmark; markSelection then sets the state
    // and the value.
    if (!selectedItem() && !pullsDown_ && numberOfItems() > 0) selectedItem_ = menu_->itemAtIndex(0);
    markSelection();
}

void PopUpButtonCell::setObjectValue(Object* value) { selectItemAtIndex(fromObject<long>(value)); }

void PopUpButtonCell::setTitle(const std::string& title) {
    if (pullsDown_) {
        if (numberOfItems() == 0)
            addItemWithTitle(title);
        else
            menu_->itemAtIndex(0)->setTitle(title);
        return;
    }
    if (!selectItemWithTitle(title)) {
        addItemWithTitle(title);
        // Needed although adding can select: insertion selects the new item just when nothing was
        // selected before.
        selectItem(lastItem());
    }
}

std::string PopUpButtonCell::title() const {
    if (pullsDown_) return numberOfItems() ? menu_->itemAtIndex(0)->title() : std::string();
    return titleOfSelectedItem();
}

void PopUpButtonCell::attachPopUpWithFrame(Rect, View*) {
    NotificationCenter::defaultCenter()->postNotificationName(NSPopUpButtonCellWillPopUpNotification, this);
    if (Object* view = controlView())
        NotificationCenter::defaultCenter()->postNotificationName(NSPopUpButtonWillPopUpNotification, view);
}

bool PopUpButtonCell::performClickWithFrame(Rect frame, View* view) {
    // Observers, the tracker and the item's action may all drop the last outside reference to the
    // cell while this method still uses it.
    Ref<PopUpButtonCell> keepAlive(this);
    attachPopUpWithFrame(frame, view);
    // Runs after the notifications, so that items an observer adds are updated too.
    menu_->update();
    // The index is checked against the count after tracking. With three items a pop-up accepts 0
    // to 2 and a pull-down 1 to 2.
    long chosen = menuTracker() ? menuTracker()(this, menu_.get()) : -1;
    // A pull-down's heading is not a choice.
    if (chosen < (pullsDown_ ? 1 : 0) || chosen >= numberOfItems()) return false;
    return menu_->performActionForItemAtIndex(chosen);
}

void PopUpButtonCell::popUpItemAction(MenuItem* item) {
    if (!item || item->menu() != menu_.get()) return;
    // Selecting comes first, so the receiver of the action reads the new choice. The sender is the
    // control when there is one, otherwise the cell.
    selectItem(item);
    sendAction(action(), target(), controlView() ? controlView() : this);
}

// Measures every item, so the size does not change with the selection. A widest title of 80 with a
// border of 2 and an arrow gives 80 + 16 + 4 + 4 = 104.
Size PopUpButtonCell::cellSize() const {
    float width = 0, height = 0;
    auto attributes = titleAttributes();
    for (const Ref<MenuItem>& item : menu_->items()) {
        Size size = sizeWithAttributes(item->title(), attributes.get());
        width = std::max(width, size.width);
        height = std::max(height, size.height);
    }
    Size border = borderSize();
    const float arrow = arrowPosition_ == PopUpNoArrow ? 0 : 16;
    return {std::ceil(width + arrow + 2 * border.width + 4), std::ceil(height + 2 * border.height)};
}

void PopUpButtonCell::drawInteriorWithFrame(Rect frame, View*) {
    if (!GraphicsContext::currentContext()) return;
    Rect inside = titleRectForBounds(frame);
    // Picture pop-ups (dash samples, cap shapes) show the chosen item's image.
    if (MenuItem* item = usesItemFromMenu_ ? selectedItem() : nullptr; item && item->image()) {
        Image* image = item->image();
        Size size = image->size();
        // The image keeps its own size, starting at the left edge of the title area and centred on
        // the height of the whole frame.
        Rect place = {{inside.origin.x, MidY(frame) - size.height / 2}, size};
        image->drawInRect(place, Rect{}, CompositeSourceOver, isEnabled() ? 1.0f : 0.5f);
    }
    std::string text = usesItemFromMenu_ ? title() : ButtonCell::title();
    if (!text.empty()) titleDrawing().drawInRectWithAttributes(text, inside, titleAttributes().get());
    if (arrowPosition_ == PopUpNoArrow) return;
    textColorForDrawing()->setFill();
    // The arrow is a plain bar, 6 by 2: with the title area ending at x = 100 it covers 90 to 96.
    RectFill({{MaxX(inside) - 10, MidY(inside) - 1}, {6, 2}});
}

} // namespace ns
