#pragma once
// The bundle's principal class; its bundle holds the pane's texts.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVRectangleInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVRectangleInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVRectangleInspectorPlugin>&) {}

protected:
    QVRectangleInspectorPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVRectangleInspectorString(std::string_view key);
