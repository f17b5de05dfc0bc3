/*
 * Lists the application's titled windows at the end of a menu and brings the chosen one forward.
 * Each menu update removes the items added last time, found by their tag, and builds them afresh,
 * so titles and the main window's mark are current. An item carries only a window number, which is
 * looked up again when it is chosen.
 */
#include "appkit/WindowsMenu.h"

#include "appkit/Application.h"
#include "appkit/MenuItem.h"
#include "appkit/Panel.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Number.h"

namespace ns {

NS_DEFINE_CLASS(WindowsMenuLister)

namespace {
// Marks the items the lister owns, so that it replaces only those.
constexpr long windowsMenuListTag = 0x57494E44;
} // namespace

void WindowsMenuLister::describeClass(ClassBuilder<WindowsMenuLister>& b) {
    NS_METHODS(b, menuNeedsUpdate, bringWindowToFront);
}

void WindowsMenuLister::menuNeedsUpdate(Menu* menu) {
    // Counts down because a removal shifts the later items, which have already been checked.
    for (long i = menu->numberOfItems(); i-- > 0;)
        if (menu->itemAtIndex(i)->tag() == windowsMenuListTag) menu->removeItemAtIndex(i);
    Application* app = Application::sharedApplication();
    bool first = true;
    for (const Ref<Window>& window : app->windows()) {
        if (dynamicCast<Panel>(window.get()) || !(window->styleMask() & TitledWindowMask)) continue;
        // A miniaturized window stays listed even when not visible, so that it can be brought back
        // from here.
        if (!window->isVisible() && !window->isMiniaturized()) continue;
        // The separator waits for the first window that qualifies, so an empty list adds nothing.
        if (first) {
            Ref<MenuItem> separator = MenuItem::separatorItem();
            separator->setTag(windowsMenuListTag);
            menu->addItem(separator.get());
            first = false;
        }
        MenuItem* item = menu->addItemWithTitle(window->title(), SEL("bringWindowToFront:"), "");
        item->setTarget(this);
        item->setTag(windowsMenuListTag);
        // By number: the menu keeps no window alive once it is closed.
        item->setRepresentedObject(Number::withInt(window->windowNumber()).get());
        item->setState(window.get() == app->mainWindow() ? OnState : OffState);
    }
}

void WindowsMenuLister::bringWindowToFront(Object* sender) {
    auto* item = dynamicCast<MenuItem>(sender);
    auto* number = item ? dynamicCast<Number>(item->representedObject()) : nullptr;
    Window* window = number ? Application::sharedApplication()->windowWithWindowNumber(number->intValue()) : nullptr;
    // The window may have gone since the menu was built; its number then finds nothing.
    if (!window) return;
    Ref<Window> keep(window);
    if (window->isMiniaturized()) window->deminiaturize(nullptr);
    window->makeKeyAndOrderFront(nullptr);
}

} // namespace ns
