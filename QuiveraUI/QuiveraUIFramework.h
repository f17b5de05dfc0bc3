#pragma once
// The user-interface framework's class. Its first use starts the framework:
// every "qvui" plug-in bundle is found (and loaded then, or when one of its
// classes is first needed: see "A class before its module loads" in
// docs/architecture.md), the "General" preferences are
// installed and the engine is told to lay pages out with the page editor
// view. It also builds the sample-documents submenus of the plug-ins in the
// application delegate's samples menu. What the start does beyond finding
// the plug-ins is wired in from QuiveraUI's top folder (app/), so that this
// class, at the bottom of the framework, names none of the folders above it.
#include "QVKFoundation/QVKFrameworkWithPlugins.h"

#include <map>
#include <string>
#include <vector>

namespace ns {
class Menu;
}

class NS_EXPORT QuiveraUIFramework : public QVKFrameworkWithPlugins {
    NS_OBJECT(QuiveraUIFramework, QVKFrameworkWithPlugins)
    struct NS_EXPORT Meta : QVKFrameworkWithPlugins::Meta {
        std::string bundleTypeExtension() const override { return "qvui"; }
        ns::Class* bundlePrincipalClass() const override;
        void bundleDidLoad(ns::Bundle* bundle) const override;
        bool defersBundleLoading() const override { return true; }
        bool bundleLoadsAtLaunch(ns::Bundle* bundle) const override;

        void setupPreferences() const;
        // Every loaded plug-in by display name; of two with one name the later stays.
        std::map<std::string, ns::Bundle*> namedPluginBundles() const;
        std::vector<std::string> arrayByFilteringBackupDocumentPaths(const std::vector<std::string>& paths) const;
        void makeSampleDocumentsMenusForBundles() const;
        void makeSampleDocumentsMenuForBundle(ns::Bundle* bundle) const;
        void makeSampleDocumentsMenuForBundleDisplayName(ns::Bundle* bundle, const std::string& name) const;
        void addSampleDocumentsToMenu(const std::vector<std::string>& paths, ns::Menu* menu) const;
        void addOpenAllItemForDocumentsToMenu(const std::string& name, const std::vector<std::string>& paths,
                                              ns::Menu* menu) const;
        std::string copyrightMessage() const;
        std::string authorMessage() const;
    };
    static void describeClass(ns::ClassBuilder<QuiveraUIFramework>& b);

    // Sends the class its first message: starts the framework once per process.
    static void start();

    // What the start does beyond finding the plug-ins, set once as the library
    // loads (app/QuiveraUILaunch.cpp).
    struct Launch {
        // Installs the preferences the user interface reads (setupPreferences).
        void (*setupPreferences)() = nullptr;
        // Runs once the plug-ins are found and the preferences installed.
        void (*didStart)() = nullptr;
        // A plug-in listing a subclass of one of these (beside the engine's
        // graphics) loads at launch.
        std::vector<ns::Class* (*)()> launchTimeBaseClasses;
    };
    static void wireLaunch(Launch launch);
    // The plug-in bundles in the order they finished loading.
    static const std::vector<ns::Ref<ns::Bundle>>& pluginBundles();
    // A bundle's display name: its principal class's `bundleDisplayName`, the
    // Info keys "CFBundleName" then "bundleDisplayName", else its file name.
    static std::string displayNameOfBundle(ns::Bundle* bundle);

protected:
    QuiveraUIFramework() = default;
};
