#pragma once
// The bundle's principal class; its bundle holds the builder's texts and
// the palette button's image.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(QVExpressionTokensPlugin);

// `key` from the bundle's default string table, else `fallback`.
inline std::string QVExpressionTokensString(std::string_view key, std::string_view fallback = {}) {
    return QVPluginString<QVExpressionTokensPlugin>(key, fallback);
}
