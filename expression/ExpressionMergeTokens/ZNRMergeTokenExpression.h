#pragma once
// An expression leaf standing for a merge token: its value is the token's
// value for the record the expression is evaluated with, so a calculation can
// take any token (a report total, a user merge item, a field of "me").
// Inside a print merge it reads the page set the expression token was given;
// evaluated alone, it takes the evaluated object as the record.
#include "QVKExpression/KLTExpression.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class NS_EXPORT ZNRMergeTokenExpression : public KLTExpression {
    NS_OBJECT(ZNRMergeTokenExpression, KLTExpression)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "Merge Token"; }
    };
    static void describeClass(ns::ClassBuilder<ZNRMergeTokenExpression>& b);

    // "initWithMergeToken:": holds a copy of the token; answers this leaf.
    ns::Ref<ns::Object> initWithMergeToken(ZNRMergeToken* token);
    ZNRMergeToken* mergeToken() const { return token_.get(); }

    ns::Ref<ns::Object> expressionValueWithObject(ns::Object* object, const ns::Dictionary* context) const override;
    std::string expressionDescription() const override;
    bool expressionDescriptionNeedsParenthesis() const override { return false; }
    ns::Class* expressionValueClass() const override;
    void describeWithDictionary(ns::MutableDictionary* dictionary) const override;

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

protected:
    ZNRMergeTokenExpression() = default;

private:
    ns::Ref<ZNRMergeToken> token_;
};
