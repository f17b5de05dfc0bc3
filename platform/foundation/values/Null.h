#pragma once
// The placeholder for nil inside collections.
#include "foundation/runtime/Object.h"

namespace ns {

class NS_EXPORT Null : public Object {
    NS_OBJECT(Null, Object)

    static Null* null();
    std::string description() const override { return "<null>"; }
    Ref<Object> copy() const override { return const_cast<Null*>(this); }
};

// nil for Null, the object otherwise.
inline Object* nilIfNull(Object* o) { return ns::dynamicCast<Null>(o) ? nullptr : o; }

} // namespace ns
