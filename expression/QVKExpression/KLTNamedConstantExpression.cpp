#include "QVKExpression/KLTNamedConstantExpression.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(KLTNamedConstantExpression)

void KLTNamedConstantExpression::describeClass(ns::ClassBuilder<KLTNamedConstantExpression>& b) {
    b.version(1);
}

using namespace ns;

KLTNamedConstantExpression::KLTNamedConstantExpression()
    : operation_(KLTSharedOperation<KLTNamedConstantZero>()) {}

Ref<Object> KLTNamedConstantExpression::copy() const {
    auto copy = dynamicCast<KLTNamedConstantExpression>(const_cast<Class*>(isa())->createInstance());
    copy->operation_ = operation_;
    return copy;
}

void KLTNamedConstantExpression::encodeWithCoder(Coder* coder) const {
    super::encodeWithCoder(coder);
    encodeClassMark(coder, "KLTNamedConstantExpression");
    encodeOperation(coder, operation_.get());
}

Ref<Object> KLTNamedConstantExpression::initWithCoder(Coder* coder) {
    super::initWithCoder(coder);
    operation_ = dynamicCast<KLTNamedConstantOperation>(decodeOperation(coder));
    return this;
}

std::string KLTNamedConstantExpression::displayName() const {
    return format("%@ %@", metaclassCast<KLTExpression>(isa())->displayName(), operatorDescription());
}

std::optional<std::string> KLTNamedConstantExpression::toolTip() const {
    return operation_ ? operation_->toolTip() : std::nullopt;
}

std::string KLTNamedConstantExpression::operatorDescription() const {
    return operation_ ? operation_->operatorDescription() : "(null)";
}

std::string KLTNamedConstantExpression::rootExpressionDescription() const {
    return operation_ ? operation_->descriptionWithExpression(this) : "(null)";
}

bool KLTNamedConstantExpression::expressionDescriptionNeedsParenthesis() const {
    return operation_ && operation_->expressionDescriptionNeedsParenthesis();
}

void KLTNamedConstantExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    describeOperator(dictionary, operation_.get());
}

Ref<Object> KLTNamedConstantExpression::expressionValueWithObject(Object* object,
                                                                  const Dictionary* context) const {
    return operation_ ? operation_->expressionValue(this, object, context) : nullptr;
}

unsigned KLTNamedConstantExpression::numberOfSupportedOperations() const {
    return static_cast<unsigned>(supportedOperations()->count());
}

Ref<Array> KLTNamedConstantExpression::supportedOperations() const {
    return metaclassCast<KLTExpressionOperation>(KLTNamedConstantOperation::classObject())
        ->expressionOperations();
}

void KLTNamedConstantExpression::setSelectedOperation(KLTExpressionOperation* operation) {
    if (auto* named = ns::dynamicCast<KLTNamedConstantOperation>(operation)) operation_ = named;
}
