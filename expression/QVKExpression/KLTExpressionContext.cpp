#include "QVKExpression/KLTExpressionContext.h"

#include "foundation/decimal/DecimalNumberHandler.h"

const char* const KLTExpressionPasteboardType = "KLTExpression Pasteboard Type";
const char* const KLTExpressionContextDecimalBehaviorKey = "KLTExpressionContextDecimalBehaviorKey";

const ns::DecimalNumberBehaviors* KLTExpressionDecimalBehavior(const ns::Dictionary* context) {
    // Asked by every arithmetic node of every evaluation; the default handler lives as long as the process.
    static const ns::DecimalNumberBehaviors* const defaultBehavior =
        ns::DecimalNumberHandler::defaultDecimalNumberHandler();
    if (context) {
        if (auto* behavior = ns::dynamicCast<const ns::DecimalNumberBehaviors>(
                context->objectForKey(std::string_view(KLTExpressionContextDecimalBehaviorKey))))
            return behavior;
    }
    return defaultBehavior;
}
