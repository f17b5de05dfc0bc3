#pragma once
// The bundle's principal class; its bundle holds the pane's and the formatter
// editors' texts, nibs and format lists.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVTokenFormatterInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVTokenFormatterInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVTokenFormatterInspectorPlugin>&) {}

protected:
    QVTokenFormatterInspectorPlugin() = default;
};

// `key` from the bundle's string table `table` (the default table when
// empty); `value` when missing, the key itself when that is empty too.
std::string QVTokenFormatterString(std::string_view key, std::string_view table = {}, std::string_view value = {});
// The path of the bundle's resource `name` of `type`; empty when missing.
std::string QVTokenFormatterResourcePath(std::string_view name, std::string_view type);
