#include "foundation/files/LoadedModule.h"

#include "foundation/runtime/LoadedObject.h"

#include <cctype>
#include <dlfcn.h>
#include <link.h>

namespace ns {

namespace {

// The loader's reason names the module by the descriptor's name; a person
// is told the file's.
std::string withFileNamed(std::string reason, const std::string& loaderName) {
    const std::string file = detail::loadedObjectFile(loaderName.c_str());
    for (std::size_t at = reason.find(loaderName); at != std::string::npos; at = reason.find(loaderName, at)) {
        std::size_t end = at + loaderName.size();
        if (end < reason.size() && std::isdigit(static_cast<unsigned char>(reason[end]))) {
            at = end;
            continue;
        }
        reason.replace(at, loaderName.size(), file);
        at += file.size();
    }
    return reason;
}

} // namespace

std::string LoadedModule::loaderName(const RegularFile& file) {
    return "/proc/self/fd/" + std::to_string(file.descriptor());
}

std::optional<LoadedModule> LoadedModule::load(RegularFile file, int mode, std::string* error) {
    std::string name = loaderName(file);
    void* handle = dlopen(name.c_str(), mode);
    if (!handle) {
        const char* reason = dlerror();
        if (error) *error = reason ? withFileNamed(reason, name) : "the loader gave no reason";
        return std::nullopt;
    }
    return LoadedModule(std::move(file), handle);
}

LoadedModule::LoadedModule(LoadedModule&& other) noexcept
    : file_(std::move(other.file_)), handle_(other.handle_) {
    other.file_.reset();
    other.handle_ = nullptr;
}

LoadedModule::~LoadedModule() {
    if (!handle_) return;
    dlclose(handle_);
    if (!file_) return;
    // Asked by the name, the loader answers a module it still holds under
    // it (as its own name, or as another name of a file loaded before); one
    // it let go is not found, and nothing is loaded.
    if (void* kept = dlopen(loaderName(*file_).c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(kept);
        file_->release();
    } else {
        dlerror(); // the question's answer is no failure to report later
    }
}

const link_map* LoadedModule::linkMap() const {
    link_map* map = nullptr;
    if (!handle_ || dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
    return map;
}

void LoadedModule::keepForGood() && {
    if (file_) file_->release();
    file_.reset();
    handle_ = nullptr;
}

} // namespace ns
