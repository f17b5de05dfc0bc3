#pragma once
// The class every user-interface plug-in's principal class is or derives from.
#include "QVKFoundation/KLTPlugin.h"

#include <string>
#include <string_view>

class NS_EXPORT QVPlugin : public KLTPlugin {
    NS_OBJECT(QVPlugin, KLTPlugin)

protected:
    QVPlugin() = default;
};

// A principal class that adds nothing to QVPlugin: it only names the bundle
// the plug-in's texts, nibs and pictures are looked up in. Its source file
// defines it with NS_DEFINE_CLASS(Name).
#define QV_PRINCIPAL_CLASS(Name)                                                                             \
    class Name : public QVPlugin {                                                                           \
        NS_OBJECT(Name, QVPlugin)                                                                            \
        static void describeClass(ns::ClassBuilder<Name>&) {}                                                \
                                                                                                             \
    protected:                                                                                               \
        Name() = default;                                                                                    \
    }

// `key` from the string table `table` (the default table when empty) of the
// bundle of the principal class `Plugin`; `value` when the table has no
// entry, the key itself when that is empty too.
template <class Plugin>
std::string QVPluginString(std::string_view key, std::string_view value = {}, std::string_view table = {}) {
    return ns::metaclassCast<Plugin>(Plugin::classObject())->localizedString(key, value, table);
}
