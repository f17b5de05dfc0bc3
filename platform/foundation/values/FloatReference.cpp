/*
 * Wraps a float pointer for by-name sends, giving nil for a null target.
 */
#include "foundation/values/FloatReference.h"

#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS(FloatReference)

Ref<FloatReference> FloatReference::to(float* target) {
    return target ? make<FloatReference>(target) : nullptr;
}

} // namespace ns
