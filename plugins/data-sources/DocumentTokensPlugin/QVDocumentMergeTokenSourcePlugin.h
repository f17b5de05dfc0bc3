#pragma once
// The bundle's principal class; its bundle holds the source's texts.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVDocumentMergeTokenSourcePlugin : public QVPlugin {
    NS_OBJECT(QVDocumentMergeTokenSourcePlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVDocumentMergeTokenSourcePlugin>&) {}

protected:
    QVDocumentMergeTokenSourcePlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVDocumentTokensString(std::string_view key);
