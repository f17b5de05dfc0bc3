#pragma once
// The date family: days between two dates, and a date a number of days on.
// The values are taken as they come; the behaviour is not used.
#include "QVKExpression/KLTExpressionOperand.h"
#include "QVKExpression/KLTExpressionOperation.h"

class KLTDateOperationExpression;

class NS_EXPORT KLTDateOperation : public KLTExpressionOperation {
    NS_OBJECT(KLTDateOperation, KLTExpressionOperation)
    using Meta = KLTOperationFamilyMeta<KLTDateOperation>;
    static void describeClass(ns::ClassBuilder<KLTDateOperation>& b);

    std::string displayName() const override { return operatorDescription(); }
    // "%@(%@, %@)": operator, left, right ("n" and "m" without a node).
    std::string descriptionWithExpression(const KLTExpression* node) const override;
    ns::Ref<ns::Object> expressionValue(const KLTExpression* node, ns::Object* object,
                                        const ns::Dictionary* context) const override;
    // The value as an operand; days between answers a plain decimal.
    virtual KLTExpressionOperand operand(const KLTDateOperationExpression* node, ns::Object* object,
                                         const ns::Dictionary* context) const;
    virtual ns::Ref<ns::Object> evaluate(ns::Object* left, ns::Object* right,
                                         const ns::DecimalNumberBehaviors* behavior,
                                         const ns::Dictionary* context) const;
    virtual ns::Class* expressionValueClass() const;
};

// Whole days from the left date to the right one, rounded down: any part of a
// day before the left date counts as a whole day.
class NS_EXPORT KLTDateDaysBetweenOperation : public KLTDateOperation {
    NS_OBJECT(KLTDateDaysBetweenOperation, KLTDateOperation)
    unsigned displayOrder() const override { return 100; }
    std::string operatorDescription() const override;
    std::optional<std::string> toolTip() const override;
    ns::Class* expressionValueClass() const override;
    KLTExpressionOperand operand(const KLTDateOperationExpression* node, ns::Object* object,
                                 const ns::Dictionary* context) const override;
    ns::Ref<ns::Object> evaluate(ns::Object* left, ns::Object* right,
                                 const ns::DecimalNumberBehaviors* behavior,
                                 const ns::Dictionary* context) const override;
};

// The left date moved by the right value's whole number of days.
class NS_EXPORT KLTDateByAddingDaysOperation : public KLTDateOperation {
    NS_OBJECT(KLTDateByAddingDaysOperation, KLTDateOperation)
    unsigned displayOrder() const override { return 200; }
    std::string operatorDescription() const override;
    std::optional<std::string> toolTip() const override;
    ns::Class* expressionValueClass() const override;
    ns::Ref<ns::Object> evaluate(ns::Object* left, ns::Object* right,
                                 const ns::DecimalNumberBehaviors* behavior,
                                 const ns::Dictionary* context) const override;
};
