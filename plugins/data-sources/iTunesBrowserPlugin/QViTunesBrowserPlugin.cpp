/*
 * Puts the browser's command into the Tools menu when the class is initialized. The work is queued
 * on the run loop instead of done at once, then toolsMenu() finds the menu and addMenuItemToMenu()
 * extends it. The string helper at the end serves the rest of the plug-in too.
 */
#include "QViTunesBrowserPlugin.h"

#include "appkit/Application.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QViTunesBrowserPlugin)

void QViTunesBrowserPlugin::describeClass(ClassBuilder<QViTunesBrowserPlugin>& b) {
    // The delayed call finds addMenuItemToToolMenu by its selector name, so it has to be
    // registered here.
    NS_METHODS(b, Meta::addMenuItemToToolMenu, Meta::toolsMenu, Meta::addMenuItemToMenu);
    b.initialize(&QViTunesBrowserPlugin::initializeClass);
}

void QViTunesBrowserPlugin::initializeClass() {
    // The bundle loads while the application starts, before its menus are made.
    ns::performSelector(classObject(), SEL("addMenuItemToToolMenu"), nullptr, 0);
}

void QViTunesBrowserPlugin::Meta::addMenuItemToToolMenu() const {
    if (Menu* tools = toolsMenu()) addMenuItemToMenu(tools);
}

Menu* QViTunesBrowserPlugin::Meta::toolsMenu() const {
    Application* app = Application::sharedApplication();
    // Each step may come up empty: no application, no main menu, no such item. Null then travels
    // to the caller, which adds nothing.
    auto* bar = app ? dynamicCast<Menu>(app->mainMenu()) : nullptr;
    MenuItem* item = bar ? bar->itemWithTitle("Tools") : nullptr;
    return item ? item->submenu() : nullptr;
}

void QViTunesBrowserPlugin::Meta::addMenuItemToMenu(Menu* menu) const {
    if (!menu) return;
    // No target: the action goes up the responder chain to the application.
    menu->addItemWithTitle(QViTunesBrowserString(kShowiTunesBrowser.title), kShowiTunesBrowser.selector(),
                           "");
}

std::string QViTunesBrowserString(std::string_view key) {
    return metaclassCast<QViTunesBrowserPlugin>(QViTunesBrowserPlugin::classObject())->localizedString(key, "", "");
}

Bundle* QViTunesBrowserBundle() { return Bundle::bundleForClass(QViTunesBrowserPlugin::classObject()); }
