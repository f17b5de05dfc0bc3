#pragma once
// Finding a framework that is already loaded in the process by its name.
#include "foundation/files/Bundle.h"

#include <string_view>

// The loaded framework whose folder is `name` ("Foo.framework"; the extension
// may be left out), or nil. Also answered by the bundle class as "loadedFrameworkWithName:".
NS_EXPORT ns::Bundle* KLTLoadedFrameworkWithName(std::string_view name);
