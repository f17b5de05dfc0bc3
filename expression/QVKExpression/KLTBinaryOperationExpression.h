/*
 * Ties two child expressions and an operation object into one node whose value is worked out anew
 * on each request. The factory builds a node from given parts. An enclosing operation asks for
 * operandWithObject, while expressionValueWithObject answers an object; both leave the calculation
 * to the operation.
 */
#pragma once
// The node that applies a binary operation (arithmetic) to two children. Its
// evaluation turns any platform exception raised beneath it into nil.
#include "QVKExpression/KLTBinaryOperation.h"
#include "QVKExpression/KLTOperationExpression.h"
#include "QVKExpression/KLTTwoTermExpression.h"

class NS_EXPORT KLTBinaryOperationExpression
    : public KLTTwoTermExpression<KLTOperationExpression<KLTBinaryOperation>> {
    NS_OBJECT(KLTBinaryOperationExpression, KLTTwoTermExpression<KLTOperationExpression<KLTBinaryOperation>>)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "Decimal"; }
    };
    static void describeClass(ns::ClassBuilder<KLTBinaryOperationExpression>& b);

    static ns::Ref<KLTBinaryOperationExpression>
    binaryOperationWithLeftExpression(KLTExpression* left, KLTBinaryOperation* operation,
                                      KLTExpression* right);

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

    std::string rootExpressionDescription() const override { return operationDescription(); }
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    // Lets nested arithmetic pass plain decimals upward without boxing every intermediate result.
    // It must agree in value with expressionValueWithObject.
    KLTExpressionOperand operandWithObject(ns::Object* object, const ns::Dictionary* context) const override;
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;

protected:
    // Zero Add zero.
    KLTBinaryOperationExpression();
    KLTBinaryOperationExpression(KLTExpression* left, KLTBinaryOperation* operation, KLTExpression* right);
};
