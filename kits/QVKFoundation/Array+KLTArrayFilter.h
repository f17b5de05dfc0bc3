#pragma once
// Keeps the elements of an array that pass every one of a list of
// argument-less messages, in order, in a new array. A message passes when it
// answers something other than zero: a number that is not zero, or any
// object other than nil. The messages are asked in order and the first that
// fails rejects the element, so later ones are never sent to it.
#include "foundation/runtime/Selector.h"
#include "foundation/values/Array.h"

#include <cstddef>
#include <initializer_list>

NS_EXPORT ns::Ref<ns::Array> KLTArrayByFilteringUsingSelectors(const ns::Array* array,
                                                                std::initializer_list<ns::SEL> selectors);
NS_EXPORT ns::Ref<ns::Array> KLTArrayByFilteringUsingSelectorsCount(const ns::Array* array, const ns::SEL* selectors,
                                                                     std::size_t count);
// Also answered by every array as "arrayByFilteringUsingSelector:".
NS_EXPORT ns::Ref<ns::Array> KLTArrayByFilteringUsingSelector(const ns::Array* array, ns::SEL selector);
