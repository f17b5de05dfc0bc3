#pragma once
// What the binary, date and string-concatenation nodes share: a left and a
// right child, with the term interface over them. `Base` is KLTExpression or
// the operation base of the node's family; a C++ base only: to the runtime
// each such node's superclass stays KLTExpression.
#include "QVKExpression/KLTExpressionTermPair.h"

#include <utility>

template <class Base> class NS_EXPORT KLTTwoTermExpression : public Base {
public:
    KLTExpression* leftExpression() const { return terms_.left.get(); }
    void setLeftExpression(KLTExpression* expression) {
        this->rejectCycleThrough(expression, "setLeftExpression:");
        terms_.left = expression;
    }
    KLTExpression* rightExpression() const { return terms_.right.get(); }
    void setRightExpression(KLTExpression* expression) {
        this->rejectCycleThrough(expression, "setRightExpression:");
        terms_.right = expression;
    }

    unsigned numberOfTerms() const override { return 2; }
    KLTExpression* termAtIndex(unsigned index) const override { return terms_.termAtIndex(index); }
    unsigned indexOfTerm(const KLTExpression* term) const override { return terms_.indexOfTerm(term); }
    void replaceTerm(unsigned index, KLTExpression* term) override {
        this->rejectCycleThrough(term, "replaceTermAtIndex:withTerm:");
        terms_.replaceTerm(index, term);
    }

protected:
    KLTTwoTermExpression() = default;
    // `base`: what Base is made with (the operation).
    template <class... BaseArguments>
    KLTTwoTermExpression(KLTExpression* left, KLTExpression* right, BaseArguments&&... base)
        : Base(std::forward<BaseArguments>(base)...), terms_{ns::Ref<KLTExpression>(left), ns::Ref<KLTExpression>(right)} {}

    KLTExpressionTermPair terms_;
};
