/*
 * Looks up localized texts through the framework's own class object, so that the strings come from
 * this framework's bundle.
 */
#include "QVKExpressionUI/QVKExpressionUIFramework.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVKExpressionUIFramework)

std::string KLTExpressionUILocalizedString(std::string_view key, std::string_view value,
                                           std::string_view table) {
    auto* meta = ns::metaclassCast<QVKFramework>(QVKExpressionUIFramework::classObject());
    return meta->localizedString(key, value, table);
}
