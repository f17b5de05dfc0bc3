/*
 * Evaluates, describes, copies and archives an expression leaf that holds one merge token. A value
 * comes from the first source found: the context's store of token values, the context's page set,
 * or a page set made for the evaluated object. The caller chooses the source by what it puts in
 * the context dictionary. A leaf without a token is allowed; it evaluates to nil and is described
 * as "<<>>".
 */
#include "ExpressionMergeTokens/ZNRMergeTokenExpression.h"

#include "ExpressionMergeTokens/ZNRExpressionMergeToken.h"
#include "ExpressionMergeTokens/ZNRMergeTokenValues.h"
#include "QVKExpression/KLTSharedCopies.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(ZNRMergeTokenExpression)

void ZNRMergeTokenExpression::describeClass(ns::ClassBuilder<ZNRMergeTokenExpression>& b) {
    b.version(1);
    NS_METHODS(b, initWithMergeToken, mergeToken);
}

ns::Ref<ns::Object> ZNRMergeTokenExpression::initWithMergeToken(ZNRMergeToken* token) {
    token_ = KLTSharedCopies::copyOf(ns::Ref<ZNRMergeToken>(token));
    return this;
}

// The store keeps values by the token's address, so two leaves share a result just when they hold
// the same token object. It also carries its own page set, which is why the context's page set is
// not consulted once a store is found.
ns::Ref<ns::Object> ZNRMergeTokenExpression::expressionValueWithObject(ns::Object* object,
                                                                      const ns::Dictionary* context) const {
    if (!token_) return nullptr;
    // Within an expression token's evaluation each token is worked out once.
    if (auto* values = context ? ns::dynamicCast<ZNRMergeTokenValues>(context->objectForKey(
                                     ZNRExpressionContextMergeTokenValuesKey))
                               : nullptr)
        return values->valueOfToken(token_.get());
    auto* pageSet = context ? ns::dynamicCast<ZNRMergePageSet>(context->objectForKey(ZNRExpressionContextMergePageSetKey))
                            : nullptr;
    if (pageSet) return token_->valueInPageSet(*pageSet);
    // With no page set in the context, the evaluated object becomes the record of a new one, held
    // for this call.
    auto alone = ZNRMergePageSet::pageSet(nullptr, 0, object);
    return token_->valueInPageSet(*alone);
}

std::string ZNRMergeTokenExpression::expressionDescription() const {
    return token_ ? "<<" + token_->displayName() + ">>" : "<<>>";
}

// Falls back to the inherited class when there is no token or when no class is found under the
// name it reports.
ns::Class* ZNRMergeTokenExpression::expressionValueClass() const {
    ns::Class* cls = token_ ? ns::Class::named(token_->valueClassName()) : nullptr;
    return cls ? cls : KLTExpression::expressionValueClass();
}

void ZNRMergeTokenExpression::describeWithDictionary(ns::MutableDictionary* dictionary) const {
    KLTExpression::describeWithDictionary(dictionary);
    if (token_) dictionary->setObjectForKey(ns::String::with(token_->longDisplayName()).get(), "mergeToken");
}

ns::Ref<ns::Object> ZNRMergeTokenExpression::copy() const {
    auto copy = ns::make<ZNRMergeTokenExpression>();
    copy->initWithMergeToken(token_.get());
    return copy;
}

void ZNRMergeTokenExpression::encodeWithCoder(ns::Coder* coder) const {
    KLTExpression::encodeWithCoder(coder);
    encodeClassMark(coder, "ZNRMergeTokenExpression");
    // Tokens archive only with keyed coders.
    if (token_) coder->encodeObject(token_.get(), "ZNRMergeToken");
}

ns::Ref<ns::Object> ZNRMergeTokenExpression::initWithCoder(ns::Coder* coder) {
    KLTExpression::initWithCoder(coder);
    if (!coder->allowsKeyedCoding())
        ns::raise(ns::NSInvalidUnarchiveOperationException, "%s reads only from a keyed coder", isa()->name());
    // A missing token is accepted, because encodeWithCoder writes none for an empty leaf; an
    // object of another class raises.
    auto object = coder->decodeObjectForKey("ZNRMergeToken");
    token_ = ns::dynamicCast<ZNRMergeToken>(object);
    if (object && !token_)
        ns::raise(ns::NSInvalidUnarchiveOperationException, "merge-token expression: its token is no merge token");
    return this;
}
