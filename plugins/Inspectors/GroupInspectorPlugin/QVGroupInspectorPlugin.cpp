/*
 * Defines the group bundle's principal class and looks up the group pane's texts.
 */
#include "QVGroupInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVGroupInspectorPlugin)

std::string QVGroupInspectorString(std::string_view key) {
    return ns::metaclassCast<QVGroupInspectorPlugin>(QVGroupInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}
