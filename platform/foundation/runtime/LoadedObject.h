#pragma once
#include "foundation/runtime/Export.h"

#include <dlfcn.h>
#include <string>

namespace ns::detail {

// Whether two answers of the dynamic loader's table of mappings
// (_dl_find_object) name the same loaded object, the program or a library.
// The object's link map names it: the bounds do not, since a program whose
// segments lie apart (a gap between its code and its data, as some layouts of
// a large program have) is entered once per segment, each with its own start,
// while a library is entered once as a whole.
NS_EXPORT bool sameLoadedObject(const dl_find_object& a, const dl_find_object& b);

// The file of a loaded object, from the name the loader knows it by. A
// module handed to the loader through its open descriptor is known by the
// descriptor's name (/proc/self/fd/N), which says nothing to a person and
// names another file once the descriptor closes: it is named by the file the
// descriptor is open on, where the system finds it now (with " (deleted)"
// after it when the file has been removed since). Other names are the file's.
NS_EXPORT std::string loadedObjectFile(const char* loaderName);

} // namespace ns::detail
