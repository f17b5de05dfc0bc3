#pragma once
// The node that applies a date operation to a date and a second date or a
// number of days. Its evaluation turns any platform exception raised beneath
// it into nil. Class version 2 archives the operation as an object; archives
// of version 1 (and keyed ones with "KLT.operationCode") hold a code instead,
// which reading still understands.
#include "QVKExpression/KLTDateOperation.h"
#include "QVKExpression/KLTExpression.h"
#include "QVKExpression/KLTExpressionTermPair.h"

class NS_EXPORT KLTDateOperationExpression : public KLTExpression {
    NS_OBJECT(KLTDateOperationExpression, KLTExpression)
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
    std::string expressionDescription() const override;
    ns::Class* expressionValueClass() const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;
    KLTExpressionOperand operandWithObject(ns::Object* object, const ns::Dictionary* context) const override;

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
    // Days between two constants holding the same current date.
    KLTDateOperationExpression();
    KLTDateOperationExpression(KLTExpression* left, KLTDateOperation* operation, KLTExpression* right);

private:
    // The operation of an older archive's code; raises for codes other than 1.
    static KLTDateOperation* operationForCode(long long code);

    KLTExpressionTermPair terms_;
    ns::Ref<KLTDateOperation> operation_;
};
