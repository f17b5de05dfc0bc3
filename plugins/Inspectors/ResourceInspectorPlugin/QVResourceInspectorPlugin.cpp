/*
 * Resolves a text key by asking the plug-in's principal class object for its localized string.
 */
#include "QVResourceInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVResourceInspectorPlugin)

std::string QVResourceInspectorString(std::string_view key, std::string_view value) {
    return ns::metaclassCast<QVResourceInspectorPlugin>(QVResourceInspectorPlugin::classObject())
        ->localizedString(key, value, "");
}
