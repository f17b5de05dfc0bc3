#pragma once
// The main menu drawn by the layer on the display: a strip across the top of
// the first screen holding the titles of the main menu's submenus; pressing
// one shows its submenu below it (TrackMenuAndSubmenus) and performs the item
// chosen, in that menu or one of its submenus.
// Key equivalents do not need it: the application offers them to the main
// menu itself.
#include "appkit/View.h"

namespace ns {

class Menu;

class NS_EXPORT MenuBarView : public View {
    NS_OBJECT(MenuBarView, View)
    static void describeClass(ClassBuilder<MenuBarView>& b);

public:
    static constexpr float height = 22;

    Menu* menu() const;
    void setMenu(Menu* menu);
    // The title's rectangle for each item of the menu, in order.
    std::vector<Rect> titleRects() const;

    void drawRect(Rect rect) override;
    void mouseDown(Event* event) override;
    bool acceptsFirstMouse(Event*) override { return true; }
    // Opens the menu of the bar's item `title` (an index of the menu's items)
    // below its title and tracks it, moving to the menus beside it as the
    // pointer or Left and Right go there, then performs the item chosen.
    void trackMenuAtTitle(long title);

protected:
    using View::View;

private:
    Ref<Menu> menu_;
    long highlightedTitle_ = -1;
};

} // namespace ns
