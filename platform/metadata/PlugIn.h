#pragma once
// A plug-in bundle loaded the way the platform's plug-in model loaded one:
// the bundle's "Info.plist" names its executable (CFBundleExecutable), the
// factory function of each factory (CFPlugInFactories: factory UUID ->
// function name) and the factories of each plug-in type (CFPlugInTypes: type
// UUID -> array of factory UUIDs). Bundles on this system are flat, as the
// application's own: Info.plist, the executable (a shared object) and
// Resources/ side by side in the bundle folder.
#include "foundation/files/LoadedModule.h"
#include "foundation/values/Dictionary.h"
#include "metadata/PlugInCOM.h"

#include <string>
#include <vector>

namespace ns {

class NS_EXPORT PlugIn : public Object {
    NS_OBJECT(PlugIn, Object)

    // Reads the bundle's property list and loads its executable. Raises
    // NSInvalidArgumentException, with the reason, when either cannot be done.
    static Ref<PlugIn> withBundlePath(const std::string& path);
    // Released, it unloads the executable: release every instance the bundle made first.

    const std::string& bundlePath() const { return bundlePath_; }
    Dictionary* infoDictionary() const { return info_.get(); }

    // The factories the bundle lists for a plug-in type, in the list's order;
    // entries that are not UUID strings are skipped.
    std::vector<Ref<UUID>> factoriesForPlugInType(const UUIDBytes& typeID) const;
    // Calls the factory function named for `factoryID`: the instance it makes
    // (an IUnknown holding one reference), or NULL when the bundle names no
    // such function or the factory does not make that type.
    void* instanceCreate(const UUID* factoryID, const UUIDBytes& typeID) const;
    // An exported function of the executable by its unmangled name, or NULL.
    void* functionPointerForName(const std::string& name) const;

    PlugIn& operator=(const PlugIn&) = delete;

protected:
    PlugIn(const PlugIn&) = delete;

private:
    PlugIn(std::string bundlePath, Ref<Dictionary> info, LoadedModule module)
        : bundlePath_(std::move(bundlePath)), info_(std::move(info)), module_(std::move(module)) {}
    template <class T, class... Args>
    friend Ref<T> make(Args&&...);

    std::string bundlePath_;
    Ref<Dictionary> info_;
    LoadedModule module_;
};

} // namespace ns
