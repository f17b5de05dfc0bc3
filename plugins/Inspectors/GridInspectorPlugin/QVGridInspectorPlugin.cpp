#include "QVGridInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVGridInspectorPlugin)

std::string QVGridInspectorString(std::string_view key) {
    return ns::metaclassCast<QVGridInspectorPlugin>(QVGridInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}
