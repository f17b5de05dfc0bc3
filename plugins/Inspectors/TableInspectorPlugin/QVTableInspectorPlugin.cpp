#include "QVTableInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVTableInspectorPlugin)

std::string QVTableInspectorString(std::string_view key) {
    return ns::metaclassCast<QVTableInspectorPlugin>(QVTableInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}
