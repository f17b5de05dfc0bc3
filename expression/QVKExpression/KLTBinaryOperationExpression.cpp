/*
 * Creates, copies, archives and evaluates a node made of two child terms and one arithmetic
 * operation. The node does no arithmetic: it passes itself to its operation, which reads the
 * children back from it and evaluates them with the same object and context. Encoding and decoding
 * both handle the superclass first, then the terms, then the operation.
 */
#include "QVKExpression/KLTBinaryOperationExpression.h"

#include "QVKExpression/KLTConstantValueExpression.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTBinaryOperationExpression)

void KLTBinaryOperationExpression::describeClass(ns::ClassBuilder<KLTBinaryOperationExpression>& b) {
    using T = KLTBinaryOperationExpression;
    b.version(1);
    NS_METHODS(b, operatorDescription)
        NS_PROPERTIES((leftExpression, setLeftExpression), (rightExpression, setRightExpression))
        .classMethod("binaryOperationWithLeftExpression:operation:rightExpression:",
                     &T::binaryOperationWithLeftExpression);
}

using namespace ns;

// The two constants are temporaries that live until the base constructor returns, so the base must
// take its own hold on them.
KLTBinaryOperationExpression::KLTBinaryOperationExpression()
    : super(make<KLTConstantValueExpression>().get(), make<KLTConstantValueExpression>().get(),
            KLTSharedOperation<KLTBinaryAddOperation>()) {}

KLTBinaryOperationExpression::KLTBinaryOperationExpression(KLTExpression* left, KLTBinaryOperation* operation,
                                                           KLTExpression* right)
    : super(left, right, operation) {}

Ref<KLTBinaryOperationExpression> KLTBinaryOperationExpression::binaryOperationWithLeftExpression(
    KLTExpression* left, KLTBinaryOperation* operation, KLTExpression* right) {
    return make<KLTBinaryOperationExpression>(left, operation, right);
}

Ref<Object> KLTBinaryOperationExpression::copy() const {
    // Creating the instance from isa() keeps a subclass's type in the copy. The default terms it
    // may start with are then replaced by deep copies, while the operation object is shared
    // between both nodes.
    auto copy = dynamicCast<KLTBinaryOperationExpression>(const_cast<Class*>(isa())->createInstance());
    copy->terms_ = terms_.deepCopy();
    copy->operation_ = operation_;
    return copy;
}

void KLTBinaryOperationExpression::encodeWithCoder(Coder* coder) const {
    super::encodeWithCoder(coder);
    encodeClassMark(coder, "KLTBinaryOperationExpression");
    terms_.encode(coder);
    encodeOperation(coder, operation_.get());
}

Ref<Object> KLTBinaryOperationExpression::initWithCoder(Coder* coder) {
    super::initWithCoder(coder);
    decodeTerms(
        [&] {
            terms_.decode(coder);
            // An operation from another family fails the cast and leaves the node without one;
            // such a node evaluates to nil.
            operation_ = dynamicCast<KLTBinaryOperation>(decodeOperation(coder));
        },
        [](KLTExpression* node) { static_cast<KLTBinaryOperationExpression*>(node)->terms_ = {}; });
    return this;
}

void KLTBinaryOperationExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    terms_.describe(dictionary);
    describeOperator(dictionary, operation_.get());
}

Ref<Object> KLTBinaryOperationExpression::expressionValueWithObject(Object* object,
                                                                    const Dictionary* context) const {
    // The children are evaluated inside this guard too, because the operation calls them from
    // within expressionValue.
    return nilOnException([&]() -> Ref<Object> {
        return operation_ ? operation_->expressionValue(this, object, context) : nullptr;
    });
}

KLTExpressionOperand KLTBinaryOperationExpression::operandWithObject(Object* object, const Dictionary* context) const {
    // The same guard for the unboxed route; a node without an operation answers the nil operand.
    return nilOnException(
        [&] { return operation_ ? operation_->operand(this, object, context) : KLTExpressionOperand(); });
}

