#pragma once
// The bundle's principal class; its bundle holds the pane's texts and the eight direction pictures.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(QVOrientationInspectorPlugin);

// `key` from the bundle's default string table (the key itself when missing).
inline std::string QVOrientationInspectorString(std::string_view key) {
    return QVPluginString<QVOrientationInspectorPlugin>(key);
}
