/*
 * Defines the rectangle pane's bundle class and looks up the pane's texts through its class
 * object.
 */
#include "QVRectangleInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVRectangleInspectorPlugin)

std::string QVRectangleInspectorString(std::string_view key) {
    return ns::metaclassCast<QVRectangleInspectorPlugin>(QVRectangleInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}
