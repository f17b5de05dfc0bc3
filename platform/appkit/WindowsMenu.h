#pragma once
// The open windows at the end of the application's Window menu: as the menu
// is about to show, a separator and an item for each window on screen or
// iconified that can be the main window (the documents; panels never are),
// in the order they were made, titled as the window, checked for the main
// window; choosing one brings its window to the front with the keyboard.
#include "appkit/Menu.h"

namespace ns {

class NS_EXPORT WindowsMenuLister : public Object {
    NS_OBJECT(WindowsMenuLister, Object)
    static void describeClass(ClassBuilder<WindowsMenuLister>& b);

public:
    // The menu's delegate message: the window items made afresh.
    void menuNeedsUpdate(Menu* menu);
    // The item's action: its window (by the number it represents) in front.
    void bringWindowToFront(Object* sender);
};

} // namespace ns
