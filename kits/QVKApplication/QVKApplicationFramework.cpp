/*
 * Looks up the kit's texts on the class side of its anchor class, so no instance is needed.
 */
#include "QVKApplication/QVKApplicationFramework.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVKApplicationFramework)

std::string QVKApplicationLocalizedString(std::string_view key, std::string_view value) {
    return ns::metaclassCast<QVKApplicationFramework>(QVKApplicationFramework::classObject())
        ->localizedString(key, value, "Classes");
}
