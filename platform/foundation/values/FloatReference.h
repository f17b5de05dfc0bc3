#pragma once
// The object form of a `float*` parameter, so that a message with a float
// out-parameter can be sent by name: the callee reads and writes the
// caller's variable through it. It refers to that variable for the length of
// the call only and must not be kept; a null pointer travels as nil.
#include "foundation/runtime/Object.h"

namespace ns {

class NS_EXPORT FloatReference : public Object {
    NS_OBJECT(FloatReference, Object)

    // nil for a null pointer.
    static Ref<FloatReference> to(float* target);
    float* pointer() const { return target_; }

protected:
    FloatReference() = default;
    explicit FloatReference(float* target) : target_(target) {}

private:
    float* target_ = nullptr;
};

} // namespace ns
