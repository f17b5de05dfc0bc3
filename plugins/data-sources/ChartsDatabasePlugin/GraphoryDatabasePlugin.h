#pragma once
// The chart binding's principal class: the bundle whose texts the chart
// binding shows.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class GraphoryDatabasePlugin : public QVPlugin {
    NS_OBJECT(GraphoryDatabasePlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<GraphoryDatabasePlugin>& b);

protected:
    GraphoryDatabasePlugin() = default;
};

// `key` from the bundle's default string table, `value` when it has none.
std::string GraphoryString(std::string_view key, std::string_view value = {});
