#pragma once
// The values of the merge tokens met while one expression token is worked out
// for one page set. An expression may use a token (another expression token
// among them) in many places, and that token's expression may use others the
// same way: each is worked out once, or a few levels of shared tokens would
// cost evaluations exponential in their depth. Carried in the evaluation
// context under ZNRExpressionContextMergeTokenValuesKey.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include <unordered_map>

class ZNRMergePageSet;

extern NS_EXPORT const char* const ZNRExpressionContextMergeTokenValuesKey;

class NS_EXPORT ZNRMergeTokenValues : public ns::Object {
    NS_OBJECT(ZNRMergeTokenValues, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRMergeTokenValues>&) {}

    explicit ZNRMergeTokenValues(const ZNRMergePageSet& pageSet) : pageSet_(pageSet) {}

    const ZNRMergePageSet& pageSet() const { return pageSet_; }
    // The token's value for the page set, worked out on the first request.
    ns::Ref<ns::Object> valueOfToken(const ZNRMergeToken* token);

private:
    const ZNRMergePageSet& pageSet_;
    std::unordered_map<const ZNRMergeToken*, ns::Ref<ns::Object>> values_;
};
