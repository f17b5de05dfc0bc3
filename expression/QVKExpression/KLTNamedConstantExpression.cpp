/*
 * Implements the leaf that takes its value from a shared constant operation. The node keeps only a
 * reference to that operation, so copying, archiving and evaluating all work through it. The
 * reference can be empty, in which case the node evaluates to nil and needs no parentheses.
 */
#include "QVKExpression/KLTNamedConstantExpression.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTNamedConstantExpression)

void KLTNamedConstantExpression::describeClass(ns::ClassBuilder<KLTNamedConstantExpression>& b) {
    b.version(1);
    NS_METHODS(b, operatorDescription)
        .classMethod("namedConstantWithOperation:", &KLTNamedConstantExpression::namedConstantWithOperation);
}

using namespace ns;

KLTNamedConstantExpression::KLTNamedConstantExpression()
    : super(KLTSharedOperation<KLTNamedConstantZero>()) {}

Ref<Object> KLTNamedConstantExpression::copy() const {
    auto copy = dynamicCast<KLTNamedConstantExpression>(const_cast<Class*>(isa())->createInstance());
    // Replaces the zero set by createInstance(). The operation itself is shared, not duplicated,
    // so identity comparison holds between both nodes.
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
    // An operation of another family fails the cast and leaves the node without one.
    operation_ = dynamicCast<KLTNamedConstantOperation>(decodeOperation(coder));
    return this;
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

