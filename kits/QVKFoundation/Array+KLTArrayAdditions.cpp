/*
 * Sends a message with one boxed flag to a snapshot of an array's elements; a nil array does
 * nothing.
 */
#include "QVKFoundation/Array+KLTArrayAdditions.h"

#include "foundation/runtime/Category.h"
#include "foundation/values/Number.h"

void KLTMakeObjectsPerformSelectorWithBOOL(const ns::Array* array, ns::SEL selector, bool flag) {
    if (!array) return;
    ns::Ref<ns::Number> value = ns::Number::withBool(flag);
    // A copy of the elements: a message may change the array.
    std::vector<ns::Ref<ns::Object>> elements;
    for (std::size_t i = 0; i < array->count(); ++i) elements.emplace_back(array->objectAtIndex(i));
    // The snapshot holds references, so an element that an earlier message removed from the array
    // still exists and still receives its own.
    for (const auto& element : elements) element->performSelector(selector, value.get());
}

NS_DEFINE_CATEGORY(KLTRegisterArrayAdditions) {
    ns::Category<ns::Array>().method("makeObjectsPerformSelector:withBOOL:", &KLTMakeObjectsPerformSelectorWithBOOL);
}
