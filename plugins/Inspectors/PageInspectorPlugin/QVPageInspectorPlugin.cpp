#include "QVPageInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVPageInspectorPlugin)

std::string QVPageInspectorString(std::string_view key) {
    return ns::metaclassCast<QVPageInspectorPlugin>(QVPageInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}
