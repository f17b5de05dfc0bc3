#include "QVKFoundation/KLTStructuredDescription.h"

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
            descriptions->addObject(description ? description.get() : Null::null());
        }
        return descriptions;
    }
    auto dictionary = make<MutableDictionary>();
    static const SEL describe("describeWithDictionary:");
    if (object->respondsToSelector(describe)) {
        object->performSelector(describe, dictionary.get());
    } else {
        KLTDescribeObjectWithDictionary(object, dictionary.get());
        dictionary->setObjectForKey(String::with(object->description()), "description");
    }
    return dictionary;
}
