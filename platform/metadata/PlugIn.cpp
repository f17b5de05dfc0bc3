#include "metadata/PlugIn.h"

#include "foundation/files/LoadableModule.h"
#include "foundation/files/LoadedModule.h"
#include "foundation/values/Array.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "metadata/PropertyListFile.h"

#include <dlfcn.h>

namespace ns {

NS_DEFINE_CLASS_NAMED(PlugIn, "CFPlugIn")

Ref<PlugIn> PlugIn::withBundlePath(const std::string& path) {
    const std::string infoPath = path::appendingComponent(path, "Info.plist");
    Ref<Dictionary> info = dictionaryWithContentsOfFile(infoPath);
    if (!info) raise(NSInvalidArgumentException, "%@ is not a bundle: no readable property list at %@", path, infoPath);

    const auto* executable = dynamicCast<String>(info->objectForKey("CFBundleExecutable"));
    // The name must stay inside the bundle: a path in it could load any library.
    if (!executable || executable->string().empty() || executable->string().find('/') != std::string::npos ||
        executable->string() == "." || executable->string() == "..")
        raise(NSInvalidArgumentException, "the bundle %@ names no executable file (CFBundleExecutable)", path);

    const std::string executablePath = path::appendingComponent(path, executable->string());
    // The loader would wait on a named pipe in the executable's place, and die
    // inside dlopen on a module cut short.
    std::string notLoadable;
    std::optional<RegularFile> file = openLoadableModule(executablePath, &notLoadable);
    if (!file)
        raise(NSInvalidArgumentException, "cannot load the executable of the bundle %@: %@", path,
              notLoadable);
    // The checked file is what loads, whatever the path names by now.
    std::string loaderError;
    std::optional<LoadedModule> module = LoadedModule::load(std::move(*file), RTLD_NOW | RTLD_LOCAL, &loaderError);
    if (!module)
        raise(NSInvalidArgumentException, "cannot load the executable of the bundle %@: %@", path, loaderError);
    return make<PlugIn>(path, std::move(info), std::move(*module));
}

std::vector<Ref<UUID>> PlugIn::factoriesForPlugInType(const UUIDBytes& typeID) const {
    std::vector<Ref<UUID>> factories;
    const auto* types = dynamicCast<Dictionary>(info_->objectForKey("CFPlugInTypes"));
    if (!types) return factories;
    for (const auto& [key, value] : *types) {
        const auto* typeString = dynamicCast<String>(key.get());
        const auto* list = dynamicCast<Array>(value.get());
        UUIDBytes listed;
        if (!typeString || !list || !UUIDBytesFromString(typeString->string(), listed) || listed != typeID) continue;
        for (Object* entry : *list) {
            const auto* factoryString = dynamicCast<String>(entry);
            if (Ref<UUID> factory = factoryString ? UUID::withString(factoryString->string()) : nullptr)
                factories.push_back(factory);
        }
    }
    return factories;
}

void* PlugIn::instanceCreate(const UUID* factoryID, const UUIDBytes& typeID) const {
    const auto* factories = dynamicCast<Dictionary>(info_->objectForKey("CFPlugInFactories"));
    if (!factories || !factoryID) return nullptr;
    for (const auto& [key, value] : *factories) {
        const auto* factoryString = dynamicCast<String>(key.get());
        const auto* functionName = dynamicCast<String>(value.get());
        UUIDBytes listed;
        if (!factoryString || !functionName || !UUIDBytesFromString(factoryString->string(), listed) ||
            listed != factoryID->bytes())
            continue;
        auto factory = reinterpret_cast<PlugInFactoryFunction>(functionPointerForName(functionName->string()));
        if (!factory) return nullptr;
        Ref<UUID> type = UUID::withBytes(typeID);
        return factory(nullptr, type.get());
    }
    return nullptr;
}

void* PlugIn::functionPointerForName(const std::string& name) const {
    return ::dlsym(module_.handle(), name.c_str());
}

} // namespace ns
