#pragma once
// The bundle's principal class; its bundle holds the pane's texts and the
// display names of the value classes.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(QVUserDefinedMergeTokenSourcePlugin);

// `key` from the bundle's string table `table` (default: the default table);
// the key itself when missing.
inline std::string QVUserDefinedTokensString(std::string_view key, std::string_view table = "") {
    return QVPluginString<QVUserDefinedMergeTokenSourcePlugin>(key, {}, table);
}
