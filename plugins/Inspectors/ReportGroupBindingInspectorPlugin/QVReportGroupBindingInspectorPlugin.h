#pragma once
// The bundle's principal class; its bundle holds the pane's texts.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVReportGroupBindingInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVReportGroupBindingInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVReportGroupBindingInspectorPlugin>&) {}

protected:
    QVReportGroupBindingInspectorPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVReportGroupBindingString(std::string_view key);
