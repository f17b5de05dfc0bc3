#pragma once
// The bundle's principal class; its bundle holds the pane's texts.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(QVMatrixInspectorPlugin);

// `key` from the bundle's default string table (the key itself when missing).
inline std::string QVMatrixInspectorString(std::string_view key) {
    return QVPluginString<QVMatrixInspectorPlugin>(key);
}
