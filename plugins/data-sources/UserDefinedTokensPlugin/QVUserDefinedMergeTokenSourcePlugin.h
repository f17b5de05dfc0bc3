#pragma once
// The bundle's principal class; its bundle holds the pane's texts and the
// display names of the value classes.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVUserDefinedMergeTokenSourcePlugin : public QVPlugin {
    NS_OBJECT(QVUserDefinedMergeTokenSourcePlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVUserDefinedMergeTokenSourcePlugin>&) {}

protected:
    QVUserDefinedMergeTokenSourcePlugin() = default;
};

// `key` from the bundle's string table `table` (default: the default table);
// the key itself when missing.
std::string QVUserDefinedTokensString(std::string_view key, std::string_view table = "");
