#pragma once
// Whether a member of a conditional group prints for a record: a merge
// token's value compared with another token's value or with a constant, by
// one of the comparisons named in `comparisonSelectorNames`. A condition
// never changes once made: a member is given a new one instead.
//
// Values compare as numbers when both are numbers (text that is wholly a
// number counts as one), as dates when both are dates, and otherwise as text
// (each token's value as the token shows it, a missing value as empty text).
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Selector.h"

#include <string>
#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
}
class ZNRMergePageSet;
class ZNRMergeToken;

class NS_EXPORT ZNRPrintingCondition : public ns::Object {
    NS_OBJECT(ZNRPrintingCondition, ns::Object)
public:
    static void describeClass(ns::ClassBuilder<ZNRPrintingCondition>& b);

    // NSInvalidArgumentException for a comparison not in the list. Either
    // token may be nil while the condition is being put together.
    static ns::Ref<ZNRPrintingCondition> printingConditionWithLeftTokenRightToken(ZNRMergeToken* left,
                                                                                ZNRMergeToken* right,
                                                                                ns::SEL comparison);
    static ns::Ref<ZNRPrintingCondition> printingConditionWithLeftTokenConstant(ZNRMergeToken* left,
                                                                              ns::Object* constant,
                                                                              ns::SEL comparison);
    // "isEqualTo:", "isNotEqualTo:", "isLessThan:", "isLessThanOrEqualTo:",
    // "isGreaterThan:", "isGreaterThanOrEqualTo:", "doesContain:".
    static const std::vector<std::string>& comparisonSelectorNames();

    ZNRMergeToken* leftToken() const { return left_.get(); }
    ZNRMergeToken* rightToken() const { return right_.get(); }
    // The value the left token is compared with when there is no right token.
    ns::Object* constant() const { return constant_.get(); }
    ns::SEL comparisonSelector() const { return comparison_; }

    bool isSatisfiedInPageSet(const ZNRMergePageSet& pageSet) const;
    // The comparison of two values as the class describes it.
    static bool compareValues(ns::Object* left, const std::string& leftText, ns::Object* right,
                              const std::string& rightText, ns::SEL comparison);

    bool isEqual(const ns::Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    // Immutable: a copy is the condition itself.
    ns::Ref<ns::Object> copy() const override { return ns::Ref<ns::Object>(const_cast<ZNRPrintingCondition*>(this)); }

    NS_CODING_SUPPORTED

protected:
    ZNRPrintingCondition() = default;

private:
    ns::Ref<ZNRMergeToken> left_, right_;
    ns::Ref<ns::Object> constant_;
    ns::SEL comparison_;
};
