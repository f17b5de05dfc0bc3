#pragma once
#include "foundation/runtime/Export.h"

#include <dlfcn.h>

namespace ns::detail {

// Whether two answers of the dynamic loader's table of mappings
// (_dl_find_object) name the same loaded object, the program or a library.
// The object's link map names it: the bounds do not, since a program whose
// segments lie apart (a gap between its code and its data, as some layouts of
// a large program have) is entered once per segment, each with its own start,
// while a library is entered once as a whole.
NS_EXPORT bool sameLoadedObject(const dl_find_object& a, const dl_find_object& b);

} // namespace ns::detail
