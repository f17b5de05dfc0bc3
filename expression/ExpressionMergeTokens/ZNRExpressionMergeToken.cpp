#include "ExpressionMergeTokens/ZNRExpressionMergeToken.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"

NS_DEFINE_CLASS(ZNRExpressionMergeToken)

const char* const ZNRExpressionContextMergePageSetKey = "ZNRMergePageSet";

void ZNRExpressionMergeToken::describeClass(ns::ClassBuilder<ZNRExpressionMergeToken>& b) {
    b.classMethod("expressionMergeTokenWithName:expression:defaultLength:formatter:",
                  &ZNRExpressionMergeToken::expressionMergeToken);
    NS_METHODS(b, expression);
}

ZNRExpressionMergeToken::ZNRExpressionMergeToken(const ZNRExpressionMergeToken& other) : ZNRMergeToken(other) {
    if (other.expression_) expression_ = ns::dynamicCast<KLTExpression>(other.expression_->copy());
}

namespace {

// The value class names tokens know, from the class the expression answers.
std::string valueClassNameOf(const KLTExpression* expression) {
    ns::Class* cls = expression->expressionValueClass();
    for (const char* name : {ZNRValueClassNameDecimalNumber, ZNRValueClassNameNumber, ZNRValueClassNameDate,
                             ZNRValueClassNameString, ZNRValueClassNameBoolean})
        if (ns::Class* known = ns::Class::named(name); cls && known && cls->isSubclassOfClass(known)) return name;
    return ZNRValueClassNameString;
}

} // namespace

ns::Ref<ZNRExpressionMergeToken> ZNRExpressionMergeToken::expressionMergeToken(std::string name,
                                                                              KLTExpression* expression,
                                                                              unsigned defaultLength,
                                                                              ns::Formatter* formatter) {
    if (!expression) return nullptr;
    auto token = ns::make<ZNRExpressionMergeToken>();
    token->expression_ = ns::dynamicCast<KLTExpression>(expression->copy());
    token->setEntityName("Expression");
    token->setDisplayName(std::move(name));
    token->setValueClassName(valueClassNameOf(expression));
    token->setDefaultLength(defaultLength);
    token->setFormatter(formatter);
    return token;
}

ns::Ref<ns::Object> ZNRExpressionMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    if (!expression_) return nullptr;
    auto context = ns::make<ns::MutableDictionary>();
    context->setObjectForKey(const_cast<ZNRMergePageSet*>(&pageSet), ZNRExpressionContextMergePageSetKey);
    try {
        auto value = expression_->expressionValueWithObject(pageSet.record(), context.get());
        return ns::isa<ns::Null>(value.get()) ? nullptr : value;
    } catch (const ns::Exception&) {
        return nullptr;
    }
}

bool ZNRExpressionMergeToken::isEqual(const ns::Object* other) const {
    if (!ZNRMergeToken::isEqual(other)) return false;
    auto* token = static_cast<const ZNRExpressionMergeToken*>(other);
    if (!expression_ || !token->expression_) return expression_ == token->expression_;
    return expression_->rootExpressionDescription() == token->expression_->rootExpressionDescription();
}

ns::Ref<ns::Object> ZNRExpressionMergeToken::copy() const {
    return ns::Ref<ZNRExpressionMergeToken>::adopt(new ZNRExpressionMergeToken(*this));
}

void ZNRExpressionMergeToken::encodeWithCoder(ns::Coder* coder) const {
    ZNRMergeToken::encodeWithCoder(coder);
    if (expression_) coder->encodeObject(expression_.get(), "ZNRExpression");
}

ns::Ref<ns::Object> ZNRExpressionMergeToken::initWithCoder(ns::Coder* coder) {
    ZNRMergeToken::initWithCoder(coder);
    auto object = coder->decodeObjectForKey("ZNRExpression");
    expression_ = ns::dynamicCast<KLTExpression>(object);
    if (!expression_)
        ns::raise(ns::NSInvalidUnarchiveOperationException, "expression merge token: no expression in the archive");
    return this;
}
