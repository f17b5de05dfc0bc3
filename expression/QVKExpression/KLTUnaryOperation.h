#pragma once
// The unary family: one child's value as a decimal number, transformed.
#include "QVKExpression/KLTExpressionOperand.h"
#include "QVKExpression/KLTExpressionOperation.h"
#include "foundation/decimal/DecimalNumber.h"

class KLTUnaryOperationExpression;

class NS_EXPORT KLTUnaryOperation : public KLTExpressionOperation {
    NS_OBJECT(KLTUnaryOperation, KLTExpressionOperation)
    using Meta = KLTOperationFamilyMeta<KLTUnaryOperation>;
    static void describeClass(ns::ClassBuilder<KLTUnaryOperation>& b);

    std::string displayName() const override { return operatorDescription(); }
    // The child as a decimal number, then the operation under the context's
    // behaviour; nil for a nil value. Exceptions pass to the caller.
    ns::Ref<ns::Object> expressionValue(const KLTExpression* node, ns::Object* object,
                                        const ns::Dictionary* context) const override;
    // The value as an operand: a plain decimal where the operation has a
    // decimal function and it succeeds; otherwise as expressionValue answers.
    KLTExpressionOperand operand(const KLTUnaryOperationExpression* node, ns::Object* object,
                                 const ns::Dictionary* context) const;
    using DecimalFunction = ns::CalculationError (*)(ns::Decimal&, const ns::Decimal&, ns::RoundingMode, int);
    // The decimal arithmetic that evaluate does, for the operations that have
    // one (nil for subclasses); a calculation error still goes through evaluate.
    virtual DecimalFunction decimalFunction() const { return nullptr; }
    virtual ns::Ref<ns::Object> evaluate(const ns::DecimalNumber* value,
                                         const ns::DecimalNumberBehaviors* behavior,
                                         const ns::Dictionary* context) const;
    // evaluateUsingDoubleValue:; only the logarithms answer it.
    virtual double evaluateDouble(double value) const;
    // The double result made a decimal and rounded to the behaviour's scale with its mode.
    ns::Ref<ns::DecimalNumber> evaluateThroughDouble(double value, const ns::DecimalNumberBehaviors* behavior,
                                                     const ns::Dictionary* context) const;

protected:
    // The child's text in a form: "%@%@", "%@ %@", "%@(%@)" with the operator
    // first, or the operand first when `operandFirst`; "n" without a unary node.
    std::string describe(const KLTExpression* node, const char* form, bool operandFirst) const;

private:
    // decimalFunction, asked once: every evaluation needs it.
    DecimalFunction arithmetic() const { return arithmetic_.get([this] { return decimalFunction(); }); }
    KLTAnswerAskedOnce<DecimalFunction> arithmetic_;
};

// What every unary operation defines: its place in the list, its texts and
// its arithmetic on a decimal value.
#define KLT_UNARY_OPERATION_MEMBERS                                                                     \
    unsigned displayOrder() const override;                                                             \
    std::string operatorDescription() const override;                                                  \
    std::optional<std::string> toolTip() const override;                                                \
    std::string descriptionWithExpression(const KLTExpression* node) const override;                    \
    ns::Ref<ns::Object> evaluate(const ns::DecimalNumber* value, const ns::DecimalNumberBehaviors* behavior, \
                                 const ns::Dictionary* context) const override;

class NS_EXPORT KLTUnaryNegateOperation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnaryNegateOperation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
    DecimalFunction decimalFunction() const override;
};

// Parenthesised as an operand of another tree: 1 / x + y would misread.
class NS_EXPORT KLTUnaryReciprocalOperation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnaryReciprocalOperation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
    bool expressionDescriptionNeedsParenthesis() const override { return true; }
};

class NS_EXPORT KLTUnarySquaredOperation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnarySquaredOperation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
    DecimalFunction decimalFunction() const override;
};

class NS_EXPORT KLTUnaryCubedOperation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnaryCubedOperation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
};

class NS_EXPORT KLTUnarySquareRootOperation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnarySquareRootOperation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
};

class NS_EXPORT KLTUnaryLog10Operation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnaryLog10Operation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
    double evaluateDouble(double value) const override;
};

class NS_EXPORT KLTUnaryLogOperation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnaryLogOperation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
    double evaluateDouble(double value) const override;
};

class NS_EXPORT KLTUnaryPercentOperation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnaryPercentOperation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
};

class NS_EXPORT KLTUnaryFloorOperation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnaryFloorOperation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
};

class NS_EXPORT KLTUnaryCeilingOperation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnaryCeilingOperation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
};

// The child's value as it comes, as text: its description.
class NS_EXPORT KLTUnaryStringValueOperation : public KLTUnaryOperation {
    NS_OBJECT(KLTUnaryStringValueOperation, KLTUnaryOperation)
    KLT_UNARY_OPERATION_MEMBERS
    ns::Ref<ns::Object> expressionValue(const KLTExpression* node, ns::Object* object,
                                        const ns::Dictionary* context) const override;
};
