#pragma once
// The bundle's principal class; its bundle holds the resource pane's and the
// image editor's texts.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(QVResourceInspectorPlugin);

// `key` from the bundle's default string table; `value` when missing, the
// key itself when that is empty too.
inline std::string QVResourceInspectorString(std::string_view key, std::string_view value = {}) {
    return QVPluginString<QVResourceInspectorPlugin>(key, value);
}
