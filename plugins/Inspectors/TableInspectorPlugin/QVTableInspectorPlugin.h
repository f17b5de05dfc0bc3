#pragma once
// The bundle's principal class; its bundle holds both table panes' texts and
// the list of the table's styles the table pane offers.
#include "QuiveraUI/QVPlugin.h"
#include "appkit/Nib.h"
#include "foundation/values/Geometry.h"

#include <initializer_list>
#include <utility>

#include <string>
#include <string_view>

namespace ns {
class TabView;
class View;
} // namespace ns

class QVTableInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVTableInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVTableInspectorPlugin>&) {}

protected:
    QVTableInspectorPlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVTableInspectorString(std::string_view key);

// Both panes are tab views of pages titled from the bundle's strings, filling
// the pane's window.
void QVBuildTabbedTablePane(ns::NibBuilder& nib, ns::TabView* tabs,
                            std::initializer_list<std::pair<const char*, ns::Ref<ns::View>>> pages, ns::Size paneSize);
