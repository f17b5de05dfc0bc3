#pragma once
// The bundle's principal class; its bundle holds the conditional group
// pane's texts (table "ConditionalGroupInspector") and its comparison lists.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVConditionalGroupInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVConditionalGroupInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVConditionalGroupInspectorPlugin>&) {}

protected:
    QVConditionalGroupInspectorPlugin() = default;
};

// `key` from the bundle's table "ConditionalGroupInspector", the key itself when it has no entry.
std::string QVConditionalGroupInspectorString(std::string_view key);
