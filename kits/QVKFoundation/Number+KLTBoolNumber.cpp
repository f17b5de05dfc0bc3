#include "QVKFoundation/Number+KLTBoolNumber.h"

#include "QVKFoundation/Array+KLTAggregates.h"
#include "foundation/runtime/Category.h"

ns::Ref<ns::Number> KLTBoolNumber(bool flag) { return ns::Number::withBool(flag); }

namespace {

ns::Ref<ns::Number> boolNumberBySelector(ns::Class*, bool flag) { return KLTBoolNumber(flag); }

void ensureAggregatesBySelector(ns::Class*) {
    if (!ns::Array::classObject()->instancesRespondToSelector("valueForAggregateKey:")) KLTRegisterArrayAggregates();
}

} // namespace

// Enters "boolNumber:" on numbers and "ensureAggregateMethodsArePresent" on
// arrays (the aggregates are entered when the library loads, so asking again
// only makes sure of it).
NS_DEFINE_CATEGORY(KLTRegisterBoolNumberAndAggregateCheck) {
    ns::Category<ns::Number>().classMethod("boolNumber:", &boolNumberBySelector);
    ns::Category<ns::Array>().classMethod("ensureAggregateMethodsArePresent", &ensureAggregatesBySelector);
}
