#pragma once
// The bundle's principal class; its bundle holds the pane's texts and the region picture.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(QVGridInspectorPlugin);

// `key` from the bundle's default string table (the key itself when missing).
inline std::string QVGridInspectorString(std::string_view key) {
    return QVPluginString<QVGridInspectorPlugin>(key);
}
