#include "QVConditionalGroupInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVConditionalGroupInspectorPlugin)

std::string QVConditionalGroupInspectorString(std::string_view key) {
    return ns::metaclassCast<QVConditionalGroupInspectorPlugin>(QVConditionalGroupInspectorPlugin::classObject())
        ->localizedString(key, "", "ConditionalGroupInspector");
}
