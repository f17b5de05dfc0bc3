#pragma once
// The bundle's principal class; its bundle holds the layer pane's texts and images.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

namespace ns {
class Image;
}

class QVLayerInspectorPlugin : public QVPlugin {
    NS_OBJECT(QVLayerInspectorPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVLayerInspectorPlugin>&) {}

protected:
    QVLayerInspectorPlugin() = default;
};

// `key` from the bundle's table (the default one when empty); `missing`, or
// the key itself when that is empty, when the table has no entry.
std::string QVLayerInspectorString(std::string_view key, std::string_view table = "", std::string_view missing = "");
// The bundle's image resource `name`, loaded once; nil when it is missing.
ns::Image* QVLayerInspectorImage(const std::string& name);
