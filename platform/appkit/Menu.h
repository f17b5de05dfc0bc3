#pragma once
// An ordered list of menu items with a title. A menu owns its items and, through
// them, its submenus; an item belongs to one menu at a time. With automatic
// enabling (the default), `update` asks each item's target, or the target the
// responder chain finds for its action, whether the item is enabled. While
// change messages are on, adding, removing and changing items posts the menu
// notifications with the item's index.
#include "appkit/MenuItem.h"
#include "foundation/values/Array.h"

#include <string>
#include <vector>

namespace ns {

class Event;
class View;

NS_EXPORT_STRINGS(NSMenuDidAddItemNotification, NSMenuDidRemoveItemNotification,
                  NSMenuDidChangeItemNotification);
// The user-info key of the item's index in those notifications.
NS_EXPORT extern const char* const NSMenuItemIndexKey;

class NS_EXPORT Menu : public Object {
    NS_OBJECT(Menu, Object)
    static void describeClass(ClassBuilder<Menu>& b);

    static Ref<Menu> menuWithTitle(std::string title) { return make<Menu>(std::move(title)); }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }

    const std::vector<Ref<MenuItem>>& items() const { return items_; }
    Ref<Array> itemArray() const { return Array::with(items_); }
    long numberOfItems() const { return static_cast<long>(items_.size()); }
    // Raises NSRangeException outside the items.
    MenuItem* itemAtIndex(long index) const;
    // -1 when no item matches.
    long indexOfItem(const MenuItem* item) const;
    long indexOfItemWithTitle(const std::string& title) const;
    long indexOfItemWithTag(long tag) const;
    long indexOfItemWithRepresentedObject(const Object* object) const;
    long indexOfItemWithSubmenu(const Menu* submenu) const;
    MenuItem* itemWithTitle(const std::string& title) const;
    MenuItem* itemWithTag(long tag) const;

    // Adding raises NSInternalInconsistencyException for an item that is in a
    // menu already and NSRangeException for an index past the end; nil is
    // NSInvalidArgumentException.
    void addItem(MenuItem* item);
    void insertItemAtIndex(MenuItem* item, long index);
    MenuItem* addItemWithTitle(const std::string& title, SEL action, const std::string& keyEquivalent);
    MenuItem* insertItemWithTitle(const std::string& title, SEL action, const std::string& keyEquivalent,
                                  long index);
    // Removing an item that is not here does nothing.
    void removeItem(MenuItem* item);
    void removeItemAtIndex(long index);
    void removeAllItems();
    // Called by an item when something shown changed.
    void itemChanged(MenuItem* item);

    // Makes `submenu` the item's submenu, targeted at this menu's submenuAction:.
    void setSubmenuForItem(Menu* submenu, MenuItem* item);
    // The action of items that open a submenu; does nothing by itself.
    void submenuAction(Object* sender) { (void)sender; }
    // The menu of the item whose submenu this is.
    Menu* supermenu() const { return ownerItem_ ? ownerItem_->menu() : nullptr; }

    bool autoenablesItems() const { return autoenablesItems_; }
    void setAutoenablesItems(bool flag) { autoenablesItems_ = flag; }
    // Asks the delegate's menuNeedsUpdate:, then recomputes enabling when automatic.
    void update();
    // Whether `item` would be enabled now: false without an action or a target for it,
    // the target's validateMenuItem: when it has one, else true.
    static bool validateItem(MenuItem* item);
    // Sends the item's action through the application (to its target or along
    // the responder chain); false when the item is disabled or nothing took it.
    bool performActionForItemAtIndex(long index);
    // Performs the item, here or in a submenu, whose key equivalent the key
    // event types with the item's modifiers (an upper-case letter needs
    // Shift); false when none matches or the item is disabled.
    bool performKeyEquivalent(Event* event);

    // Shows `menu` as a context menu at the event's place over `view`, its
    // items validated, tracked by mouse and keyboard until the user chooses
    // (the item's action is sent) or leaves it; returns once it has closed.
    // The menu closes unchosen when the view leaves its window or the window closes.
    static void popUpContextMenu(Menu* menu, Event* event, View* view);

    bool menuChangedMessagesEnabled() const { return changedMessagesEnabled_; }
    // Turning them back on after a change posts one change notification without an index.
    void setMenuChangedMessagesEnabled(bool flag);

    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }

    std::string description() const override;

protected:
    Menu() = default;
    explicit Menu(std::string title) : title_(std::move(title)) {}

private:
    friend class MenuItem;
    void post(const char* name, long index);

    std::string title_;
    std::vector<Ref<MenuItem>> items_;
    Weak<MenuItem> ownerItem_;
    Weak<Object> delegate_;
    bool autoenablesItems_ = true;
    bool changedMessagesEnabled_ = true;
    bool changedWhileSilent_ = false;
};

} // namespace ns
