#pragma once
// The bundle's principal class; its bundle holds the pane's texts and the eight direction pictures.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVOrientationInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVOrientationInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVOrientationInspectorPlugin>&) {}

protected:
    QVOrientationInspectorPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVOrientationInspectorString(std::string_view key);
