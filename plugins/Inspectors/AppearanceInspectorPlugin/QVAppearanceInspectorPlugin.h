#pragma once
// The bundle's principal class; its bundle holds the appearance pane's texts
// (the default table, "StyleWell" and "AppearanceSwatch").
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVAppearanceInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVAppearanceInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVAppearanceInspectorPlugin>&) {}

protected:
    QVAppearanceInspectorPlugin() = default;
};

// `key` from the bundle's table (the default one when empty); `missing`, or
// the key itself when that is empty, when the table has no entry.
std::string QVAppearanceInspectorString(std::string_view key, std::string_view table = "",
                                        std::string_view missing = "");
