#pragma once
// The node that applies a date operation to a date and a second date or a
// number of days. Its evaluation turns any platform exception raised beneath
// it into nil. Class version 2 archives the operation as an object; archives
// of version 1 (and keyed ones with "KLT.operationCode") hold a code instead,
// which reading still understands.
#include "QVKExpression/KLTDateOperation.h"
#include "QVKExpression/KLTOperationExpression.h"
#include "QVKExpression/KLTTwoTermExpression.h"

class NS_EXPORT KLTDateOperationExpression
    : public KLTTwoTermExpression<KLTOperationExpression<KLTDateOperation>> {
    NS_OBJECT(KLTDateOperationExpression, KLTTwoTermExpression<KLTOperationExpression<KLTDateOperation>>)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "Date"; }
    };
    static void describeClass(ns::ClassBuilder<KLTDateOperationExpression>& b);

    static ns::Ref<KLTDateOperationExpression>
    dateOperationWithLeftDateExpression(KLTExpression* left, KLTDateOperation* operation,
                                        KLTExpression* right) {
        return ns::make<KLTDateOperationExpression>(left, operation, right);
    }

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

    std::string expressionDescription() const override;
    ns::Class* expressionValueClass() const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;
    KLTExpressionOperand operandWithObject(ns::Object* object, const ns::Dictionary* context) const override;

protected:
    // Days between two constants holding the same current date.
    KLTDateOperationExpression();
    KLTDateOperationExpression(KLTExpression* left, KLTDateOperation* operation, KLTExpression* right);

private:
    // The operation of an older archive's code; raises for codes other than 1.
    static KLTDateOperation* operationForCode(long long code);
};
