#pragma once
// A merge token whose value is an expression evaluated over the record being
// printed (decimal arithmetic under the expression's behaviour). The token
// holds its own copy of the expression, so a builder that goes on editing the
// tree it was made from leaves tokens already placed as they were. Merge-token
// leaves inside the expression (ZNRMergeTokenExpression) take their values
// from the same page set. A token whose expression comes back to the token
// itself, through its leaves, is refused when read; copies keep the sharing
// of nodes and tokens the original has.
#include "QVKExpression/KLTExpression.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class ZNRMergeTokenValues;

// The key under which the evaluation context carries the page set being printed.
extern NS_EXPORT const char* const ZNRExpressionContextMergePageSetKey;

class NS_EXPORT ZNRExpressionMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRExpressionMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRExpressionMergeToken>& b);

    // "expressionMergeTokenWithName:expression:defaultLength:formatter:";
    // nil without an expression. The value class is the expression's.
    static ns::Ref<ZNRExpressionMergeToken> expressionMergeToken(std::string name, KLTExpression* expression,
                                                                 unsigned defaultLength, ns::Formatter* formatter);

    KLTExpression* expression() const { return expression_.get(); }

    // The expression's value with the page set's record as the evaluated
    // object; nil when it cannot be worked out (a missing key, a division by
    // zero), so one record's gap does not stop the merge.
    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;
    // The same, with the values of the tokens the expression uses (and of
    // those theirs use) taken from and kept in `values`: each once per page set.
    ns::Ref<ns::Object> valueWithTokenValues(ZNRMergeTokenValues& values) const;

    // Equal tokens also have equal expressions (by their text).
    bool isEqual(const ns::Object* other) const override;
    ns::Ref<ns::Object> copy() const override;
    NS_CODING_OVERRIDES

protected:
    ZNRExpressionMergeToken() = default;
    ZNRExpressionMergeToken(const ZNRExpressionMergeToken& other);

private:
    ns::Ref<KLTExpression> expression_;
};
