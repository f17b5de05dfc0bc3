#include "QVOrientationInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVOrientationInspectorPlugin)

std::string QVOrientationInspectorString(std::string_view key) {
    return ns::metaclassCast<QVOrientationInspectorPlugin>(QVOrientationInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}
