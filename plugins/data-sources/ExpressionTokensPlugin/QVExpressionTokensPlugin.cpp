#include "QVExpressionTokensPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVExpressionTokensPlugin)

std::string QVExpressionTokensString(std::string_view key, std::string_view fallback) {
    return ns::metaclassCast<QVExpressionTokensPlugin>(QVExpressionTokensPlugin::classObject())
        ->localizedString(key, fallback, "");
}
