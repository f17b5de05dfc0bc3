#include "foundation/files/Bundle.h"

#include "foundation/values/Array.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/MainThread.h"
#include "foundation/files/BundlesOnDemand.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/LoadableModule.h"
#include "foundation/files/LoadedModule.h"
#include "foundation/runtime/Log.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/files/PathContainment.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>

NS_DEFINE_CLASS_NAMED(ns::Bundle, "NSBundle")

namespace ns {

NS_DEFINE_STRINGS(NSBundleDidLoadNotification, NSLoadedClasses);

namespace {

struct BundleRegistry {
    // Bundles live for the whole process, like the modules they load.
    std::vector<Ref<Bundle>> ordered;
    std::map<std::string, Bundle*, std::less<>> byPath;
};

BundleRegistry& bundleRegistry() {
    static BundleRegistry registry;
    return registry;
}

// Module paths are compared often (every class of every module when a bundle
// lists its classes), so resolved paths are remembered; a path that does not
// resolve yet is tried again next time.
std::string canonicalPath(std::string_view path) {
    static std::map<std::string, std::string, std::less<>> resolvedPaths;
    if (auto known = resolvedPaths.find(path); known != resolvedPaths.end()) return known->second;
    char resolved[PATH_MAX];
    if (!realpath(std::string(path).c_str(), resolved)) return {};
    return resolvedPaths.emplace(std::string(path), resolved).first->second;
}

std::string stringValue(const Object* object) {
    auto* text = ns::dynamicCast<const String>(object);
    return text ? text->string() : std::string();
}

Ref<Dictionary> readInfoDictionary(const std::string& bundlePath) {
    std::string infoPath = path::appendingComponent(bundlePath, "Info.plist");
    Ref<Data> bytes = FileManager::defaultManager()->contentsAtPath(infoPath);
    if (!bytes) return make<Dictionary>();
    Ref<Object> plist;
    try {
        plist = PropertyListSerialization::propertyListWithData(bytes->span());
    } catch (const Exception& e) {
        raise(NSParseErrorException, "%@ is malformed: %@", infoPath, e.reason());
    }
    auto info = dynamicCast<Dictionary>(plist);
    if (!info) raise(NSParseErrorException, "%@ is not a dictionary", infoPath);
    return info;
}

// Where the main bundle is: the program in <app>/bin belongs to <app>; a
// program anywhere else (a tool, a test) is its own folder's bundle.
std::string mainBundlePath() {
    std::string folder = path::deletingLastComponent(ProcessInfo::processInfo()->executablePath());
    if (path::lastPathComponent(folder) == "bin") return path::deletingLastComponent(folder);
    return folder;
}

constexpr std::string_view imageTypes[] = {"png", "tiff", "tif", "jpg", "jpeg", "gif", "pdf", "icns"};

} // namespace

Bundle* Bundle::registered(const std::string& canonical) {
    auto& registry = bundleRegistry();
    auto it = registry.byPath.find(canonical);
    return it == registry.byPath.end() ? nullptr : it->second;
}

Bundle* Bundle::madeFor(const std::string& canonical) {
    if (Bundle* existing = registered(canonical)) return existing;
    auto bundle = make<Bundle>();
    bundle->path_ = canonical;
    bundle->info_ = readInfoDictionary(canonical);
    bundleRegistry().ordered.push_back(bundle);
    bundleRegistry().byPath.emplace(canonical, bundle.get());
    return bundle.get();
}

Bundle* Bundle::mainBundle() {
    static Bundle* main = [] {
        Bundle* bundle = madeFor(canonicalPath(mainBundlePath()));
        bundle->isMain_ = true;
        bundle->loaded_ = true;
        return bundle;
    }();
    return main;
}

Bundle* Bundle::bundleWithPath(std::string_view path) {
    bool isDirectory = false;
    if (!FileManager::defaultManager()->fileExistsAtPath(path, &isDirectory) || !isDirectory) return nullptr;
    return madeFor(canonicalPath(path));
}

Bundle* Bundle::bundleForClass(const Class* cls) {
    if (!cls) return nullptr;
    if (const link_map* module = cls->loadedImage())
        for (const Ref<Bundle>& bundle : bundleRegistry().ordered)
            if (bundle->module_ == module) return bundle.get();
    // The program, the libraries it links and a module that came in before
    // its bundle was opened are found by their file.
    std::string image = canonicalPath(cls->imagePath());
    if (image.empty() || image == canonicalPath(ProcessInfo::processInfo()->executablePath())) return mainBundle();
    for (const Ref<Bundle>& bundle : bundleRegistry().ordered)
        if (!bundle->isMain_ && canonicalPath(bundle->executablePath()) == image) return bundle.get();
    // A framework linked into the program was never asked for by path: find it
    // from its module, which lives at the top of its folder.
    std::string folder = path::deletingLastComponent(image);
    if (path::pathExtension(folder) == "framework") {
        if (Bundle* framework = bundleWithPath(folder); framework && canonicalPath(framework->executablePath()) == image) {
            framework->loaded_ = true;
            return framework;
        }
    }
    return mainBundle();
}

Bundle* Bundle::bundleWithIdentifier(std::string_view identifier) {
    mainBundle();
    allFrameworks();
    for (const Ref<Bundle>& bundle : bundleRegistry().ordered)
        if (bundle->bundleIdentifier() == identifier) return bundle.get();
    return nullptr;
}

std::vector<Bundle*> Bundle::allBundles() {
    std::vector<Bundle*> bundles{mainBundle()};
    for (const Ref<Bundle>& bundle : bundleRegistry().ordered)
        if (bundle.get() != bundles.front() && path::pathExtension(bundle->path_) != "framework")
            bundles.push_back(bundle.get());
    return bundles;
}

std::vector<Bundle*> Bundle::allFrameworks() {
    // Every image looked up by name asks: the answer stands until the
    // loader's counts of loaded and unloaded modules change.
    struct Counts {
        unsigned long long loads = 0, unloads = 0;
        bool operator==(const Counts&) const = default;
    };
    Counts now;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            *static_cast<Counts*>(out) = {info->dlpi_adds, info->dlpi_subs};
            return 1; // every module reports the same counts
        },
        &now);
    static Counts answeredFor;
    static std::vector<Bundle*> answer;
    if (!answer.empty() && now == answeredFor) return answer;
    std::vector<std::string> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &modules);
    std::vector<Bundle*> frameworks;
    for (const std::string& module : modules) {
        std::string image = canonicalPath(module);
        std::string folder = path::deletingLastComponent(image);
        if (image.empty() || path::pathExtension(folder) != "framework") continue;
        Bundle* framework = nullptr;
        try {
            framework = bundleWithPath(folder);
        } catch (const Exception& e) {
            Log("Skipping the framework %@: %@", folder, e.reason());
        }
        if (!framework || canonicalPath(framework->executablePath()) != image) continue;
        framework->loaded_ = true;
        if (std::find(frameworks.begin(), frameworks.end(), framework) == frameworks.end())
            frameworks.push_back(framework);
    }
    answeredFor = now;
    answer = frameworks;
    return frameworks;
}

std::string Bundle::resourcePath() const { return path::appendingComponent(path_, "Resources"); }
std::string Bundle::builtInPlugInsPath() const { return path::appendingComponent(path_, "PlugIns"); }
std::string Bundle::privateFrameworksPath() const { return path::appendingComponent(path_, "Frameworks"); }

std::string Bundle::executablePath() const {
    if (isMain_) return ProcessInfo::processInfo()->executablePath();
    std::string executable = stringValue(info_->objectForKey("CFBundleExecutable"));
    if (executable.empty()) return {};
    return pathInside(path_, executable).value_or(std::string());
}

Ref<Object> Bundle::objectForInfoDictionaryKey(std::string_view key) const { return info_->objectForKey(key); }

std::string Bundle::bundleIdentifier() const { return stringValue(info_->objectForKey("CFBundleIdentifier")); }

std::string Bundle::description() const {
    return format("NSBundle <%@> (%@)", path_, loaded_ ? "loaded" : "not yet loaded");
}

bool Bundle::load(std::string* error) { return loadRequiringPrincipalClass(nullptr, error); }

bool Bundle::loadRequiringPrincipalClass(Class* required, std::string* error) {
    assertMainThread("bundle loading");
    if (loaded_) return true;
    // A bundle put off until its classes are needed loads as it would have
    // then, announced to whoever put it off.
    if (detail::loadWaitingBundle(this) && loaded_) return true;
    // A module whose classes failed to register stays mapped but unusable; asking again gets the same answer.
    std::string reason = brokenModule_.empty() ? openModule(required) : brokenModule_;
    if (reason.empty()) {
        loaded_ = true;
        auto names = make<MutableArray>();
        for (Class* cls : loadedClasses()) names->addObject(String::with(cls->name()));
        auto userInfo = make<MutableDictionary>();
        userInfo->setObjectForKey(names, NSLoadedClasses);
        NotificationCenter::defaultCenter()->postNotificationName(NSBundleDidLoadNotification, this, userInfo);
        return true;
    }
    // One line for one bad bundle: a caller that takes the reason reports it.
    if (error) *error = reason;
    else Log("%@", reason);
    return false;
}

std::string Bundle::openModule(Class* requiredPrincipalClass) {
    std::string executable = executablePath();
    if (executable.empty()) {
        std::string named = stringValue(info_->objectForKey("CFBundleExecutable"));
        return named.empty() ? format("the bundle %@ names no executable", path_)
                             : format("the executable %@ of the bundle %@ lies outside it", named, path_);
    }
    if (!FileManager::defaultManager()->fileExistsAtPath(executable))
        return format("the executable %@ of the bundle %@ does not exist", executable, path_);
    // The loader opens what it is given without asking: a named pipe in the
    // executable's place would stop the process waiting for a writer, and a
    // module cut short would kill it inside dlopen.
    std::string notLoadable;
    std::optional<RegularFile> file = openLoadableModule(executable, &notLoadable);
    if (!file) return format("cannot load the bundle %@: %@", path_, notLoadable);
    RegistrationFailureCollector registrationFailures;
    if (requiredPrincipalClass) {
        std::string named = stringValue(info_->objectForKey("NSPrincipalClass"));
        // A principal class named in the Info dictionary but defined outside
        // the module is known before the module opens: one of the wrong kind
        // refuses the bundle before any of its classes can register.
        if (Class* elsewhere = named.empty() ? nullptr : Class::named(named);
            elsewhere && !elsewhere->isSubclassOfClass(requiredPrincipalClass))
            return format("cannot load the bundle %@: its principal class %@ is not a %@", path_, named,
                          requiredPrincipalClass->name());
        registrationFailures.admitModule(LoadedModule::loaderName(*file), [named, requiredPrincipalClass](
                                                                              const std::vector<Class*>& classes) {
            // Without a name, the first class as they would register (superclasses first, then by name).
            Class* principal = named.empty() && !classes.empty() ? classes.front() : nullptr;
            for (Class* cls : classes)
                if (!named.empty() && cls->name() == named) principal = cls;
            // Named, not in the module: defined by a library the module
            // brought in, or nowhere. Either way it is known by now.
            if (!principal && !named.empty()) {
                principal = Class::named(named);
                if (!principal) return format("its principal class %@ is defined nowhere", named);
            }
            if (!principal || principal->isSubclassOfClass(requiredPrincipalClass)) return std::string();
            return format("its principal class %@ is not a %@", principal->name(), requiredPrincipalClass->name());
        });
    }
    // The checked file is what loads, whatever the path names by now. The
    // module stays loaded for the life of the process: its classes may be
    // anywhere. RTLD_LOCAL keeps what it exports out of the symbols that
    // later bundles bind to, so two plug-ins may use the same C++ names.
    detail::OpeningModule opening;
    std::string loaderError;
    std::optional<LoadedModule> module = LoadedModule::load(std::move(*file), RTLD_NOW | RTLD_LOCAL, &loaderError);
    if (!module) return format("cannot load the bundle %@: %@", path_, loaderError);
    module_ = module->linkMap();
    std::move(*module).keepForGood();
    if (!registrationFailures.failures().empty())
        brokenModule_ = format("cannot load the bundle %@: %@", path_, registrationFailures.failures().front());
    return brokenModule_;
}

std::vector<Class*> Bundle::loadedClasses() const {
    std::vector<Class*> classes;
    if (module_) {
        for (Class* cls : Class::allClasses())
            if (cls->loadedImage() == module_) classes.push_back(cls);
        return classes;
    }
    std::string image = canonicalPath(executablePath());
    if (image.empty()) return classes;
    // A module's classes register one after another, so each run of classes
    // of one module resolves its path once (each plug-in loaded at launch
    // walks every class of the process here).
    const std::string* runPath = nullptr;
    bool runMatches = false;
    for (Class* cls : Class::allClasses()) {
        const std::string& path = cls->imagePath();
        if (!runPath || path != *runPath) {
            runPath = &path;
            runMatches = canonicalPath(path) == image;
        }
        if (runMatches) classes.push_back(cls);
    }
    return classes;
}

Class* Bundle::principalClass() {
    if (!load()) return nullptr;
    std::string name = stringValue(info_->objectForKey("NSPrincipalClass"));
    if (!name.empty()) {
        Class* cls = Class::named(name);
        if (!cls) Log("the principal class %@ of the bundle %@ is not registered", name, path_);
        return cls;
    }
    std::vector<Class*> classes = loadedClasses();
    return classes.empty() ? nullptr : classes.front();
}

std::string Bundle::developmentLocalization() const {
    std::string region = stringValue(info_->objectForKey("CFBundleDevelopmentRegion"));
    return region.empty() ? "English" : region;
}

std::vector<std::string> Bundle::localizations() const {
    std::vector<std::string> found;
    auto names = FileManager::defaultManager()->contentsOfDirectoryAtPath(resourcePath());
    if (!names) return found;
    for (const std::string& name : *names)
        if (path::pathExtension(name) == "lproj") found.push_back(path::deletingExtension(name));
    return found;
}

std::vector<std::string> Bundle::preferredLocalizations() const {
    std::vector<std::string> available = localizations();
    for (const std::string& candidate : {developmentLocalization(), std::string("English"), std::string("en")})
        if (std::find(available.begin(), available.end(), candidate) != available.end()) return {candidate};
    if (available.empty()) return {};
    return {available.front()};
}

namespace {
std::string joinedRelative(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (name.empty()) return std::string(folder);
    return std::string(folder) + "/" + std::string(name);
}
} // namespace

// The folders searched, relative to Resources: the unlocalised one first, then
// the preferred localisation's.
std::vector<std::string> Bundle::resourceFolders(std::string_view directory) const {
    std::vector<std::string> folders{std::string(directory)};
    for (const std::string& localization : preferredLocalizations())
        folders.push_back(joinedRelative(localization + ".lproj", directory));
    return folders;
}

namespace {
// The first of `folders` (relative to `resources`) that holds `fileName`.
std::optional<std::string> resourceInFolders(const std::string& resources, const std::vector<std::string>& folders,
                                             const std::string& fileName) {
    for (const std::string& folder : folders) {
        std::optional<std::string> candidate = pathInside(resources, joinedRelative(folder, fileName));
        if (candidate && FileManager::defaultManager()->fileExistsAtPath(*candidate)) return candidate;
    }
    return std::nullopt;
}
} // namespace

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                   std::string_view directory) const {
    if (name.empty()) return std::nullopt;
    std::string fileName(name);
    if (!type.empty()) fileName += "." + std::string(type);
    return resourceInFolders(resourcePath(), resourceFolders(directory), fileName);
}

std::vector<std::string> Bundle::pathsForResourcesOfType(std::string_view type, std::string_view directory) const {
    std::vector<std::string> paths;
    std::vector<std::string> seen;
    std::string resources = resourcePath();
    for (const std::string& relative : resourceFolders(directory)) {
        std::optional<std::string> folder = pathInside(resources, relative);
        if (!folder) continue;
        auto names = FileManager::defaultManager()->contentsOfDirectoryAtPath(*folder);
        if (!names) continue;
        for (const std::string& name : *names) {
            if (!type.empty() && path::pathExtension(name) != type) continue;
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
            seen.push_back(name);
            paths.push_back(path::appendingComponent(*folder, name));
        }
    }
    return paths;
}

std::optional<std::string> Bundle::pathForImageResource(std::string_view name) const {
    std::string extension = path::pathExtension(name);
    if (std::find(std::begin(imageTypes), std::end(imageTypes), extension) != std::end(imageTypes))
        return pathForResource(name, {});
    if (name.empty()) return std::nullopt;
    // The folders are listed once for all the types tried: images are looked
    // for by name in every bundle as the program starts.
    std::string resources = resourcePath();
    std::vector<std::string> folders = resourceFolders({});
    for (std::string_view type : imageTypes)
        if (auto found = resourceInFolders(resources, folders, std::string(name) + "." + std::string(type))) return found;
    return std::nullopt;
}

const Dictionary* Bundle::stringTable(const std::string& table) const {
    if (auto cached = tables_.find(table); cached != tables_.end()) return cached->second.get();
    Ref<Dictionary> entries;
    if (auto file = pathForResource(table, "strings")) {
        if (Ref<Data> bytes = FileManager::defaultManager()->contentsAtPath(*file)) {
            try {
                entries = dynamicCast<Dictionary>(PropertyListSerialization::stringsTableWithData(bytes->span()));
            } catch (const Exception& e) {
                // A broken table must not take the texts down with it: the keys show instead.
                Log("the string table %@ is malformed: %@", *file, e.reason());
            }
        }
    }
    tables_.emplace(table, entries);
    return entries.get();
}

std::string Bundle::localizedStringForKey(std::string_view key, std::string_view value, std::string_view table) const {
    const Dictionary* entries = stringTable(table.empty() ? std::string("Localizable") : std::string(table));
    if (entries) {
        if (auto* text = ns::dynamicCast<String>(entries->objectForKey(key))) return text->string();
    }
    return std::string(value.empty() ? key : value);
}

} // namespace ns
