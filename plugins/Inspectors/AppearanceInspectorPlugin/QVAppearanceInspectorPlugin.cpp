/*
 * Looks up the pane's texts through the plug-in's class object, so callers need no instance of the
 * plug-in.
 */
#include "QVAppearanceInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVAppearanceInspectorPlugin)

std::string QVAppearanceInspectorString(std::string_view key, std::string_view table, std::string_view missing) {
    // The fallback text goes before the table name here, the reverse of this function's own
    // parameters.
    return ns::metaclassCast<QVAppearanceInspectorPlugin>(QVAppearanceInspectorPlugin::classObject())
        ->localizedString(key, missing, table);
}
