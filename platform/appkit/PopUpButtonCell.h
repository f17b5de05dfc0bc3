#pragma once
// The cell of pop-up and pull-down buttons: a menu of items and the selected
// one. A pop-up shows the selected item's title and marks it on; a pull-down
// shows its first item's title as a fixed heading and selects without
// marking. Items made here may share titles (they are told apart by
// identity), and all carry the cell's private item action, so choosing one
// selects it and then sends the cell's own action.
#include "appkit/ButtonCell.h"
#include "appkit/Menu.h"

#include <functional>

namespace ns {

NS_EXPORT_STRINGS(NSPopUpButtonCellWillPopUpNotification, NSPopUpButtonWillPopUpNotification);

enum PopUpArrowPosition : int { PopUpNoArrow = 0, PopUpArrowAtCenter = 1, PopUpArrowAtBottom = 2 };

class NS_EXPORT PopUpButtonCell : public ButtonCell {
    NS_OBJECT(PopUpButtonCell, ButtonCell)
    static void describeClass(ClassBuilder<PopUpButtonCell>& b);

    static Ref<PopUpButtonCell> popUpCell(const std::string& title, bool pullsDown) {
        return make<PopUpButtonCell>(title, pullsDown);
    }

    // Headless, nothing pops up: the display backend (or a test) answers
    // which item the user chose, or -1 for none. Unset, nothing is chosen.
    using MenuTracker = std::function<long(PopUpButtonCell* cell, Menu* menu)>;
    static void setMenuTracker(MenuTracker tracker);

    Menu* menu() const { return menu_.get(); }
    // Nil gives an empty menu: the cell always has one.
    void setMenu(Menu* menu);
    bool pullsDown() const { return pullsDown_; }
    void setPullsDown(bool flag);
    bool autoenablesItems() const { return menu_->autoenablesItems(); }
    void setAutoenablesItems(bool flag) { menu_->setAutoenablesItems(flag); }
    bool altersStateOfSelectedItem() const { return altersState_; }
    void setAltersStateOfSelectedItem(bool flag);
    bool usesItemFromMenu() const { return usesItemFromMenu_; }
    void setUsesItemFromMenu(bool flag) { usesItemFromMenu_ = flag; }
    PopUpArrowPosition arrowPosition() const { return arrowPosition_; }
    void setArrowPosition(PopUpArrowPosition position) { arrowPosition_ = position; }

    // Items. Adding never removes an item of the same title.
    void addItemWithTitle(const std::string& title);
    void addItemsWithTitles(const std::vector<std::string>& titles);
    void insertItemWithTitle(const std::string& title, long index);
    void removeItemWithTitle(const std::string& title);
    void removeItemAtIndex(long index);
    void removeAllItems();
    Ref<Array> itemArray() const { return menu_->itemArray(); }
    long numberOfItems() const { return menu_->numberOfItems(); }
    MenuItem* itemAtIndex(long index) const { return menu_->itemAtIndex(index); }
    MenuItem* itemWithTitle(const std::string& title) const { return menu_->itemWithTitle(title); }
    MenuItem* lastItem() const;
    long indexOfItem(MenuItem* item) const { return menu_->indexOfItem(item); }
    long indexOfItemWithTitle(const std::string& title) const { return menu_->indexOfItemWithTitle(title); }
    long indexOfItemWithTag(long tag) const { return menu_->indexOfItemWithTag(tag); }
    long indexOfItemWithRepresentedObject(Object* object) const {
        return menu_->indexOfItemWithRepresentedObject(object);
    }
    std::string itemTitleAtIndex(long index) const { return itemAtIndex(index)->title(); }
    Ref<Array> itemTitles() const;

    // Selection. Selecting an item not in the menu, or index -1, deselects.
    void selectItem(MenuItem* item);
    void selectItemAtIndex(long index);
    // False, with the selection kept, when no item has that title or tag.
    bool selectItemWithTitle(const std::string& title);
    bool selectItemWithTag(long tag);
    MenuItem* selectedItem() const;
    long indexOfSelectedItem() const;
    std::string titleOfSelectedItem() const;
    // A pop-up selects the item of that title, adding one when there is none;
    // a pull-down renames its heading (the first item).
    void setTitle(const std::string& title) override;
    std::string title() const override;
    // Puts the shown title and the on mark back in line with the selection.
    void synchronizeTitleAndSelectedItem();
    // The value is the index of the selected item.
    void setObjectValue(Object* value) override;

    // Announces the menu (the will-pop-up notifications), updates it, lets the
    // tracker choose, and performs the chosen item. Answers whether one was chosen.
    bool performClickWithFrame(Rect frame, View* view);
    virtual void attachPopUpWithFrame(Rect frame, View* view);
    // The action of the items made here.
    void popUpItemAction(MenuItem* item);

    Size cellSize() const override;
    void drawInteriorWithFrame(Rect frame, View* view) override;

    Ref<Object> copy() const override;

protected:
    PopUpButtonCell() : PopUpButtonCell("", false) {}
    PopUpButtonCell(const std::string& title, bool pullsDown);
    PopUpButtonCell(const PopUpButtonCell& other);

private:
    void prepareItem(MenuItem* item);
    void markSelection();

    Ref<Menu> menu_;
    Weak<MenuItem> selectedItem_;
    bool pullsDown_ = false;
    bool altersState_ = true;
    bool usesItemFromMenu_ = true;
    PopUpArrowPosition arrowPosition_ = PopUpArrowAtCenter;
};

} // namespace ns
