/*
 * Registers the framework's anchor class and looks up texts through its class object, so this
 * framework answers for its own strings.
 */
#include "QVKExpression/QVKExpressionFramework.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVKExpressionFramework)

std::string KLTExpressionLocalizedString(std::string_view key, std::string_view value,
                                         std::string_view table) {
    auto* meta = ns::metaclassCast<QVKFramework>(QVKExpressionFramework::classObject());
    return meta->localizedString(key, value, table);
}
