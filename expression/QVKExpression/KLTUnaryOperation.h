#pragma once
// The unary family: one child's value as a decimal number, transformed.
#include "QVKExpression/KLTExpressionOperation.h"
#include "foundation/DecimalNumber.h"

class KLTUnaryOperation : public KLTExpressionOperation {
    NS_OBJECT(KLTUnaryOperation, KLTExpressionOperation)
    struct Meta : KLTExpressionOperation::Meta {
        KLTExpressionOperation* operation() override { return sharedInstance(this, KLTUnaryOperation::classObject()); }
    };

    std::string displayName() const override { return operatorDescription(); }
    // The child as a decimal number, then the operation under the context's
    // behaviour; nil for a nil value. Exceptions pass to the caller.
    ns::Ref<ns::Object> expressionValue(const KLTExpression* node, ns::Object* object,
                                        const ns::Dictionary* context) const override;
    virtual ns::Ref<ns::Object> evaluate(const ns::DecimalNumber* value, const ns::DecimalNumberBehaviors* behavior,
                                         const ns::Dictionary* context) const;
    // evaluateUsingDoubleValue:; only the logarithms answer it.
    virtual double evaluateDouble(double value) const;
    // The double result made a decimal and rounded to the behaviour's scale with its mode.
    ns::Ref<ns::DecimalNumber> evaluateThroughDouble(double value, const ns::DecimalNumberBehaviors* behavior,
                                              const ns::Dictionary* context) const;

protected:
    // The child's text in a form: "%@%@", "%@ %@", "%@(%@)" with the operator
    // first, or the operand first when `operandFirst`; "n" without a node.
    std::string describe(const KLTExpression* node, const char* form, bool operandFirst) const;
};

#define KLT_UNARY_OPERATION(Name_)                                                                             \
    class Name_ : public KLTUnaryOperation {                                                                   \
        NS_OBJECT(Name_, KLTUnaryOperation)                                                                    \
        unsigned displayOrder() const override;                                                                \
        std::string operatorDescription() const override;                                                      \
        std::optional<std::string> toolTip() const override;                                                   \
        std::string descriptionWithExpression(const KLTExpression* node) const override;                       \
        ns::Ref<ns::Object> evaluate(const ns::DecimalNumber* value, const ns::DecimalNumberBehaviors* behavior, \
                                     const ns::Dictionary* context) const override;

KLT_UNARY_OPERATION(KLTUnaryNegateOperation)
};
// Parenthesised as an operand of another tree: 1 / x + y would misread.
KLT_UNARY_OPERATION(KLTUnaryReciprocalOperation)
    bool expressionDescriptionNeedsParenthesis() const override { return true; }
};
KLT_UNARY_OPERATION(KLTUnarySquaredOperation)
};
KLT_UNARY_OPERATION(KLTUnaryCubedOperation)
};
KLT_UNARY_OPERATION(KLTUnarySquareRootOperation)
};
KLT_UNARY_OPERATION(KLTUnaryLog10Operation)
    double evaluateDouble(double value) const override;
};
KLT_UNARY_OPERATION(KLTUnaryLogOperation)
    double evaluateDouble(double value) const override;
};
KLT_UNARY_OPERATION(KLTUnaryPercentOperation)
};
KLT_UNARY_OPERATION(KLTUnaryFloorOperation)
};
KLT_UNARY_OPERATION(KLTUnaryCeilingOperation)
};
// The child's value as it comes, as text: its description.
KLT_UNARY_OPERATION(KLTUnaryStringValueOperation)
    ns::Ref<ns::Object> expressionValue(const KLTExpression* node, ns::Object* object,
                                        const ns::Dictionary* context) const override;
};

#undef KLT_UNARY_OPERATION
