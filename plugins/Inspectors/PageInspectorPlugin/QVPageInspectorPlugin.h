#pragma once
// The bundle's principal class; its bundle holds the pane's texts and icon.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVPageInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVPageInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVPageInspectorPlugin>&) {}

protected:
    QVPageInspectorPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVPageInspectorString(std::string_view key);
