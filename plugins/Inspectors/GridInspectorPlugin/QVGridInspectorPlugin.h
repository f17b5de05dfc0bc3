#pragma once
// The bundle's principal class; its bundle holds the pane's texts and the region picture.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVGridInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVGridInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVGridInspectorPlugin>&) {}

protected:
    QVGridInspectorPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVGridInspectorString(std::string_view key);
