/*
 * Filters an array by asking its elements questions named by selectors, keeping those that pass
 * all of them in their original order. The single-selector, list and by-name forms all lead to one
 * counted loop, so its rules for nil and for no selectors hold for each.
 */
#include "QVKFoundation/Array+KLTArrayFilter.h"

#include "foundation/runtime/Category.h"
#include "foundation/values/Number.h"

#include <vector>

namespace {

bool arrayFilterPasses(ns::Object* element, ns::SEL selector) {
    ns::Ref<ns::Object> answer = element->performSelector(selector);
    // Nil fails and a number passes unless it is zero or false; any other object passes merely by
    // being there, even an empty string.
    if (!answer) return false;
    if (auto* number = ns::dynamicCast<ns::Number>(answer.get())) return number->boolValue();
    return true;
}

} // namespace

ns::Ref<ns::Array> KLTArrayByFilteringUsingSelectorsCount(const ns::Array* array, const ns::SEL* selectors,
                                                          std::size_t count) {
    std::vector<ns::Ref<ns::Object>> kept;
    // No selectors means an empty result, not the whole array, which the loop alone would have
    // kept.
    if (array && count > 0) {
        for (std::size_t i = 0; i < array->count(); ++i) {
            ns::Object* element = array->objectAtIndex(i);
            bool passes = true;
            // Stops at the first failure, so later selectors are not sent to an element already
            // rejected.
            for (std::size_t s = 0; s < count && passes; ++s) passes = arrayFilterPasses(element, selectors[s]);
            if (passes) kept.emplace_back(element);
        }
    }
    return ns::Array::with(kept);
}

ns::Ref<ns::Array> KLTArrayByFilteringUsingSelectors(const ns::Array* array, std::initializer_list<ns::SEL> selectors) {
    return KLTArrayByFilteringUsingSelectorsCount(array, selectors.begin(), selectors.size());
}

ns::Ref<ns::Array> KLTArrayByFilteringUsingSelector(const ns::Array* array, ns::SEL selector) {
    return KLTArrayByFilteringUsingSelectorsCount(array, &selector, 1);
}

namespace {

// By name the selectors come as an array of their names; only the first
// `count` of them are asked.
ns::Ref<ns::Array> arrayFilterBySelectorNames(const ns::Array* array, const ns::Array* names, unsigned long count) {
    std::vector<ns::SEL> selectors;
    // `count` limits the positions looked at, not the selectors found: with "a", 5, "b" and a
    // count of 2, only "a" is asked, as the number is skipped. A count beyond the array's end is
    // harmless, and nil names give an empty result.
    for (std::size_t i = 0; names && i < names->count() && i < count; ++i)
        if (const std::string* name = names->objectAtIndex(i)->textIfString()) selectors.emplace_back(*name);
    return KLTArrayByFilteringUsingSelectorsCount(array, selectors.data(), selectors.size());
}

} // namespace

NS_DEFINE_CATEGORY(KLTRegisterArrayFilter) {
    ns::Category<ns::Array>()
        .method("arrayByFilteringUsingSelector:", &KLTArrayByFilteringUsingSelector)
        .method("arrayByFilteringUsingSelectors:count:", &arrayFilterBySelectorNames);
}
