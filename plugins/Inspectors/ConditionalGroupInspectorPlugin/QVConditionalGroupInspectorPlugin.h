#pragma once
// The bundle's principal class; its bundle holds the conditional group
// pane's texts (table "ConditionalGroupInspector") and its comparison lists.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(QVConditionalGroupInspectorPlugin);

// `key` from the bundle's table "ConditionalGroupInspector", the key itself when it has no entry.
inline std::string QVConditionalGroupInspectorString(std::string_view key) {
    return QVPluginString<QVConditionalGroupInspectorPlugin>(key, {}, "ConditionalGroupInspector");
}
