#pragma once
// The main menu drawn by the layer on the display: a strip across the top of
// the first screen holding the titles of the main menu's submenus; pressing
// one shows its submenu below it (TrackMenu) and performs the item chosen.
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

protected:
    using View::View;

private:
    Ref<Menu> menu_;
};

} // namespace ns
