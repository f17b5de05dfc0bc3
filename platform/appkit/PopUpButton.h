#pragma once
// Pop-up and pull-down buttons: a control over a pop-up button cell, which
// keeps the menu and the selection. A click announces the menu and lets the
// cell's menu tracker choose.
#include "appkit/Control.h"
#include "appkit/PopUpButtonCell.h"

namespace ns {

class NS_EXPORT PopUpButton : public Control {
    NS_OBJECT(PopUpButton, Control)
    struct Meta : Control::Meta {
        Class* defaultCellClass() const override { return PopUpButtonCell::classObject(); }
    };
    static void describeClass(ClassBuilder<PopUpButton>& b);

    static Ref<PopUpButton> withFrame(Rect frame, bool pullsDown);

    // Nil when the cell was replaced by one that is not a pop-up button cell.
    PopUpButtonCell* popUpCell() const { return dynamicCast<PopUpButtonCell>(cell()); }

    Menu* menu() const;
    void setMenu(Menu* menu);
    bool pullsDown() const;
    void setPullsDown(bool flag);
    bool autoenablesItems() const;
    void setAutoenablesItems(bool flag);

    void addItemWithTitle(const std::string& title);
    void addItemsWithTitles(Array* titles);
    void insertItemWithTitle(const std::string& title, long index);
    void removeItemWithTitle(const std::string& title);
    void removeItemAtIndex(long index);
    void removeAllItems();
    Ref<Array> itemArray() const;
    long numberOfItems() const;
    MenuItem* itemAtIndex(long index) const;
    MenuItem* itemWithTitle(const std::string& title) const;
    MenuItem* lastItem() const;
    long indexOfItemWithTitle(const std::string& title) const;
    long indexOfItemWithTag(long tag) const;
    long indexOfItemWithRepresentedObject(Object* object) const;
    Ref<Array> itemTitles() const;

    void selectItem(MenuItem* item);
    void selectItemAtIndex(long index);
    bool selectItemWithTitle(const std::string& title);
    bool selectItemWithTag(long tag);
    MenuItem* selectedItem() const;
    long indexOfSelectedItem() const;
    std::string titleOfSelectedItem() const;
    void synchronizeTitleAndSelectedItem();

    void mouseDown(Event* event) override;
    // In the key view loop while enabled, unless it refuses; Space opens the
    // menu, as a click does.
    bool acceptsFirstResponder() override { return isEnabled() && !refusesFirstResponder_; }
    // A pull-down that refuses is opened by the mouse without taking the
    // focus, so that a field being typed in stays so.
    bool refusesFirstResponder() const { return refusesFirstResponder_; }
    void setRefusesFirstResponder(bool refuses) { refusesFirstResponder_ = refuses; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void keyDown(Event* event) override;
    void performClick(Object* sender) override;

protected:
    PopUpButton() = default;
    explicit PopUpButton(Rect frame) : Control(frame) {}

private:
    bool refusesFirstResponder_ = false;
};

} // namespace ns
