#pragma once
// The paths of the shared objects this process has loaded, for tests of
// what a program keeps out of its address space.
#include <link.h>

#include <string>
#include <vector>

inline std::vector<std::string> loadedObjects() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name ? info->dlpi_name : "");
            return 0;
        },
        &names);
    return names;
}
