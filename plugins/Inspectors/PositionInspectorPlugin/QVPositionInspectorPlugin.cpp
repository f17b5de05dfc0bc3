#include "QVPositionInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVPositionInspectorPlugin)

std::string QVPositionInspectorString(std::string_view key) {
    return ns::metaclassCast<QVPositionInspectorPlugin>(QVPositionInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}
