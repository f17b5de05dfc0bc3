#include "appkit/display/DisplayLibrary.h"

#include <dlfcn.h>

namespace ns {

namespace {

// The library's path: beside the windowing layer's own, wherever the
// application folder was put.
std::string displayLibraryPath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&openDisplayFromLibrary), &info) || !info.dli_fname) return NS_DISPLAY_LIBRARY;
    std::string own = info.dli_fname;
    std::size_t slash = own.rfind('/');
    return slash == std::string::npos ? NS_DISPLAY_LIBRARY : own.substr(0, slash + 1) + NS_DISPLAY_LIBRARY;
}

} // namespace

std::unique_ptr<DisplayBackend> openDisplayFromLibrary(std::string* error) {
    using Open = DisplayBackend* (*)(std::string*);
    // Never closed: windows, cursors and the clipboard keep its code in use until the process ends.
    void* library = dlopen(displayLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* reason = nullptr;
    Open open = nullptr;
    if (!library)
        reason = dlerror();
    else if (!(open = reinterpret_cast<Open>(dlsym(library, "ns_openDisplay"))))
        reason = dlerror();
    if (!open) {
        if (error) *error = std::string("the display's library cannot be loaded: ") + (reason ? reason : "unknown reason");
        return nullptr;
    }
    return std::unique_ptr<DisplayBackend>(open(error));
}

} // namespace ns
