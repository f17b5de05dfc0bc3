#pragma once
// The binary family: decimal arithmetic on the values of two children.
#include "QVKExpression/KLTExpressionOperation.h"
#include "QVKExpression/KLTExpressionOperand.h"
#include "foundation/decimal/DecimalNumber.h"

class KLTBinaryOperationExpression;

class NS_EXPORT KLTBinaryOperation : public KLTExpressionOperation {
    NS_OBJECT(KLTBinaryOperation, KLTExpressionOperation)
    using Meta = KLTOperationFamilyMeta<KLTBinaryOperation>;
    static void describeClass(ns::ClassBuilder<KLTBinaryOperation>& b);

    std::string displayName() const override { return operatorDescription(); }
    // "%@ %@ %@": left, operator, right ("n" and "m" without a node).
    std::string descriptionWithExpression(const KLTExpression* node) const override;
    // Both children as decimal numbers (the right one even when the left is
    // nil), then the arithmetic under the context's behaviour; nil when either is nil.
    ns::Ref<ns::Object> expressionValue(const KLTExpression* node, ns::Object* object,
                                        const ns::Dictionary* context) const override;
    virtual ns::Ref<ns::DecimalNumber> evaluate(const ns::DecimalNumber* left, const ns::DecimalNumber* right,
                                                const ns::DecimalNumberBehaviors* behavior,
                                                const ns::Dictionary* context) const;
    // The value as an operand: a plain decimal where the operation has a
    // decimal function and it succeeds; otherwise as expressionValue answers.
    KLTExpressionOperand operand(const KLTBinaryOperationExpression* node, ns::Object* object,
                                 const ns::Dictionary* context) const;
    using DecimalFunction = ns::CalculationError (*)(ns::Decimal&, const ns::Decimal&, const ns::Decimal&,
                                                     ns::RoundingMode, int);
    // The decimal arithmetic that evaluate does, for the four operations
    // themselves (nil for subclasses, which may evaluate otherwise). A
    // calculation error still goes through evaluate, so the behaviour decides.
    virtual DecimalFunction decimalFunction() const { return nullptr; }
    // evaluateUsingLeftDoubleValue:rightDoubleValue:; only Power answers it.
    virtual double evaluateDouble(double left, double right) const;
    // The double result made a decimal and rounded to the behaviour's scale with its mode.
    ns::Ref<ns::DecimalNumber> evaluateThroughDouble(double left, double right,
                                                     const ns::DecimalNumberBehaviors* behavior,
                                                     const ns::Dictionary* context) const;

private:
    // decimalFunction, asked once: every evaluation needs it.
    DecimalFunction arithmetic() const { return arithmetic_.get([this] { return decimalFunction(); }); }
    KLTAnswerAskedOnce<DecimalFunction> arithmetic_;
};

// What every binary operation defines besides its place and operator: its
// tool tip and its arithmetic on two decimal values.
#define KLT_BINARY_OPERATION_MEMBERS                                                                    \
    std::optional<std::string> toolTip() const override;                                                \
    ns::Ref<ns::DecimalNumber> evaluate(const ns::DecimalNumber* left, const ns::DecimalNumber* right,   \
                                        const ns::DecimalNumberBehaviors* behavior,                     \
                                        const ns::Dictionary* context) const override;

class NS_EXPORT KLTBinaryAddOperation : public KLTBinaryOperation {
    NS_OBJECT(KLTBinaryAddOperation, KLTBinaryOperation)
    unsigned displayOrder() const override { return 100; }
    std::string operatorDescription() const override { return "+"; }
    KLT_BINARY_OPERATION_MEMBERS
    DecimalFunction decimalFunction() const override;
};

class NS_EXPORT KLTBinarySubtractOperation : public KLTBinaryOperation {
    NS_OBJECT(KLTBinarySubtractOperation, KLTBinaryOperation)
    unsigned displayOrder() const override { return 200; }
    std::string operatorDescription() const override { return "-"; }
    KLT_BINARY_OPERATION_MEMBERS
    DecimalFunction decimalFunction() const override;
};

class NS_EXPORT KLTBinaryMultiplyOperation : public KLTBinaryOperation {
    NS_OBJECT(KLTBinaryMultiplyOperation, KLTBinaryOperation)
    unsigned displayOrder() const override { return 300; }
    std::string operatorDescription() const override;
    KLT_BINARY_OPERATION_MEMBERS
    DecimalFunction decimalFunction() const override;
};

class NS_EXPORT KLTBinaryDivideOperation : public KLTBinaryOperation {
    NS_OBJECT(KLTBinaryDivideOperation, KLTBinaryOperation)
    unsigned displayOrder() const override { return 400; }
    std::string operatorDescription() const override;
    KLT_BINARY_OPERATION_MEMBERS
    DecimalFunction decimalFunction() const override;
};

// A whole exponent from 0 to 4294967295 raises the decimal exactly; any other
// exponent goes through the C library's pow.
class NS_EXPORT KLTBinaryPowerOperation : public KLTBinaryOperation {
    NS_OBJECT(KLTBinaryPowerOperation, KLTBinaryOperation)
    unsigned displayOrder() const override { return 400; }
    std::string operatorDescription() const override { return "^"; }
    KLT_BINARY_OPERATION_MEMBERS
    double evaluateDouble(double left, double right) const override;
};

// Rounds the left value to the right value's whole number of places with the
// behaviour's rounding mode; the behaviour's scale is not used.
class NS_EXPORT KLTBinaryScaleOperation : public KLTBinaryOperation {
    NS_OBJECT(KLTBinaryScaleOperation, KLTBinaryOperation)
    unsigned displayOrder() const override { return 10000; }
    std::string operatorDescription() const override;
    std::optional<std::string> toolTip() const override;
    // "%@(%@, %@)": operator, left, right.
    std::string descriptionWithExpression(const KLTExpression* node) const override;
    bool expressionDescriptionNeedsParenthesis() const override { return false; }
    ns::Ref<ns::DecimalNumber> evaluate(const ns::DecimalNumber* left, const ns::DecimalNumber* right,
                                        const ns::DecimalNumberBehaviors* behavior,
                                        const ns::Dictionary* context) const override;
};
