#include "foundation/values/Null.h"

#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Null, "NSNull")

Null* Null::null() {
    static Null* shared = make<Null>().detach(); // one for the whole process
    return shared;
}

} // namespace ns
