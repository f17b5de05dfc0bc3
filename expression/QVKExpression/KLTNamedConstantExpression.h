/*
 * Binds the generic operation node to the constant family, adding construction, copying, coding
 * and evaluation. Selection and the list of choices come from the base template, so choosing
 * another constant changes the node in place.
 */
#pragma once
// A node without children whose operation names a constant.
#include "QVKExpression/KLTOperationExpression.h"
#include "QVKExpression/KLTNamedConstantOperation.h"

class NS_EXPORT KLTNamedConstantExpression : public KLTOperationExpression<KLTNamedConstantOperation> {
    NS_OBJECT(KLTNamedConstantExpression, KLTOperationExpression<KLTNamedConstantOperation>)
    struct Meta : KLTExpression::Meta {
        // The base puts the operator after this, giving "Number zero" for a default node.
        std::string displayName() const override { return "Number"; }
    };
    static void describeClass(ns::ClassBuilder<KLTNamedConstantExpression>& b);

    static ns::Ref<KLTNamedConstantExpression>
    namedConstantWithOperation(KLTNamedConstantOperation* operation) {
        // The node refers to the operation passed in, which should be the shared instance, as
        // selection compares by identity.
        return ns::make<KLTNamedConstantExpression>(operation);
    }

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

    std::string rootExpressionDescription() const override { return operationDescription(); }
    // Matches the root description, because this family's text ignores the node; without an
    // operation both give "(null)".
    std::string expressionDescription() const override { return operatorDescription(); }
    bool expressionDescriptionNeedsParenthesis() const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;
    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object,
                                                  const ns::Dictionary* context) const override;

protected:
    // Zero.
    KLTNamedConstantExpression();
    explicit KLTNamedConstantExpression(KLTNamedConstantOperation* operation) : super(operation) {}
};
