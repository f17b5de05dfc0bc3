/*
 * Reads plain numbers, truth values and text from an object for fromObject(), asking a Number or
 * String for its value and otherwise falling back to a default or the object's description.
 */
#include "foundation/runtime/Boxing.h"

namespace ns::detail {

double numberFrom(Object* o) {
    if (auto* n = ns::dynamicCast<Number>(o)) return n->doubleValue();
    if (auto* s = ns::dynamicCast<String>(o)) return s->doubleValue();
    return 0;
}

long long integerFrom(Object* o) {
    if (auto* n = ns::dynamicCast<Number>(o)) return n->longLongValue();
    if (auto* s = ns::dynamicCast<String>(o)) return s->longLongValue();
    return 0;
}

bool boolFrom(Object* o) {
    if (auto* n = ns::dynamicCast<Number>(o)) return n->boolValue();
    if (auto* s = ns::dynamicCast<String>(o)) return s->boolValue();
    // Another object counts as true, nil as false.
    return o != nullptr;
}

std::string stringFrom(Object* o) {
    if (!o) return {};
    if (auto* s = ns::dynamicCast<String>(o)) return s->string();
    return o->description();
}

} // namespace ns::detail
