#pragma once
// The bundle's principal class; its bundle holds the pane's texts and icon.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(QVPageInspectorPlugin);

// `key` from the bundle's default string table (the key itself when missing).
inline std::string QVPageInspectorString(std::string_view key) {
    return QVPluginString<QVPageInspectorPlugin>(key);
}
