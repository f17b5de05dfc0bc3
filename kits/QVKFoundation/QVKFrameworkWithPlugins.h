#pragma once
// A framework class that loads plug-in bundles. A subclass names the bundle
// extension and the class every principal class must derive from, may refuse
// bundles before they load, and hears of each bundle that loaded:
//
//   struct Meta : QVKFrameworkWithPlugins::Meta {
//       std::string bundleTypeExtension() const override { return "qvui"; }
//       ns::Class* bundlePrincipalClass() const override { return QVPlugin::classObject(); }
//       void bundleDidLoad(ns::Bundle* bundle) const override { ... }
//   };
//   ...
//   ns::metaclassCast<QuiveraUIFramework>(cls)->loadFrameworkExtensionsOfType("qvui");
//
// Plug-ins are looked for in the application's plug-in folder, then in the
// framework's own (when that is another folder), in name order inside each.
#include "QVKFoundation/QVKFramework.h"

#include <string>
#include <string_view>
#include <vector>

class NS_EXPORT QVKFrameworkWithPlugins : public QVKFramework {
    NS_OBJECT(QVKFrameworkWithPlugins, QVKFramework)
    struct Meta : QVKFramework::Meta {
        // The extension of the plug-in bundles this framework loads ("plugin").
        virtual std::string bundleTypeExtension() const;
        // The class every plug-in's principal class must be or derive from (KLTPlugin).
        virtual ns::Class* bundlePrincipalClass() const;
        // Asked before a bundle is loaded; a NO skips it silently.
        virtual bool bundleShouldLoad(ns::Bundle* bundle) const;
        // Told after a bundle loaded and its principal class passed the test.
        virtual void bundleDidLoad(ns::Bundle* bundle) const;
        // Whether a bundle whose Info dictionary lists its classes may wait
        // to load until one of them is first needed (NO).
        virtual bool defersBundleLoading() const;
        // Of a framework that defers, whether `bundle` loads at launch all the
        // same: YES for one the build marked to.
        virtual bool bundleLoadsAtLaunch(ns::Bundle* bundle) const;
        // The folders searched for plug-ins, in order, without repeats.
        virtual std::vector<std::string> pluginSearchPaths() const;

        // Loads every bundle with the extension `extension` in the search
        // folders that is not loaded yet, and answers those that loaded and
        // passed, in load order. A bundle that cannot be read or loaded, or
        // whose principal class is missing or of the wrong kind, is logged and
        // skipped; so is one whose module would end the process while it is
        // set up (QVKModuleCheck.h). The others still load.
        std::vector<ns::Ref<ns::Bundle>> loadFrameworkExtensionsOfType(const std::string& extension) const;

    private:
        ns::Bundle* pluginToLoad(const std::string& path, std::string& skipped) const;
        ns::Bundle* loadPlugin(ns::Bundle* plugin, ns::Class* required, std::string& skipped) const;
    };
    static void describeClass(ns::ClassBuilder<QVKFrameworkWithPlugins>& b);

protected:
    QVKFrameworkWithPlugins() = default;
};
