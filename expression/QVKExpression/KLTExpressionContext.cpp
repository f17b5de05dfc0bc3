#include "QVKExpression/KLTExpressionContext.h"

#include "foundation/decimal/DecimalNumberHandler.h"

const char* const KLTExpressionPasteboardType = "KLTExpression Pasteboard Type";
const char* const KLTExpressionContextDecimalBehaviorKey = "KLTExpressionContextDecimalBehaviorKey";

const ns::DecimalNumberBehaviors* KLTExpressionDecimalBehavior(const ns::Dictionary* context) {
    if (context) {
        if (auto* behavior = ns::dynamicCast<const ns::DecimalNumberBehaviors>(
                context->objectForKey(std::string_view(KLTExpressionContextDecimalBehaviorKey))))
            return behavior;
    }
    return ns::DecimalNumberHandler::defaultDecimalNumberHandler();
}
