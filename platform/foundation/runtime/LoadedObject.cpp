/*
 * Tells whether two loader answers mean one object, and turns a loader name into a readable file
 * name.
 */
#include "foundation/runtime/LoadedObject.h"

#include <climits>
#include <string_view>
#include <unistd.h>

namespace ns::detail {

bool sameLoadedObject(const dl_find_object& a, const dl_find_object& b) {
    // Two null link maps do not count as the same object.
    return a.dlfo_link_map && a.dlfo_link_map == b.dlfo_link_map;
}

std::string loadedObjectFile(const char* loaderName) {
    if (!loaderName) return {};
    constexpr std::string_view descriptors = "/proc/self/fd/";
    if (std::string_view(loaderName).substr(0, descriptors.size()) != descriptors) return loaderName;
    char target[PATH_MAX];
    ssize_t length = readlink(loaderName, target, sizeof target);
    // readlink cuts a long target without notice, so a full buffer counts as a failure too.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return loaderName;
    return std::string(target, static_cast<std::size_t>(length));
}

} // namespace ns::detail
