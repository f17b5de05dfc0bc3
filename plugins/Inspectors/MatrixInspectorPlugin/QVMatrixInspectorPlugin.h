#pragma once
// The bundle's principal class; its bundle holds the pane's texts.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVMatrixInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVMatrixInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVMatrixInspectorPlugin>&) {}

protected:
    QVMatrixInspectorPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVMatrixInspectorString(std::string_view key);
