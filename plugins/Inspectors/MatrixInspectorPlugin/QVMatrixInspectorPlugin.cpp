/*
 * Looks up the matrix pane's texts in the default string table of the plug-in's bundle.
 */
#include "QVMatrixInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVMatrixInspectorPlugin)

std::string QVMatrixInspectorString(std::string_view key) {
    return ns::metaclassCast<QVMatrixInspectorPlugin>(QVMatrixInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}
