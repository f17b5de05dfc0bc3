#pragma once
// The chart binding's principal class: the bundle whose texts the chart
// binding shows.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(GraphoryDatabasePlugin);

// `key` from the bundle's default string table, `value` when it has none.
inline std::string GraphoryString(std::string_view key, std::string_view value = {}) {
    return QVPluginString<GraphoryDatabasePlugin>(key, value);
}
