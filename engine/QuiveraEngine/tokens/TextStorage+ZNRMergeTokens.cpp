/*
 * Collects the distinct values of one attribute by stepping through its runs rather than its
 * characters, and offers the function to the runtime as a text storage method.
 */
#include "QuiveraEngine/tokens/TextStorage+ZNRMergeTokens.h"

#include "foundation/runtime/Category.h"

#include <algorithm>

void ZNRTextStorageGatherAttribute(ns::TextStorage* storage, ns::String* name, ns::MutableArray* into,
                                   ns::Range range, ns::Object* defaultAttribute) {
    if (!storage || !name || !into)
        return;
    std::size_t end = std::min<std::size_t>(range.location + range.length, storage->length());
    auto add = [into](ns::Object* value) {
        // Compares with what the caller's array already held too, so calls over several ranges can
        // build up one list without duplicates.
        for (std::size_t i = 0; i < into->count(); ++i)
            if (into->objectAtIndex(i)->isEqual(value))
                return;
        into->addObject(value);
    };
    for (std::size_t index = range.location; index < end;) {
        ns::Range run;
        ns::Object* value = storage->attributeAtIndex(name->string(), index, &run);
        if (value)
            add(value);
        else if (defaultAttribute)
            add(defaultAttribute);
        // Jumps to the run's end, but by at least one character, so that an empty run cannot stall
        // the loop.
        index = std::max<std::size_t>(run.location + run.length, index + 1);
    }
}

// Enters "gatherAttribute:into:range:defaultAttribute:" on text storage.
NS_DEFINE_CATEGORY(ZNRRegisterTextStorageMergeTokenAdditions) {
    ns::Category<ns::TextStorage>().method("gatherAttribute:into:range:defaultAttribute:",
                                           &ZNRTextStorageGatherAttribute);
}
