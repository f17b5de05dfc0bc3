#pragma once
// The node that applies an array operation to a list of children, the only
// node whose number of terms the user changes. Its evaluation turns any
// platform exception raised beneath it into nil.
#include "QVKExpression/KLTArrayOperation.h"
#include "QVKExpression/KLTOperationExpression.h"

class NS_EXPORT KLTArrayOperationExpression : public KLTOperationExpression<KLTArrayOperation> {
    NS_OBJECT(KLTArrayOperationExpression, KLTOperationExpression<KLTArrayOperation>)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "Array"; }
    };
    static void describeClass(ns::ClassBuilder<KLTArrayOperationExpression>& b);

    static ns::Ref<KLTArrayOperationExpression>
    arrayOperationWithSubexpressions(const ns::Array* subexpressions, KLTArrayOperation* operation) {
        return ns::make<KLTArrayOperationExpression>(subexpressions, operation);
    }

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

    // The node's own array: changing it changes the node.
    ns::MutableArray* subexpressions() const { return subexpressions_.get(); }
    void setSubexpressions(const ns::Array* subexpressions);

    std::string rootExpressionDescription() const override { return operationDescription(); }
    bool expressionDescriptionNeedsParenthesis() const override { return false; }
    ns::Class* expressionValueClass() const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    KLTExpressionOperand operandWithObject(ns::Object* object, const ns::Dictionary* context) const override;
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;

    // Indexes outside the list raise the array's own NSRangeException.
    unsigned numberOfTerms() const override { return static_cast<unsigned>(subexpressions_->count()); }
    unsigned minimumNumberOfTerms() const override { return 1; }
    unsigned maximumNumberOfTerms() const override { return 2147483647; }
    KLTExpression* termAtIndex(unsigned index) const override;
    unsigned indexOfTerm(const KLTExpression* term) const override;
    void insertTerm(KLTExpression* term, unsigned index) override {
        rejectCycleThrough(term, "insertTerm:atIndex:");
        subexpressions_->insertObject(term, index);
    }
    void replaceTerm(unsigned index, KLTExpression* term) override {
        rejectCycleThrough(term, "replaceTermAtIndex:withTerm:");
        subexpressions_->replaceObjectAtIndex(index, term);
    }
    void removeTermAtIndex(unsigned index) override { subexpressions_->removeObjectAtIndex(index); }

protected:
    // Sum of three decimal zeros.
    KLTArrayOperationExpression();
    KLTArrayOperationExpression(const ns::Array* subexpressions, KLTArrayOperation* operation);

private:
    ns::Ref<ns::MutableArray> subexpressions_;
};
