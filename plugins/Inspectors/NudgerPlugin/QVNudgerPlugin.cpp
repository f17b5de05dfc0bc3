/*
 * Adds the printing offset command to the application's Tools menu. Class initialization queues
 * the work on the run loop; the queued call then finds the menu by title and appends the item, or
 * does nothing if the application, main menu or Tools item is absent. The item holds only a title
 * and a selector, so this class takes no part once it is clicked.
 */
#include "QVNudgerPlugin.h"

#include "appkit/Application.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVNudgerPlugin)

void QVNudgerPlugin::describeClass(ClassBuilder<QVNudgerPlugin>& b) {
    NS_METHODS(b, Meta::addMenuItemToToolMenu, Meta::toolsMenu, Meta::addMenuItemToMenu);
    b.initialize(&QVNudgerPlugin::initializeClass);
}

void QVNudgerPlugin::initializeClass() {
    // The bundle loads while the application starts, before its menus are made.
    ns::performSelector(classObject(), SEL("addMenuItemToToolMenu"), nullptr, 0);
}

void QVNudgerPlugin::Meta::addMenuItemToToolMenu() const {
    if (Menu* tools = toolsMenu()) addMenuItemToMenu(tools);
}

Menu* QVNudgerPlugin::Meta::toolsMenu() const {
    Application* app = Application::sharedApplication();
    auto* bar = app ? dynamicCast<Menu>(app->mainMenu()) : nullptr;
    // The search uses the literal title, not a localized one, so the menu must be titled exactly
    // this.
    MenuItem* item = bar ? bar->itemWithTitle("Tools") : nullptr;
    return item ? item->submenu() : nullptr;
}

void QVNudgerPlugin::Meta::addMenuItemToMenu(Menu* menu) const {
    if (!menu) return;
    // No target: the action goes up the responder chain to the application.
    menu->addItemWithTitle(QVNudgerString(kShowNudger.title), kShowNudger.selector(), "");
}

std::string QVNudgerString(std::string_view key) {
    return metaclassCast<QVNudgerPlugin>(QVNudgerPlugin::classObject())->localizedString(key, "", "");
}
