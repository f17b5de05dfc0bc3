#pragma once
// The node that joins the texts of two children with one blank between them.
// It has no operation and catches nothing.
#include "QVKExpression/KLTTwoTermExpression.h"

class NS_EXPORT KLTStringConcatenationExpression : public KLTTwoTermExpression<KLTExpression> {
    NS_OBJECT(KLTStringConcatenationExpression, KLTTwoTermExpression<KLTExpression>)
    struct Meta : KLTExpression::Meta {
        std::string displayName() const override { return "String"; }
    };
    static void describeClass(ns::ClassBuilder<KLTStringConcatenationExpression>& b);

    static ns::Ref<KLTStringConcatenationExpression>
    concatenatedStringsWithLeftExpression(KLTExpression* left, KLTExpression* right) {
        return ns::make<KLTStringConcatenationExpression>(left, right);
    }

    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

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

protected:
    // Two empty texts.
    KLTStringConcatenationExpression();
    KLTStringConcatenationExpression(KLTExpression* left, KLTExpression* right) : super(left, right) {}
};
