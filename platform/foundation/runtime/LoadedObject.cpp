#include "foundation/runtime/LoadedObject.h"

namespace ns::detail {

bool sameLoadedObject(const dl_find_object& a, const dl_find_object& b) {
    return a.dlfo_link_map && a.dlfo_link_map == b.dlfo_link_map;
}

} // namespace ns::detail
