#pragma once
// Menus of the current page's user layers, rebuilt each time they open: one
// item per layer, last first, sending the menu's action with the layer as the
// item's represented object. The selected layer's item is on; an item is
// enabled only when the selection can go to that layer.
#include "QVKApplication/menus/KLTMenu.h"

class NS_EXPORT QVLayerActionMenu : public KLTMenu {
    NS_OBJECT(QVLayerActionMenu, KLTMenu)
    static void describeClass(ns::ClassBuilder<QVLayerActionMenu>& b);

    ns::SEL menuItemAction() const { return action_; }
    void setMenuItemAction(ns::SEL action) { action_ = action; }
    // Loaded or made: the class becomes the menu's delegate, so it rebuilds the items before the menu opens.
    virtual void awakeFromNib();

    // The delegate's callback before the menu opens (sent to the class).
    static void menuNeedsUpdate(ns::Menu* menu);
    static void updateLayerMenuItemsForMenu(ns::Menu* menu);

protected:
    QVLayerActionMenu() = default;
    explicit QVLayerActionMenu(std::string title) : KLTMenu(std::move(title)) {}

private:
    ns::SEL action_;
};

// Moves the selection to the chosen layer.
class NS_EXPORT QVMoveToLayerActionMenu : public QVLayerActionMenu {
    NS_OBJECT(QVMoveToLayerActionMenu, QVLayerActionMenu)
    static void describeClass(ns::ClassBuilder<QVMoveToLayerActionMenu>&) {}
    void awakeFromNib() override;

protected:
    QVMoveToLayerActionMenu() = default;
    explicit QVMoveToLayerActionMenu(std::string title) : QVLayerActionMenu(std::move(title)) {}
};

// Copies the selection to the chosen layer.
class NS_EXPORT QVCopyToLayerActionMenu : public QVLayerActionMenu {
    NS_OBJECT(QVCopyToLayerActionMenu, QVLayerActionMenu)
    static void describeClass(ns::ClassBuilder<QVCopyToLayerActionMenu>&) {}
    void awakeFromNib() override;

protected:
    QVCopyToLayerActionMenu() = default;
    explicit QVCopyToLayerActionMenu(std::string title) : QVLayerActionMenu(std::move(title)) {}
};
