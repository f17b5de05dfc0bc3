#include "QVKFoundation/QVKFrameworkWithPlugins.h"

#include "QVKFoundation/KLTPlugin.h"
#include "QVKFoundation/QVKModuleCheck.h"
#include "foundation/files/BundlesOnDemand.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>
#include <set>
#include <sys/stat.h>

NS_DEFINE_CLASS(QVKFrameworkWithPlugins)

void QVKFrameworkWithPlugins::describeClass(ns::ClassBuilder<QVKFrameworkWithPlugins>& b) {
    NS_METHODS(b, Meta::bundleTypeExtension, Meta::bundlePrincipalClass, Meta::bundleShouldLoad,
               Meta::bundleDidLoad, Meta::defersBundleLoading, Meta::bundleLoadsAtLaunch);
    b.classMethod("loadFrameworkExtensionsOfType:", &Meta::loadFrameworkExtensionsOfType);
}

std::string QVKFrameworkWithPlugins::Meta::bundleTypeExtension() const { return "plugin"; }

ns::Class* QVKFrameworkWithPlugins::Meta::bundlePrincipalClass() const { return KLTPlugin::classObject(); }

bool QVKFrameworkWithPlugins::Meta::bundleShouldLoad(ns::Bundle*) const { return true; }

void QVKFrameworkWithPlugins::Meta::bundleDidLoad(ns::Bundle*) const {}

bool QVKFrameworkWithPlugins::Meta::defersBundleLoading() const { return false; }

// The build marks a bundle whose loading does more than register its classes.
bool QVKFrameworkWithPlugins::Meta::bundleLoadsAtLaunch(ns::Bundle* bundle) const {
    return bundle && bundle->objectForInfoDictionaryKey(ns::QVBundleLoadsAtLaunchKey) != nullptr;
}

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

// Why the path named like a plug-in is no bundle folder.
std::string whyNotABundle(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return "it is not a folder";
    if (errno == ELOOP) return "it is a symbolic link that leads back to itself";
    if (errno == ENOENT) return "it is a symbolic link that leads nowhere";
    return std::strerror(errno);
}

// Whether the bundle can be loaded when its classes are first needed: the
// framework defers, the Info dictionary lists the classes, the principal
// class is among them and of the right kind as far as the lists tell, and
// the framework does not want it at launch.
bool canWait(const QVKFrameworkWithPlugins::Meta* framework, ns::Bundle* plugin, ns::Class* required) {
    if (!framework->defersBundleLoading() || framework->bundleLoadsAtLaunch(plugin)) return false;
    std::map<std::string, std::string> classes = ns::declaredClassesOfBundle(plugin);
    auto* principal = ns::dynamicCast<ns::String>(plugin->objectForInfoDictionaryKey("NSPrincipalClass").get());
    if (classes.empty() || !principal || !classes.contains(principal->string())) return false;
    return !required || ns::declaredClassDerivesFrom(plugin, principal->string(), required);
}

// Loads the bundle, checks its principal class and announces it.
ns::Bundle* finishLoading(const QVKFrameworkWithPlugins::Meta* framework, ns::Bundle* plugin, ns::Class* required,
                          std::string& skipped) {
    // A principal class of the wrong kind is refused before any class of the
    // bundle registers; one named but defined elsewhere is checked here.
    if (!plugin->loadRequiringPrincipalClass(required, &skipped)) return nullptr;
    ns::Class* principal = plugin->principalClass();
    if (!principal) {
        skipped = "it has no principal class";
        return nullptr;
    }
    if (required && !principal->isSubclassOfClass(required)) {
        skipped = ns::format("its principal class %@ is not a %@", principal->name(), required->name());
        return nullptr;
    }
    framework->bundleDidLoad(plugin);
    return plugin;
}

} // namespace

// The bundle at `path` when it is one to load now: not loaded yet and
// wanted. Nil otherwise, with the reason in `skipped` when it is no bundle.
ns::Bundle* QVKFrameworkWithPlugins::Meta::pluginToLoad(const std::string& path, std::string& skipped) const {
    ns::Bundle* plugin = ns::Bundle::bundleWithPath(path);
    if (!plugin) {
        skipped = whyNotABundle(path);
        return nullptr;
    }
    if (plugin->isLoaded() || !bundleShouldLoad(plugin)) return nullptr;
    return plugin;
}

// The bundle loaded and announced, or nil: with the reason in `skipped` when
// it is no plug-in of this framework. A bundle that may wait for its classes
// to be needed is left to load then, and answers nil.
ns::Bundle* QVKFrameworkWithPlugins::Meta::loadPlugin(ns::Bundle* plugin, ns::Class* required,
                                                      std::string& skipped) const {
    if (canWait(this, plugin, required)) {
        const Meta* framework = this; // a class object: it lives as long as the process
        ns::loadBundleWhenItsClassesAreNeeded(plugin, [framework, required](ns::Bundle* waiting) {
            std::string reason;
            try {
                finishLoading(framework, waiting, required, reason);
            } catch (const ns::Exception& e) {
                reason = e.reason();
            } catch (const std::exception& e) {
                reason = e.what();
            }
            if (!reason.empty())
                ns::Log("%@: skipped plug-in %@: %@", framework->name(), waiting->bundlePath(), reason);
        });
        return nullptr;
    }
    return finishLoading(this, plugin, required, skipped);
}

std::vector<ns::Ref<ns::Bundle>>
QVKFrameworkWithPlugins::Meta::loadFrameworkExtensionsOfType(const std::string& extension) const {
    std::vector<ns::Ref<ns::Bundle>> loaded;
    if (extension.empty()) return loaded;
    ns::Class* required = bundlePrincipalClass();
    // Whatever a bad bundle raises skips it (see docs/kits.md for what its
    // library may do while it is set up).
    auto attempt = [this](const std::string& path, auto&& step) {
        std::string skipped;
        try {
            step(skipped);
        } catch (const ns::Exception& e) {
            skipped = e.reason();
        } catch (const std::exception& e) {
            skipped = e.what();
        }
        if (!skipped.empty()) ns::Log("%@: skipped plug-in %@: %@", name(), path, skipped);
    };
    std::vector<std::pair<std::string, ns::Ref<ns::Bundle>>> wanted; // by the path found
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
            attempt(path, [&](std::string& skipped) {
                if (ns::Bundle* plugin = pluginToLoad(path, skipped)) wanted.emplace_back(path, plugin);
            });
        }
    }
    // A module that would end the program while it is set up is refused
    // before it loads, here or when its classes are first needed.
    std::vector<std::string> modules;
    for (const auto& [path, plugin] : wanted)
        if (std::string module = plugin->executablePath(); !module.empty()) modules.push_back(module);
    std::map<std::string, std::string> endsTheProgram = QVKModuleCheck::modulesThatEndTheirLoader(modules);
    for (const auto& [path, plugin] : wanted) {
        attempt(path, [&](std::string& skipped) {
            if (auto refused = endsTheProgram.find(plugin->executablePath()); refused != endsTheProgram.end())
                skipped = refused->second;
            else if (ns::Bundle* ready = loadPlugin(plugin.get(), required, skipped))
                loaded.emplace_back(ready);
        });
    }
    return loaded;
}
