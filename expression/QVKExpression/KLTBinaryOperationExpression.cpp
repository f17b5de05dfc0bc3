#include "QVKExpression/KLTBinaryOperationExpression.h"

#include "QVKExpression/KLTConstantValueExpression.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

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

KLTBinaryOperationExpression::KLTBinaryOperationExpression()
    : terms_{make<KLTConstantValueExpression>(), make<KLTConstantValueExpression>()},
      operation_(KLTSharedOperation<KLTBinaryAddOperation>()) {}

KLTBinaryOperationExpression::KLTBinaryOperationExpression(KLTExpression* left, KLTBinaryOperation* operation,
                                                           KLTExpression* right)
    : terms_{Ref<KLTExpression>(left), Ref<KLTExpression>(right)}, operation_(operation) {}

Ref<KLTBinaryOperationExpression> KLTBinaryOperationExpression::binaryOperationWithLeftExpression(
    KLTExpression* left, KLTBinaryOperation* operation, KLTExpression* right) {
    return make<KLTBinaryOperationExpression>(left, operation, right);
}

Ref<Object> KLTBinaryOperationExpression::copy() const {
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
            operation_ = dynamicCast<KLTBinaryOperation>(decodeOperation(coder));
        },
        [](KLTExpression* node) { static_cast<KLTBinaryOperationExpression*>(node)->terms_ = {}; });
    return this;
}

std::string KLTBinaryOperationExpression::displayName() const {
    return format("%@ %@", metaclassCast<KLTExpression>(isa())->displayName(), operatorDescription());
}

std::optional<std::string> KLTBinaryOperationExpression::toolTip() const {
    return operation_ ? operation_->toolTip() : std::nullopt;
}

std::string KLTBinaryOperationExpression::operatorDescription() const {
    return operation_ ? operation_->operatorDescription() : "(null)";
}

std::string KLTBinaryOperationExpression::rootExpressionDescription() const {
    return operation_ ? operation_->descriptionWithExpression(this) : "(null)";
}

void KLTBinaryOperationExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    terms_.describe(dictionary);
    describeOperator(dictionary, operation_.get());
}

Ref<Object> KLTBinaryOperationExpression::expressionValueWithObject(Object* object,
                                                                    const Dictionary* context) const {
    try {
        return operation_ ? operation_->expressionValue(this, object, context) : nullptr;
    } catch (const Exception&) {
        return nullptr;
    }
}

KLTExpressionOperand KLTBinaryOperationExpression::operandWithObject(Object* object, const Dictionary* context) const {
    try {
        return operation_ ? operation_->operand(this, object, context) : KLTExpressionOperand();
    } catch (const Exception&) {
        return {};
    }
}

unsigned KLTBinaryOperationExpression::numberOfSupportedOperations() const {
    return static_cast<unsigned>(supportedOperations()->count());
}

Ref<Array> KLTBinaryOperationExpression::supportedOperations() const {
    return metaclassCast<KLTExpressionOperation>(KLTBinaryOperation::classObject())->expressionOperations();
}

void KLTBinaryOperationExpression::setSelectedOperation(KLTExpressionOperation* operation) {
    operation_ = operationOfFamily<KLTBinaryOperation>(operation);
}
