#pragma once
// The bundle's principal class; its bundle holds the group pane's texts.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVGroupInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVGroupInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVGroupInspectorPlugin>&) {}

protected:
    QVGroupInspectorPlugin() = default;
};

// `key` from the bundle's default table, the key itself when it has no entry.
std::string QVGroupInspectorString(std::string_view key);
