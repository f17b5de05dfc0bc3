#include "QVMorphInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVMorphInspectorPlugin)

std::string QVMorphInspectorString(std::string_view key) {
    return ns::metaclassCast<QVMorphInspectorPlugin>(QVMorphInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}
