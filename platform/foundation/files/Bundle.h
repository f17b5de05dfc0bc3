#pragma once
// Bundles: folders that hold a module, its Info.plist and its resources. The
// main bundle is the built application folder; frameworks are the libraries
// laid out as <Name>.framework folders; loadable bundles (plug-ins) are
// loaded with `load`, which registers their classes with the runtime.
//
//   <bundle>/Info.plist
//   <bundle>/<CFBundleExecutable>          the module (the main bundle's is bin/<program>)
//   <bundle>/Resources/<file>              resources found without a localisation
//   <bundle>/Resources/<Region>.lproj/...  localised resources and .strings tables
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Object.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct link_map;

namespace ns {

class Class;

extern NS_EXPORT const char* const NSBundleDidLoadNotification;
// The user-info key of the did-load notification: the names of the classes the bundle brought.
extern NS_EXPORT const char* const NSLoadedClasses;

class NS_EXPORT Bundle : public Object {
    NS_OBJECT(Bundle, Object)

    static Bundle* mainBundle();
    // The one bundle of a folder (the same object each time), or nil when the
    // folder does not exist. A malformed Info.plist raises NSParseErrorException.
    static Bundle* bundleWithPath(std::string_view path);
    // The bundle whose module registered the class; the main bundle for classes
    // of the program and of libraries that are not laid out as frameworks.
    static Bundle* bundleForClass(const Class* cls);
    static Bundle* bundleWithIdentifier(std::string_view identifier);
    // The main bundle and every other bundle made so far that is not a framework.
    static std::vector<Bundle*> allBundles();
    // The frameworks among the modules loaded in the process, in load order.
    static std::vector<Bundle*> allFrameworks();

    const std::string& bundlePath() const { return path_; }
    std::string resourcePath() const;
    std::string builtInPlugInsPath() const;
    std::string privateFrameworksPath() const;
    // The module file; empty when Info.plist names none.
    std::string executablePath() const;

    Dictionary* infoDictionary() const { return info_.get(); }
    Ref<Object> objectForInfoDictionaryKey(std::string_view key) const;
    std::string bundleIdentifier() const;

    // Loads the module (once). Its classes register with the runtime in the
    // order its registration function gives; then the did-load notification
    // goes out. Answers false when the module cannot be loaded, with the
    // reason in `error`, or in the log for a caller that does not take it.
    bool load(std::string* error = nullptr);
    // As `load`, for a plug-in whose principal class (the Info dictionary's
    // NSPrincipalClass, else its first class) must be a `required`: checked
    // before any of its classes registers, and when it is not, none does and
    // the bundle stays unloaded for good.
    bool loadRequiringPrincipalClass(Class* required, std::string* error = nullptr);
    bool isLoaded() const { return loaded_; }
    // The registered classes of this bundle's module, in registration order.
    std::vector<Class*> loadedClasses() const;
    // Loads the bundle; the class named by NSPrincipalClass, else the first class it brought.
    Class* principalClass();

    // A resource file or folder by name and type (the extension, may be empty),
    // looked up in Resources/<directory> and then in the preferred
    // localisation's folder. Names never reach outside Resources.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type,
                                               std::string_view directory = {}) const;
    // Every resource with the extension `type` (all for an empty type), sorted by name.
    std::vector<std::string> pathsForResourcesOfType(std::string_view type, std::string_view directory = {}) const;
    // An image by name, with or without its extension.
    std::optional<std::string> pathForImageResource(std::string_view name) const;

    // The names of the Resources/*.lproj folders, sorted.
    std::vector<std::string> localizations() const;
    std::vector<std::string> preferredLocalizations() const;
    std::string developmentLocalization() const;
    // The entry for `key` of the table (default "Localizable"); without one,
    // `value`, and when that is empty, the key itself.
    std::string localizedStringForKey(std::string_view key, std::string_view value, std::string_view table = {}) const;

    std::string description() const override;

protected:
    Bundle() = default;

private:
    static Bundle* registered(const std::string& canonicalPath);
    // The registered bundle of a resolved folder, made and registered on first request.
    static Bundle* madeFor(const std::string& canonicalPath);
    // Opens the module; answers why it could not, or nothing.
    std::string openModule(Class* requiredPrincipalClass);
    const Dictionary* stringTable(const std::string& table) const;
    std::vector<std::string> resourceFolders(std::string_view directory) const;

    std::string path_;
    Ref<Dictionary> info_;
    // The module as the loader knows it, once opened: its classes are found
    // by it, since the name the loader has for it is its descriptor's.
    const link_map* module_ = nullptr;
    bool loaded_ = false;
    std::string brokenModule_;
    bool isMain_ = false;
    mutable std::map<std::string, Ref<Dictionary>, std::less<>> tables_;
};

} // namespace ns
