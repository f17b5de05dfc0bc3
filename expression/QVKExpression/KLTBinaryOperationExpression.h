#pragma once
// The node that applies a binary operation (arithmetic) to two children. Its
// evaluation turns any platform exception raised beneath it into nil.
#include "QVKExpression/KLTBinaryOperation.h"
#include "QVKExpression/KLTExpression.h"
#include "QVKExpression/KLTExpressionTermPair.h"

class NS_EXPORT KLTBinaryOperationExpression : public KLTExpression {
    NS_OBJECT(KLTBinaryOperationExpression, KLTExpression)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "Decimal"; }
    };
    static void describeClass(ns::ClassBuilder<KLTBinaryOperationExpression>& b);

    static ns::Ref<KLTBinaryOperationExpression>
    binaryOperationWithLeftExpression(KLTExpression* left, KLTBinaryOperation* operation,
                                      KLTExpression* right);

    ns::Ref<ns::Object> copy() const override;
    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;

    KLTExpression* leftExpression() const { return terms_.left.get(); }
    void setLeftExpression(KLTExpression* expression) {
        rejectCycleThrough(expression, "setLeftExpression:");
        terms_.left = expression;
    }
    KLTExpression* rightExpression() const { return terms_.right.get(); }
    void setRightExpression(KLTExpression* expression) {
        rejectCycleThrough(expression, "setRightExpression:");
        terms_.right = expression;
    }

    std::string displayName() const override;
    std::optional<std::string> toolTip() const override;
    std::string operatorDescription() const;
    std::string rootExpressionDescription() const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    KLTExpressionOperand operandWithObject(ns::Object* object, const ns::Dictionary* context) const override;
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;

    unsigned numberOfSupportedOperations() const override;
    ns::Ref<ns::Array> supportedOperations() const override;
    void setSelectedOperation(KLTExpressionOperation* operation) override;
    KLTExpressionOperation* selectedOperation() const override { return operation_.get(); }

    unsigned numberOfTerms() const override { return 2; }
    KLTExpression* termAtIndex(unsigned index) const override { return terms_.termAtIndex(index); }
    unsigned indexOfTerm(const KLTExpression* term) const override { return terms_.indexOfTerm(term); }
    void replaceTerm(unsigned index, KLTExpression* term) override {
        rejectCycleThrough(term, "replaceTermAtIndex:withTerm:");
        terms_.replaceTerm(index, term);
    }

protected:
    // Zero Add zero.
    KLTBinaryOperationExpression();
    KLTBinaryOperationExpression(KLTExpression* left, KLTBinaryOperation* operation, KLTExpression* right);

private:
    KLTExpressionTermPair terms_;
    ns::Ref<KLTBinaryOperation> operation_;
};
