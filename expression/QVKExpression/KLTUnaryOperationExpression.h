/*
 * Declares an expression node that keeps its child itself and leaves the operation to the base
 * class template. The child can be reached as the property or as term 0, and both ways of changing
 * it run the same cycle check. Text for the root of a tree is the plain operation description.
 */
#pragma once
// The node that applies a unary operation to one child. Unlike the binary,
// array and date nodes it catches nothing: an exception raised while
// computing it reaches whoever asked for the value.
#include "QVKExpression/KLTOperationExpression.h"
#include "QVKExpression/KLTUnaryOperation.h"

class NS_EXPORT KLTUnaryOperationExpression : public KLTOperationExpression<KLTUnaryOperation> {
    NS_OBJECT(KLTUnaryOperationExpression, KLTOperationExpression<KLTUnaryOperation>)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "Unary"; }
    };
    static void describeClass(ns::ClassBuilder<KLTUnaryOperationExpression>& b);

    static ns::Ref<KLTUnaryOperationExpression>
    unaryOperationWithSubexpression(KLTExpression* subexpression, KLTUnaryOperation* operation) {
        return ns::make<KLTUnaryOperationExpression>(subexpression, operation);
    }

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

    KLTExpression* subexpression() const { return subexpression_.get(); }
    void setSubexpression(KLTExpression* expression) {
        // A node placed somewhere below itself would send walks down the tree round for ever, so
        // the check comes before the store.
        rejectCycleThrough(expression, "setSubexpression:");
        subexpression_ = expression;
    }

    std::string rootExpressionDescription() const override { return operationDescription(); }
    bool expressionDescriptionNeedsParenthesis() const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    KLTExpressionOperand operandWithObject(ns::Object* object, const ns::Dictionary* context) const override;
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;

    unsigned numberOfTerms() const override { return 1; }
    KLTExpression* termAtIndex(unsigned index) const override;
    unsigned indexOfTerm(const KLTExpression* term) const override;
    void replaceTerm(unsigned index, KLTExpression* term) override;

protected:
    // Negate of the decimal one.
    KLTUnaryOperationExpression();
    // No cycle check is needed here: a node still being built cannot yet be part of the tree under
    // its child.
    KLTUnaryOperationExpression(KLTExpression* subexpression, KLTUnaryOperation* operation)
        : super(operation), subexpression_(subexpression) {}

private:
    ns::Ref<KLTExpression> subexpression_;
};
