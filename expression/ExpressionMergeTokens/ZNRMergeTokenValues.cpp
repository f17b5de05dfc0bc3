#include "ExpressionMergeTokens/ZNRMergeTokenValues.h"

#include "ExpressionMergeTokens/ZNRExpressionMergeToken.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRMergeTokenValues)

const char* const ZNRExpressionContextMergeTokenValuesKey = "ZNRMergeTokenValues";

ns::Ref<ns::Object> ZNRMergeTokenValues::valueOfToken(const ZNRMergeToken* token) {
    if (!token) return nullptr;
    auto [entry, isNew] = values_.try_emplace(token);
    if (!isNew) return entry->second;
    // Entered before it is worked out: a token met again while its own value
    // is being worked out (a loop, which reading refuses) gives nil, not a
    // descent without end.
    auto* expressionToken = ns::dynamicCast<ZNRExpressionMergeToken>(token);
    ns::Ref<ns::Object> value =
        expressionToken ? expressionToken->valueWithTokenValues(*this) : token->valueInPageSet(pageSet_);
    values_[token] = value;
    return value;
}
