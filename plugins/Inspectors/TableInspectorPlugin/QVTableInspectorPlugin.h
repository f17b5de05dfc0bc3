#pragma once
// The bundle's principal class; its bundle holds both table panes' texts and
// the list of the table's styles the table pane offers.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVTableInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVTableInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVTableInspectorPlugin>&) {}

protected:
    QVTableInspectorPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVTableInspectorString(std::string_view key);
