#include "QVKFoundation/KLTPlugin.h"
#include "QVKFoundation/QVKFrameworkWithPlugins.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "support/ScratchHome.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// A framework that loads the tests' "kitsplugin" bundles from the program's
// plug-in folder and from a scratch folder of broken ones, and records what it hears.
class QVKTestPluginFramework : public QVKFrameworkWithPlugins {
    NS_OBJECT(QVKTestPluginFramework, QVKFrameworkWithPlugins)
    struct Meta : QVKFrameworkWithPlugins::Meta {
        std::string bundleTypeExtension() const override { return "kitsplugin"; }
        bool bundleShouldLoad(ns::Bundle* bundle) const override {
            return !refuseAll && QVKFrameworkWithPlugins::Meta::bundleShouldLoad(bundle);
        }
        void bundleDidLoad(ns::Bundle* bundle) const override { announced.push_back(bundle->bundlePath()); }
        bool defersBundleLoading() const override { return defers; }
        std::vector<std::string> pluginSearchPaths() const override {
            auto paths = QVKFrameworkWithPlugins::Meta::pluginSearchPaths();
            paths.push_back(scratch);
            return paths;
        }
        inline static bool refuseAll = false;
        inline static bool defers = false;
        inline static std::vector<std::string> announced;
        inline static std::string scratch;
    };
};
NS_DEFINE_CLASS(QVKTestPluginFramework)

class QVKFrameworkWithPluginsTest : public testing::Test {
protected:
    void SetUp() override {
        folder_.write("Garbled.kitsplugin/Info.plist", "<plist><dict><key>x");
        folder_.write("Hollow.kitsplugin/Info.plist",
                      "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>Hollow.so</string>"
                      "<key>NSPrincipalClass</key><string>QVKHollowPlugin</string></dict></plist>");
        // An executable that is a named pipe: the loader would wait for a writer.
        folder_.write("Piped.kitsplugin/Info.plist",
                      "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>Piped.so</string></dict></plist>");
        ::mkfifo((scratch_ + "/Piped.kitsplugin/Piped.so").c_str(), 0600);
        std::filesystem::create_symlink(scratch_ + "/Loop.kitsplugin", scratch_ + "/Loop.kitsplugin");
        // The stray plug-in's module under a principal class of the wrong kind
        // defined elsewhere (here, in the test program).
        folder_.write("Elsewhere.kitsplugin/Info.plist",
                      "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>Elsewhere.so</string>"
                      "<key>NSPrincipalClass</key><string>QVKTestPluginFramework</string></dict></plist>");
        std::filesystem::copy_file(pluginPath("KitsStrayPlugin") + "/KitsStrayPlugin.so",
                                   scratch_ + "/Elsewhere.kitsplugin/Elsewhere.so");
        // A plug-in whose library throws while it is set up, which would end the process.
        std::filesystem::copy(ns::Bundle::mainBundle()->builtInPlugInsPath() + "/KitsThrowingPlugin.kitsthrowing",
                              scratch_ + "/Throwing.kitsplugin");
        Meta::scratch = scratch_;
        Meta::announced.clear();
        Meta::refuseAll = false;
        Meta::defers = false;
    }
    using Meta = QVKTestPluginFramework::Meta;
    static Meta* framework() { return ns::metaclassCast<QVKTestPluginFramework>(QVKTestPluginFramework::classObject()); }
    static std::string pluginPath(const char* name) {
        return ns::Bundle::mainBundle()->builtInPlugInsPath() + "/" + name + ".kitsplugin";
    }
    ScratchHome home_; // where the verdicts on modules are kept
    ScratchFolder folder_;
    const std::string& scratch_ = folder_.path();
};

// Runs before the loading test in a shared process: once loaded, a module stays.
TEST_F(QVKFrameworkWithPluginsTest, ABundleItRefusesIsNeitherLoadedNorAnnounced) {
    Meta::refuseAll = true;
    EXPECT_TRUE(framework()->loadFrameworkExtensionsOfType("kitsplugin").empty());
    EXPECT_TRUE(Meta::announced.empty());
    EXPECT_FALSE(ns::Bundle::bundleWithPath(pluginPath("KitsPlugin"))->isLoaded());
}

TEST_F(QVKFrameworkWithPluginsTest, LoadsGoodPluginsAndReportsTheBadOnes) {
    ns::LogCapture log;
    ns::Ref<ns::Object> result = QVKTestPluginFramework::classObject()->performSelector(
        "loadFrameworkExtensionsOfType:",
        QVKTestPluginFramework::classObject()->performSelector("bundleTypeExtension").get());

    std::string good = pluginPath("KitsPlugin");
    EXPECT_EQ(Meta::announced, std::vector<std::string>{good});
    auto* loaded = ns::dynamicCast<ns::Array>(result.get());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->count(), 1u);
    EXPECT_EQ(loaded->objectAtIndex(0), ns::Bundle::bundleWithPath(good));

    EXPECT_TRUE(log.contains("KitsStrayPlugin.kitsplugin: its principal class QVKStrayPlugin is not a KLTPlugin"));
    EXPECT_TRUE(log.contains("Elsewhere.kitsplugin: its principal class QVKTestPluginFramework is not a KLTPlugin"));
    EXPECT_TRUE(log.contains("skipped plug-in " + scratch_ + "/Garbled.kitsplugin"));
    EXPECT_TRUE(log.contains("skipped plug-in " + scratch_ + "/Hollow.kitsplugin"));
    EXPECT_TRUE(log.contains("skipped plug-in " + scratch_ + "/Piped.kitsplugin: cannot load the bundle"));
    EXPECT_TRUE(log.contains("Piped.so: it is not a regular file"));
    EXPECT_TRUE(log.contains("skipped plug-in " + scratch_ +
                             "/Loop.kitsplugin: it is a symbolic link that leads back to itself"));
    EXPECT_TRUE(log.contains("skipped plug-in " + scratch_ +
                             "/Throwing.kitsplugin: its library threw while it was set up: "
                             "the plug-in's settings are missing"));
    EXPECT_FALSE(ns::Class::named("QVKThrowingPlugin"));
    // A bad bundle is reported once, and nothing of the one of the wrong kind registers.
    for (const char* bundle : {"KitsStrayPlugin.kitsplugin", "Elsewhere.kitsplugin", "Piped.kitsplugin",
                               "Hollow.kitsplugin", "Throwing.kitsplugin"})
        EXPECT_EQ(std::count_if(log.messages().begin(), log.messages().end(),
                                [&](const std::string& line) { return line.find(bundle) != std::string::npos; }),
                  1)
            << bundle;
    EXPECT_FALSE(ns::Class::named("QVKStrayPlugin"));
    EXPECT_FALSE(ns::Class::named("QVKStrayInspector"));
    std::string again;
    EXPECT_FALSE(ns::Bundle::bundleWithPath(pluginPath("KitsStrayPlugin"))->load(&again));
    EXPECT_NE(again.find("is not a KLTPlugin"), std::string::npos) << again;

    // The principal class finds its own bundle, by call and by selector.
    ns::Class* principal = ns::Class::named("QVKTestPlugin");
    ASSERT_TRUE(principal);
    EXPECT_EQ(ns::metaclassCast<KLTPlugin>(principal)->bundle(), ns::Bundle::bundleWithPath(good));
    EXPECT_EQ(principal->performSelector("bundle").get(), ns::Bundle::bundleWithPath(good));

    // A second pass finds nothing new to load.
    Meta::announced.clear();
    EXPECT_TRUE(framework()->loadFrameworkExtensionsOfType("kitsplugin").empty());
    EXPECT_TRUE(Meta::announced.empty());
}

std::string waitingInfo(const std::string& name, const std::string& superclass) {
    return "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>" + name +
           ".so</string><key>NSPrincipalClass</key><string>QVK" + name + "Plugin</string>"
           "<key>QVBundleClasses</key><dict><key>QVK" + name + "Plugin</key><string>" + superclass +
           "</string></dict></dict></plist>";
}

TEST_F(QVKFrameworkWithPluginsTest, ADeferringFrameworkLoadsAPluginWhenOneOfItsClassesIsNeeded) {
    ns::LogCapture log;
    Meta::defers = true;
    // Listed as no KLTPlugin: loaded at once, and refused as before.
    folder_.write("Unlisted.kitswaiting/Info.plist", waitingInfo("Unlisted", "NSObject"));
    // Listed as a KLTPlugin, but its module is missing: that shows when it is needed.
    folder_.write("Listed.kitswaiting/Info.plist", waitingInfo("Listed", "KLTPlugin"));
    std::string path = ns::Bundle::mainBundle()->builtInPlugInsPath() + "/KitsWaitingPlugin.kitswaiting";
    ns::Bundle* waiting = ns::Bundle::bundleWithPath(path);
    ASSERT_TRUE(waiting);

    EXPECT_TRUE(framework()->loadFrameworkExtensionsOfType("kitswaiting").empty());
    EXPECT_FALSE(waiting->isLoaded());
    EXPECT_TRUE(Meta::announced.empty());
    EXPECT_TRUE(log.contains("skipped plug-in " + scratch_ + "/Unlisted.kitswaiting"));
    EXPECT_FALSE(log.contains("Listed.kitswaiting"));

    ns::Class* principal = ns::Class::named("QVKWaitingTestPlugin");
    ASSERT_TRUE(principal);
    EXPECT_TRUE(waiting->isLoaded());
    EXPECT_EQ(Meta::announced, std::vector<std::string>{waiting->bundlePath()});
    EXPECT_EQ(ns::metaclassCast<KLTPlugin>(principal)->bundle(), waiting);

    EXPECT_FALSE(ns::Class::named("QVKListedPlugin"));
    EXPECT_TRUE(log.contains("Listed.kitswaiting: the executable"));
    EXPECT_EQ(Meta::announced.size(), 1u) << "a bundle that fails to load is not announced";
}

} // namespace
