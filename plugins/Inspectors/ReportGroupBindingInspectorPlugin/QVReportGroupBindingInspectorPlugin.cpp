/*
 * Defines the plugin class and looks up the pane's texts through its class object, without needing
 * a plugin instance.
 */
#include "QVReportGroupBindingInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVReportGroupBindingInspectorPlugin)

std::string QVReportGroupBindingString(std::string_view key) {
    return ns::metaclassCast<QVReportGroupBindingInspectorPlugin>(QVReportGroupBindingInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}
