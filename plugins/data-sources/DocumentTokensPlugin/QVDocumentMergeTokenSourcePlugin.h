#pragma once
// The bundle's principal class; its bundle holds the source's texts.
#include "QuiveraUI/QVPlugin.h"

QV_PRINCIPAL_CLASS(QVDocumentMergeTokenSourcePlugin);

// `key` from the bundle's default string table (the key itself when missing).
inline std::string QVDocumentTokensString(std::string_view key) {
    return QVPluginString<QVDocumentMergeTokenSourcePlugin>(key);
}
