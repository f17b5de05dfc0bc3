#pragma once
// The bundle's principal class; its bundle holds the pane's texts.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVMorphInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVMorphInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVMorphInspectorPlugin>&) {}

protected:
    QVMorphInspectorPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVMorphInspectorString(std::string_view key);
