#pragma once
// The bundle's principal class: once its bundle is loaded it adds "Printing
// Offset..." to the application's Tools menu, at the next turn of the event
// loop, when the menus exist. Without a Tools menu nothing is added.
#include "QuiveraUI/QVPlugin.h"
#include "appkit/Command.h"

#include <string>
#include <string_view>

namespace ns {
class Menu;
}

class QVNudgerPlugin : public QVPlugin {
    NS_OBJECT(QVNudgerPlugin, QVPlugin)
public:
    struct Meta : QVPlugin::Meta {
        void addMenuItemToToolMenu() const;
        // The submenu of the main menu's item titled "Tools"; nil without one.
        ns::Menu* toolsMenu() const;
        // Appends "Printing Offset..." sending showNudger: up the responder chain.
        void addMenuItemToMenu(ns::Menu* menu) const;
    };
    static void describeClass(ns::ClassBuilder<QVNudgerPlugin>& b);

protected:
    QVNudgerPlugin() = default;

private:
    static void initializeClass();
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVNudgerString(std::string_view key);

// Its Tools menu item, which the application answers.
inline constexpr ns::Command kShowNudger{"Printing Offset...", "showNudger:"};
