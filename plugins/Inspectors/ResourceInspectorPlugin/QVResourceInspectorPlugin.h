#pragma once
// The bundle's principal class; its bundle holds the resource pane's and the
// image editor's texts.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVResourceInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVResourceInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVResourceInspectorPlugin>&) {}

protected:
    QVResourceInspectorPlugin() = default;
};

// `key` from the bundle's default string table; `value` when missing, the
// key itself when that is empty too.
std::string QVResourceInspectorString(std::string_view key, std::string_view value = {});
