#pragma once
// The bundle's principal class; its bundle holds the group pane's texts.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(QVGroupInspectorPlugin);

// `key` from the bundle's default table, the key itself when it has no entry.
inline std::string QVGroupInspectorString(std::string_view key) {
    return QVPluginString<QVGroupInspectorPlugin>(key);
}
