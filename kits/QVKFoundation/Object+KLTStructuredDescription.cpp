/*
 * Builds a debugging description by recursion: an array becomes an array of its items'
 * descriptions, and any other object gets a fresh dictionary. That dictionary is filled by the
 * class's own "describeWithDictionary:" when it has one, and by the root entries otherwise. The
 * category at the end makes both functions reachable as selectors.
 */
#include "QVKFoundation/Object+KLTStructuredDescription.h"

#include "foundation/runtime/Category.h"
#include "foundation/values/Array.h"
#include "foundation/values/Null.h"
#include "foundation/text/String.h"

using namespace ns;

void KLTDescribeObjectWithDictionary(const Object* object, MutableDictionary* dictionary) {
    dictionary->setObjectForKey(String::with(object->className()), "class");
}

Ref<Object> KLTStructuredDescription(Object* object) {
    if (!object) return nullptr;
    if (auto* array = ns::dynamicCast<Array>(object)) {
        auto descriptions = make<MutableArray>();
        for (const auto& item : *array) {
            Ref<Object> description = KLTStructuredDescription(item.get());
            // A nil description is stored as the null object, so each result keeps the position of
            // its item.
            descriptions->addObject(description ? description.get() : Null::null());
        }
        return descriptions;
    }
    auto dictionary = make<MutableDictionary>();
    static const SEL describe("describeWithDictionary:");
    const Method* own = object->isa()->instanceMethodForSelector(describe);
    // Finding the root class's own method here means no class in between has overridden it. An
    // override is left to write "class" itself, by calling its superclass.
    if (own && own != Object::classObject()->instanceMethodForSelector(describe)) {
        object->performSelector(describe, dictionary.get());
    } else {
        // The object adds nothing of its own: its description says what it is.
        KLTDescribeObjectWithDictionary(object, dictionary.get());
        dictionary->setObjectForKey(String::with(object->description()), "description");
    }
    return dictionary;
}

// Enters both operations in the root class's table.
NS_DEFINE_CATEGORY(KLTRegisterStructuredDescription) {
    Category<Object>()
        .method("structuredDescription", &KLTStructuredDescription)
        .method("describeWithDictionary:", &KLTDescribeObjectWithDictionary);
}
