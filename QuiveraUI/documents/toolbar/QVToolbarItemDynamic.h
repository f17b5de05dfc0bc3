#pragma once
// The toolbar items that carry a control of their own and follow the
// window's document (change-colour mode, layer, page navigator, rulers,
// zoom). In text-only mode each shows a submenu with a 16-point image; the
// customisation palette gets a fresh item with its own control as a copy.
#include "QuiveraUI/documents/toolbar/QVToolbarItem.h"
#include "appkit/View.h"
#include "foundation/runtime/Outlet.h"

#include <string>

namespace ns {
class Menu;
class MenuItem;
class Notification;
class PopUpButton;
} // namespace ns

class NS_EXPORT QVToolbarItemDynamic : public QVToolbarItem {
    NS_OBJECT(QVToolbarItemDynamic, QVToolbarItem)
    struct NS_EXPORT Meta : QVToolbarItem::Meta {
        ~Meta() override;
        // The class name, or the name a class's table row gives.
        std::string menuImageName() const;
        // The image of that name scaled to 16 points on its longer side, else
        // a clear 16 x 16 image; cached per class.
        ns::Image* menuImage();
    };
    static void describeClass(ns::ClassBuilder<QVToolbarItemDynamic>& b);

    NS_OUTLET(ns::View, nibView, setNibView)
    // A new item of the same class and identifier, not a copy of this one's state.
    ns::Ref<ns::Object> copy() const override;

protected:
    QVToolbarItemDynamic() = default;
    // Sets label, palette label and tool tip from the class's table row.
    void setUpItem() override;
    // Loads the nib named after the item identifier once, with the item as owner,
    // and makes its view the item's.
    void loadItemNib();
    ns::Image* menuImage() const { return ns::metaclassCast<QVToolbarItemDynamic>(isa())->menuImage(); }
    // A menu item titled with the label, with the menu image and a submenu of the same title.
    ns::Ref<ns::MenuItem> menuFormWithSubmenu() const;
    // A small pop-up sized to fit `widestTitle`, then titled `title`, sending
    // `action` along the responder chain; it is the item's view, and the item
    // hears its will-pop-up notification through `willPopUp`.
    ns::Ref<ns::PopUpButton> makeItemPopUp(const std::string& widestTitle, const std::string& title, ns::SEL action,
                                           ns::SEL willPopUp);

private:
    ns::Ref<ns::View> nibView_;
};
