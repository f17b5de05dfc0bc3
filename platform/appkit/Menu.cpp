/*
 * Keeps an ordered list of items, decides which are enabled and performs them when chosen by
 * index, key or pop-up. Items enter through insertItemAtIndex and leave through removeItemAtIndex,
 * which keep each item's link to its menu right and then tell observers the index. Enabling asks
 * the object that would receive the action, both in update and again just before an item is
 * performed. Keys and pop-up choices end in performActionForItemAtIndex, so the same checks apply
 * to them. Change messages can be held back and are then replaced by a single one.
 */
#include "appkit/Menu.h"

#include "appkit/ActionDispatch.h"
#include "appkit/Event.h"
#include "appkit/Window.h"
#include "appkit/display/MenuWindow.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Dictionary.h"

#include <cctype>

namespace ns {

NS_DEFINE_STRINGS(NSMenuDidAddItemNotification, NSMenuDidRemoveItemNotification,
                  NSMenuDidChangeItemNotification);
const char* const NSMenuItemIndexKey = "NSMenuItemIndex";

NS_DEFINE_CLASS_NAMED(Menu, "NSMenu")

void Menu::describeClass(ClassBuilder<Menu>& b) {
    NS_METHODS(b, itemArray, numberOfItems, itemAtIndex, itemWithTitle, itemWithTag, indexOfItemWithTitle,
               indexOfItemWithTag, indexOfItemWithRepresentedObject, indexOfItemWithSubmenu, addItem,
               removeItem, removeItemAtIndex, removeAllItems, itemChanged, submenuAction, supermenu, update,
               performActionForItemAtIndex, performKeyEquivalent)
        .method("indexOfItem:", &Menu::indexOfItem)
        .method("insertItem:atIndex:", &Menu::insertItemAtIndex)
        .method("addItemWithTitle:action:keyEquivalent:", &Menu::addItemWithTitle)
        .method("insertItemWithTitle:action:keyEquivalent:atIndex:", &Menu::insertItemWithTitle)
        .method("setSubmenu:forItem:", &Menu::setSubmenuForItem)
        .classMethod("popUpContextMenu:withEvent:forView:", &Menu::popUpContextMenu)
        NS_PROPERTIES((title, setTitle), (autoenablesItems, setAutoenablesItems),
                      (menuChangedMessagesEnabled, setMenuChangedMessagesEnabled), (delegate, setDelegate));
}

MenuItem* Menu::itemAtIndex(long index) const {
    // Raises on a bad index, whereas the lookups by title and tag answer null when they find
    // nothing.
    if (index < 0 || index >= numberOfItems())
        raise(NSRangeException, "NSMenu itemAtIndex: index %ld beyond %ld items", index, numberOfItems());
    return items_[static_cast<std::size_t>(index)].get();
}

namespace {
template <class Match>
long findIndex(const std::vector<Ref<MenuItem>>& items, Match match) {
    // The first match wins, so duplicates resolve to the lowest index; -1 means none.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (match(items[i].get())) return static_cast<long>(i);
    return -1;
}
} // namespace

long Menu::indexOfItem(const MenuItem* item) const {
    return findIndex(items_, [&](MenuItem* i) { return i == item; });
}
long Menu::indexOfItemWithTitle(const std::string& title) const {
    // Separators are passed over, so a search for an empty title cannot stop at one.
    return findIndex(items_, [&](MenuItem* i) { return !i->isSeparatorItem() && i->title() == title; });
}
long Menu::indexOfItemWithTag(long tag) const {
    return findIndex(items_, [&](MenuItem* i) { return i->tag() == tag; });
}
long Menu::indexOfItemWithRepresentedObject(const Object* object) const {
    return findIndex(items_, [&](MenuItem* i) {
        Object* o = i->representedObject();
        // Tries identity first, then isEqual between two objects. A null argument finds the first
        // item that has no represented object.
        return o == object || (o && object && o->isEqual(object));
    });
}
long Menu::indexOfItemWithSubmenu(const Menu* submenu) const {
    // A null submenu finds the first item without one.
    return findIndex(items_, [&](MenuItem* i) { return i->submenu() == submenu; });
}
MenuItem* Menu::itemWithTitle(const std::string& title) const {
    long index = indexOfItemWithTitle(title);
    return index < 0 ? nullptr : items_[static_cast<std::size_t>(index)].get();
}
MenuItem* Menu::itemWithTag(long tag) const {
    long index = indexOfItemWithTag(tag);
    return index < 0 ? nullptr : items_[static_cast<std::size_t>(index)].get();
}

void Menu::addItem(MenuItem* item) { insertItemAtIndex(item, numberOfItems()); }

void Menu::insertItemAtIndex(MenuItem* item, long index) {
    if (!item) raise(NSInvalidArgumentException, "NSMenu insertItem:atIndex: nil item");
    // An item has one link to its menu, so it must be removed from its old menu before it can join
    // another.
    if (item->menu())
        raise(NSInternalInconsistencyException, "NSMenu insertItem:atIndex: item %@ is already in menu %@",
              item->title(), item->menu()->title());
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > numberOfItems())
        raise(NSRangeException, "NSMenu insertItem:atIndex: index %ld beyond %ld items", index, numberOfItems());
    items_.insert(items_.begin() + index, Ref<MenuItem>(item));
    // The link is set before the message goes out, so observers find the item fully in place.
    item->setMenu(this);
    post(NSMenuDidAddItemNotification, index);
}

MenuItem* Menu::addItemWithTitle(const std::string& title, SEL action, const std::string& keyEquivalent) {
    return insertItemWithTitle(title, action, keyEquivalent, numberOfItems());
}

MenuItem* Menu::insertItemWithTitle(const std::string& title, SEL action, const std::string& keyEquivalent,
                                    long index) {
    Ref<MenuItem> item = MenuItem::itemWithTitle(title, action, keyEquivalent);
    insertItemAtIndex(item.get(), index);
    // The caller gets a plain pointer; the reference that keeps the item is the one in the menu's
    // list.
    return item.get();
}

void Menu::removeItem(MenuItem* item) {
    // An item that is not in this menu is ignored.
    long index = indexOfItem(item);
    if (index >= 0) removeItemAtIndex(index);
}

void Menu::removeItemAtIndex(long index) {
    if (index < 0 || index >= numberOfItems())
        raise(NSRangeException, "NSMenu removeItemAtIndex: index %ld beyond %ld items", index, numberOfItems());
    // The list may hold the last reference, so the item is kept here until its link to the menu
    // has been cleared. The index sent is the one it had before removal.
    Ref<MenuItem> item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    item->setMenu(nullptr);
    post(NSMenuDidRemoveItemNotification, index);
}

void Menu::removeAllItems() {
    // From the end, so each notification's index is the removed item's.
    while (!items_.empty()) removeItemAtIndex(numberOfItems() - 1);
}

void Menu::itemChanged(MenuItem* item) {
    long index = indexOfItem(item);
    if (index >= 0) post(NSMenuDidChangeItemNotification, index);
}

void Menu::setSubmenuForItem(Menu* submenu, MenuItem* item) {
    if (!item) raise(NSInvalidArgumentException, "NSMenu setSubmenu:forItem: nil item");
    item->setSubmenu(submenu);
    if (submenu) {
        // The item now acts through this menu. validateItem looks at the submenu before the
        // action, so the item counts as enabled without its target being asked.
        item->setTarget(this);
        item->setAction("submenuAction:");
    }
}

bool Menu::validateItem(MenuItem* item) {
    static const SEL validateMenuItemSel("validateMenuItem:");
    if (!item || item->isSeparatorItem()) return false;
    if (item->hasSubmenu()) return true;
    // An item without an action is disabled. An explicit target must respond to the action; with
    // none set, targetForAction has to find a receiver. That object then has the last word if it
    // implements validateMenuItem:, and the item is enabled if it does not.
    SEL action = item->action();
    if (action.isNull()) return false;
    Object* target = item->target();
    if (target) {
        if (!target->respondsToSelector(action)) return false;
    } else {
        target = targetForAction(action);
        if (!target) return false;
    }
    if (!target->respondsToSelector(validateMenuItemSel)) return true;
    return fromObject<bool>(target->performSelector(validateMenuItemSel, item).get());
}

void Menu::update() {
    static const SEL menuNeedsUpdateSel("menuNeedsUpdate:");
    Ref<Menu> keepAlive(this);  // the delegate may drop the menu's last owner
    // The delegate goes first, so items it adds now are validated in the same pass.
    if (Object* d = delegate_.get(); d && d->respondsToSelector(menuNeedsUpdateSel))
        d->performSelector(menuNeedsUpdateSel, this);
    // With automatic enabling off, the flags stay as they were set by hand.
    if (!autoenablesItems_) return;
    // A copy: validation may add or remove items.
    std::vector<Ref<MenuItem>> items = items_;
    for (const Ref<MenuItem>& item : items)
        if (!item->isSeparatorItem()) item->setEnabled(validateItem(item.get()));
}

namespace {

bool matchesKeyEquivalent(const MenuItem* item, const Event* event) {
    const std::string& key = item->keyEquivalent();
    if (key.empty() || item->isHidden() || item->hasSubmenu()) return false;
    // Only these four modifiers count; others, such as Caps Lock, do not prevent a match.
    constexpr unsigned considered = ShiftKeyMask | ControlKeyMask | AlternateKeyMask | CommandKeyMask;
    unsigned flags = event->modifierFlags() & considered;
    unsigned wanted = item->keyEquivalentModifierMask() & considered;
    std::string typed = event->charactersIgnoringModifiers();
    // The casts matter: isalpha and its kin are undefined for negative char values, which bytes
    // beyond ASCII can be.
    bool letter = key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]));
    if (letter) {
        // A capital letter asks for Shift. With Command in the mask, "S" needs Command and Shift,
        // while "s" needs Command alone. Letter case is ignored in the comparison, so the flags
        // tell the two apart.
        if (std::isupper(static_cast<unsigned char>(key[0]))) wanted |= ShiftKeyMask;
        return typed.size() == 1 && std::tolower(static_cast<unsigned char>(typed[0])) ==
                                        std::tolower(static_cast<unsigned char>(key[0])) && flags == wanted;
    }
    // Other characters carry their Shift in the character itself ("?" is Shift and "/").
    return typed == key && (flags & ~ShiftKeyMask) == (wanted & ~ShiftKeyMask);
}

} // namespace

bool Menu::performKeyEquivalent(Event* event) {
    if (!event || event->type() != EventType::KeyDown) return false;
    // The action performed may drop the menu's last owner while the loop is still running.
    Ref<Menu> keep(this);
    for (long index = 0; index < numberOfItems(); ++index) {
        MenuItem* item = itemAtIndex(index);
        // Submenus are searched in depth as they come up, so a match inside an earlier item's
        // submenu wins over a later item here.
        if (Menu* submenu = item->submenu(); submenu && submenu->performKeyEquivalent(event)) return true;
        // The first match ends the search of this menu. If that item is disabled the answer is
        // false, and a parent menu goes on with its next item.
        if (matchesKeyEquivalent(item, event)) return performActionForItemAtIndex(index);
    }
    return false;
}

bool Menu::performActionForItemAtIndex(long index) {
    Ref<MenuItem> item(itemAtIndex(index));
    // Validates afresh, as the state may have changed since the last update; a key can arrive
    // without the menu having been shown.
    if (autoenablesItems_ && !item->hasSubmenu()) item->setEnabled(validateItem(item.get()));
    // An item with a submenu performs nothing itself.
    if (!item->isEnabled() || item->hasSubmenu()) return false;
    return sendAction(item->action(), item->target(), item.get());
}

void Menu::popUpContextMenu(Menu* menu, Event* event, View* view) {
    // The window is needed to turn the event's location into a screen position.
    if (!menu || !event || !view || !view->window()) return;
    Ref<Menu> keep(menu);
    Window* window = view->window();
    MenuChoice choice = TrackMenuAndSubmenus(menu, window->convertBaseToScreen(event->locationInWindow()), view);
    // The choice may lie in a submenu, so the action is performed on the menu it names, held for
    // the length of the call. No menu means nothing is performed.
    if (choice.menu) Ref<Menu>(choice.menu)->performActionForItemAtIndex(choice.index);
}

void Menu::setMenuChangedMessagesEnabled(bool flag) {
    if (flag == changedMessagesEnabled_) return;
    changedMessagesEnabled_ = flag;
    // However many changes were held back, one message goes out, and none if nothing changed. It
    // carries no index, so observers should take it as a change to the whole menu.
    if (flag && changedWhileSilent_) {
        changedWhileSilent_ = false;
        NotificationCenter::defaultCenter()->postNotificationName(NSMenuDidChangeItemNotification, this);
    }
}

void Menu::post(const char* name, long index) {
    if (!changedMessagesEnabled_) {
        // The name and index of a held back change are dropped; only the fact that something
        // changed is kept.
        changedWhileSilent_ = true;
        return;
    }
    auto info = make<MutableDictionary>();
    info->setObjectForKey(toObject(index).get(), String::with(NSMenuItemIndexKey).get());
    NotificationCenter::defaultCenter()->postNotificationName(name, this, info.get());
}

std::string Menu::description() const { return format("<NSMenu %@, %ld items>", title_, numberOfItems()); }

} // namespace ns
