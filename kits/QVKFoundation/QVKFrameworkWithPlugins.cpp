#include "QVKFoundation/QVKFrameworkWithPlugins.h"

#include "QVKFoundation/KLTPlugin.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <algorithm>
#include <set>

NS_DEFINE_CLASS(QVKFrameworkWithPlugins)

void QVKFrameworkWithPlugins::describeClass(ns::ClassBuilder<QVKFrameworkWithPlugins>& b) {
    NS_METHODS(b, Meta::bundleTypeExtension, Meta::bundlePrincipalClass, Meta::bundleShouldLoad,
               Meta::bundleDidLoad);
    b.classMethod("loadFrameworkExtensionsOfType:", &Meta::loadFrameworkExtensionsOfType);
}

std::string QVKFrameworkWithPlugins::Meta::bundleTypeExtension() const { return "plugin"; }

ns::Class* QVKFrameworkWithPlugins::Meta::bundlePrincipalClass() const { return KLTPlugin::classObject(); }

bool QVKFrameworkWithPlugins::Meta::bundleShouldLoad(ns::Bundle*) const { return true; }

void QVKFrameworkWithPlugins::Meta::bundleDidLoad(ns::Bundle*) const {}

std::vector<std::string> QVKFrameworkWithPlugins::Meta::pluginSearchPaths() const {
    std::vector<std::string> paths{ns::Bundle::mainBundle()->builtInPlugInsPath()};
    if (ns::Bundle* own = bundle()) {
        std::string ownPath = own->builtInPlugInsPath();
        if (ownPath != paths.front()) paths.push_back(std::move(ownPath));
    }
    return paths;
}

namespace {

bool hasExtension(const std::string& name, std::string_view extension) {
    return name.size() > extension.size() + 1 && name.ends_with(extension) &&
           name[name.size() - extension.size() - 1] == '.';
}

} // namespace

std::vector<ns::Ref<ns::Bundle>>
QVKFrameworkWithPlugins::Meta::loadFrameworkExtensionsOfType(const std::string& extension) const {
    std::vector<ns::Ref<ns::Bundle>> loaded;
    if (extension.empty()) return loaded;
    ns::Class* required = bundlePrincipalClass();
    std::set<std::string> seenNames;
    for (const std::string& folder : pluginSearchPaths()) {
        auto names = ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(folder);
        if (!names) continue;
        for (const std::string& entry : *names) {
            if (!hasExtension(entry, extension)) continue;
            std::string path = folder + "/" + entry;
            // A plug-in of the application's folder stands in for one of the same name further on.
            if (!seenNames.insert(entry).second) {
                ns::Log("%@: skipped plug-in %@, one of that name is loaded from an earlier folder", name(), path);
                continue;
            }
            ns::Bundle* plugin = nullptr;
            try {
                plugin = ns::Bundle::bundleWithPath(path);
            } catch (const ns::Exception& e) {
                ns::Log("%@: skipped plug-in %@: %@", name(), path, e.reason());
                continue;
            }
            if (!plugin || plugin->isLoaded() || !bundleShouldLoad(plugin)) continue;
            std::string error;
            if (!plugin->load(&error)) {
                ns::Log("%@: skipped plug-in %@: %@", name(), path, error);
                continue;
            }
            // The module is in the process now whatever its principal class is
            // (a module is never unloaded), but a plug-in of the wrong kind is
            // not announced.
            ns::Class* principal = plugin->principalClass();
            if (!principal) {
                ns::Log("%@: skipped plug-in %@: it has no principal class", name(), path);
                continue;
            }
            if (required && !principal->isSubclassOfClass(required)) {
                ns::Log("%@: skipped plug-in %@: its principal class %@ is not a %@", name(), path,
                        principal->name(), required->name());
                continue;
            }
            bundleDidLoad(plugin);
            loaded.emplace_back(plugin);
        }
    }
    return loaded;
}
