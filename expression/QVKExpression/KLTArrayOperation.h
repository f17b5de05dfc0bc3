#pragma once
// The array family: aggregates over the values of any number of children.
// Nil values are left out, not counted; values are taken as they come.
#include "QVKExpression/KLTExpressionOperand.h"
#include "QVKExpression/KLTExpressionOperation.h"

class KLTArrayOperationExpression;

class NS_EXPORT KLTArrayOperation : public KLTExpressionOperation {
    NS_OBJECT(KLTArrayOperation, KLTExpressionOperation)
    using Meta = KLTOperationFamilyMeta<KLTArrayOperation>;
    static void describeClass(ns::ClassBuilder<KLTArrayOperation>& b);

    std::string displayName() const override { return operatorDescription(); }
    // "%@(%@)": the operator and the children's texts joined by ", " ("n, ..." without a node).
    std::string descriptionWithExpression(const KLTExpression* node) const override;
    ns::Ref<ns::Object> expressionValue(const KLTExpression* node, ns::Object* object,
                                        const ns::Dictionary* context) const override;
    // The value as an operand; the sum answers a plain decimal.
    virtual KLTExpressionOperand operand(const KLTArrayOperationExpression* node, ns::Object* object,
                                         const ns::Dictionary* context) const;
    virtual ns::Ref<ns::Object> evaluate(ns::Array* values, const ns::DecimalNumberBehaviors* behavior,
                                         const ns::Dictionary* context) const;

    virtual ns::Class* expressionValueClass() const;
    virtual ns::Class* expressionValueClassForSubexpressions(const ns::Array* subexpressions) const;
    // The value class of the first child that has a specific one (neither nil
    // nor NSObject); the operation's own without one.
    ns::Class* expressionValueClassFromSubexpressions(const ns::Array* subexpressions) const;
};

// What every array operation defines: its place in the list, its texts and
// its aggregate of the values.
#define KLT_ARRAY_OPERATION_MEMBERS                                                                     \
    unsigned displayOrder() const override;                                                             \
    std::string operatorDescription() const override;                                                  \
    std::optional<std::string> toolTip() const override;                                                \
    ns::Ref<ns::Object> evaluate(ns::Array* values, const ns::DecimalNumberBehaviors* behavior,          \
                                 const ns::Dictionary* context) const override;

// The smallest and largest report the value class of their children.
class NS_EXPORT KLTArrayMinOperation : public KLTArrayOperation {
    NS_OBJECT(KLTArrayMinOperation, KLTArrayOperation)
    KLT_ARRAY_OPERATION_MEMBERS
    ns::Class* expressionValueClass() const override;
    ns::Class* expressionValueClassForSubexpressions(const ns::Array* subexpressions) const override;
};

class NS_EXPORT KLTArrayMaxOperation : public KLTArrayOperation {
    NS_OBJECT(KLTArrayMaxOperation, KLTArrayOperation)
    KLT_ARRAY_OPERATION_MEMBERS
    ns::Class* expressionValueClass() const override;
    ns::Class* expressionValueClassForSubexpressions(const ns::Array* subexpressions) const override;
};

class NS_EXPORT KLTArraySumOperation : public KLTArrayOperation {
    NS_OBJECT(KLTArraySumOperation, KLTArrayOperation)
    KLT_ARRAY_OPERATION_MEMBERS
    // Summed as the children's values come, without an array of them.
    ns::Ref<ns::Object> expressionValue(const KLTExpression* node, ns::Object* object,
                                        const ns::Dictionary* context) const override;
    KLTExpressionOperand operand(const KLTArrayOperationExpression* node, ns::Object* object,
                                 const ns::Dictionary* context) const override;
};

class NS_EXPORT KLTArrayAverageOperation : public KLTArrayOperation {
    NS_OBJECT(KLTArrayAverageOperation, KLTArrayOperation)
    KLT_ARRAY_OPERATION_MEMBERS
};

// The values themselves, as an array.
class NS_EXPORT KLTArrayArrayOperation : public KLTArrayOperation {
    NS_OBJECT(KLTArrayArrayOperation, KLTArrayOperation)
    KLT_ARRAY_OPERATION_MEMBERS
    ns::Class* expressionValueClass() const override;
};
