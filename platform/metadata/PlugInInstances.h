#pragma once
// The plug-in model's count of live instances per factory. A bundle's
// instances register here while they live, so that the host knows when no
// instance of a factory remains and the bundle's code may be unloaded.
#include "metadata/UUID.h"

#include <cstddef>

namespace ns {

NS_EXPORT void PlugInAddInstanceForFactory(const UUID* factoryID);
// Removing more instances than were added leaves the count at zero.
NS_EXPORT void PlugInRemoveInstanceForFactory(const UUID* factoryID);
NS_EXPORT std::size_t PlugInInstanceCountForFactory(const UUID* factoryID);

} // namespace ns
