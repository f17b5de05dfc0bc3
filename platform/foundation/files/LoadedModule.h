#pragma once
// Loading the very file that was checked (LoadableModule.h). Given a path,
// the dynamic loader would map whatever the path names when it opens it,
// which need not be the file that was checked a moment before. Given the
// name of the checked descriptor (/proc/self/fd/N), it maps the file that
// descriptor is open on.
//
// The loader knows the module by that name from then on (a file it had
// loaded already takes the name as another of its names), and answers a
// later load of the same name with it without opening anything: the
// descriptor therefore stays open while the module is loaded, so that its
// number, and with it the name, is not given to another file.
#include "foundation/files/RegularFile.h"
#include "foundation/runtime/Export.h"

#include <optional>
#include <string>

struct link_map;

namespace ns {

class NS_EXPORT LoadedModule {
public:
    // The name the loader is given for `file`, which the loader's answers
    // (dladdr, the link map) then use for the module.
    static std::string loaderName(const RegularFile& file);
    // Loads `file` with the loader's `mode` (RTLD_NOW | RTLD_LOCAL, ...): the
    // module, or nothing with the loader's reason in `error`. A file already
    // loaded (by another path or link) answers the module loaded before.
    static std::optional<LoadedModule> load(RegularFile file, int mode, std::string* error);

    LoadedModule(LoadedModule&& other) noexcept;
    LoadedModule& operator=(LoadedModule&&) = delete;
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    // Unloads the module. Its descriptor closes only when the loader has let
    // the module go: one kept loaded (by another handle, or because it cannot
    // be unloaded) keeps its name, and with it the descriptor.
    ~LoadedModule();

    void* handle() const { return handle_; }
    // The loader's record of the module, which Class::loadedImage answers for its classes.
    const link_map* linkMap() const;
    // Gives the module up to the process: it stays loaded, and its
    // descriptor open, until the process ends.
    void keepForGood() &&;

private:
    LoadedModule(RegularFile file, void* handle) : file_(std::move(file)), handle_(handle) {}

    std::optional<RegularFile> file_;
    void* handle_;
};

} // namespace ns
