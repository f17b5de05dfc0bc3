/*
 * Finds the plug-in's texts and resource files through its principal class, so that both lookups
 * go to the bundle of that class.
 */
#include "QVTokenFormatterInspectorPlugin.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVTokenFormatterInspectorPlugin)

std::string QVTokenFormatterString(std::string_view key, std::string_view table, std::string_view value) {
    return ns::metaclassCast<QVTokenFormatterInspectorPlugin>(QVTokenFormatterInspectorPlugin::classObject())
        ->localizedString(key, value, table);
}

std::string QVTokenFormatterResourcePath(std::string_view name, std::string_view type) {
    ns::Bundle* bundle = ns::Bundle::bundleForClass(QVTokenFormatterInspectorPlugin::classObject());
    // No bundle gives the same empty path as a missing resource, so callers have one case to test.
    if (!bundle) return {};
    return bundle->pathForResource(std::string(name), std::string(type)).value_or(std::string());
}
