#pragma once
// The bundle's principal class: once its bundle is loaded it adds "iTunes
// Browser..." to the application's Tools menu, at the next turn of the event
// loop, when the menus exist. Without a Tools menu nothing is added.
#include "QuiveraUI/QVPlugin.h"
#include "appkit/Command.h"

#include <string>
#include <string_view>

namespace ns {
class Bundle;
class Menu;
} // namespace ns

class QViTunesBrowserPlugin : public QVPlugin {
    NS_OBJECT(QViTunesBrowserPlugin, QVPlugin)
public:
    struct Meta : QVPlugin::Meta {
        void addMenuItemToToolMenu() const;
        // The submenu of the main menu's item titled exactly "Tools"; nil without one.
        ns::Menu* toolsMenu() const;
        // Appends "iTunes Browser..." sending showiTunesBrowser: up the responder chain.
        void addMenuItemToMenu(ns::Menu* menu) const;
    };
    static void describeClass(ns::ClassBuilder<QViTunesBrowserPlugin>& b);

protected:
    QViTunesBrowserPlugin() = default;

private:
    static void initializeClass();
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QViTunesBrowserString(std::string_view key);
// The plug-in's bundle, where its images and sample documents are.
ns::Bundle* QViTunesBrowserBundle();
// The engine's music library class, found by this name (never linked).
inline constexpr const char* QViTunesLibraryResourceClassName = "ZNRiTunesLibraryResource";

// Its Tools menu item, which the application answers.
inline constexpr ns::Command kShowiTunesBrowser{"iTunes Browser...", "showiTunesBrowser:"};
