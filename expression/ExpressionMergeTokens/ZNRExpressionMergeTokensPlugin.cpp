// The engine plug-in that brings expression tokens and merge-token leaves of
// expressions; the engine and its callers find both classes by name once it
// is loaded, and nothing else is needed from it.
#include "ExpressionMergeTokens/ZNRExpressionMergeToken.h"
#include "ExpressionMergeTokens/ZNRMergeTokenExpression.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

class ZNRExpressionMergeTokensPlugin : public ZNRPlugin {
    NS_OBJECT(ZNRExpressionMergeTokensPlugin, ZNRPlugin)
};
NS_DEFINE_CLASS(ZNRExpressionMergeTokensPlugin)
