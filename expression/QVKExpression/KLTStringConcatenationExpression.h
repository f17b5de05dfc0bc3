#pragma once
// The node that joins the texts of two children with one blank between them.
// It has no operation and catches nothing.
#include "QVKExpression/KLTExpression.h"
#include "QVKExpression/KLTExpressionTermPair.h"

class NS_EXPORT KLTStringConcatenationExpression : public KLTExpression {
    NS_OBJECT(KLTStringConcatenationExpression, KLTExpression)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "String"; }
    };
    static void describeClass(ns::ClassBuilder<KLTStringConcatenationExpression>& b);

    static ns::Ref<KLTStringConcatenationExpression>
    concatenatedStringsWithLeftExpression(KLTExpression* left, KLTExpression* right) {
        return ns::make<KLTStringConcatenationExpression>(left, right);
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
    std::string expressionDescription() const override;
    ns::Class* expressionValueClass() const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    // The left text, then a blank unless one side already has it there, then
    // the right text. A nil left value gives nil; a nil right value reads as
    // "(null)", as formatting a nil object does; values that are no texts
    // join as their descriptions.
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;

    unsigned numberOfTerms() const override { return 2; }
    KLTExpression* termAtIndex(unsigned index) const override { return terms_.termAtIndex(index); }
    unsigned indexOfTerm(const KLTExpression* term) const override { return terms_.indexOfTerm(term); }
    void replaceTerm(unsigned index, KLTExpression* term) override {
        rejectCycleThrough(term, "replaceTermAtIndex:withTerm:");
        terms_.replaceTerm(index, term);
    }

protected:
    // Two empty texts.
    KLTStringConcatenationExpression();
    KLTStringConcatenationExpression(KLTExpression* left, KLTExpression* right)
        : terms_{ns::Ref<KLTExpression>(left), ns::Ref<KLTExpression>(right)} {}

private:
    KLTExpressionTermPair terms_;
};
