#pragma once
// The bundle's principal class; its bundle holds the pane's texts.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVPositionInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVPositionInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVPositionInspectorPlugin>&) {}

protected:
    QVPositionInspectorPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVPositionInspectorString(std::string_view key);
