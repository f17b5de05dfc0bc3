/*
 * Checks that a bundle's classes can be listed without loading it, and that a bundle put off loads
 * once, when one of its classes is first needed. The loading tests fetch a bundle by variant,
 * register a counting callback through putOff, then set it off by a name lookup, a subclass
 * enumeration or a direct load. No test unloads a bundle, so each loading test has a variant of
 * its own, and the listing test, which expects Name to be unloaded, must run before the lookup
 * test in a shared process.
 */
#include "foundation/files/BundlesOnDemand.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/Class.h"
#include "foundation/values/Formatter.h"

#include <algorithm>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

using ns::Bundle;
using ns::Class;

const std::string pluginFolder = std::string(QUIVERA_TEST_BUNDLE) + "/..";

Bundle* onDemandBundle(const std::string& variant) {
    return Bundle::bundleWithPath(pluginFolder + "/OnDemand" + variant + ".qvui");
}

bool isAmong(const std::vector<Class*>& classes, std::string_view name) {
    return std::any_of(classes.begin(), classes.end(), [name](Class* cls) { return cls->name() == name; });
}

TEST(BundlesOnDemand, TheBuildListsTheClassesAndMarksABundleThatAddsOperations) {
    struct Case {
        std::string variant;
        bool loadsAtLaunch;
    };
    for (const Case& c : {Case{"Name", false}, Case{"Category", true}}) {
        Bundle* bundle = onDemandBundle(c.variant);
        ASSERT_TRUE(bundle) << c.variant;
        // The whole map from class name to superclass name is compared, so a class too many fails
        // just as a missing one does.
        EXPECT_EQ(ns::declaredClassesOfBundle(bundle),
                  (std::map<std::string, std::string>{{"QVOnDemand" + c.variant + "Formatter", "NSFormatter"},
                                                      {"QVOnDemand" + c.variant + "Plugin", "NSObject"}}))
            << c.variant;
        EXPECT_EQ(bundle->objectForInfoDictionaryKey(ns::QVBundleLoadsAtLaunchKey) != nullptr, c.loadsAtLaunch)
            << c.variant;
        EXPECT_FALSE(bundle->isLoaded()) << "the build's look at the module leaves the program's alone";
    }
    Bundle* listed = onDemandBundle("Name");
    EXPECT_TRUE(ns::declaredClassDerivesFrom(listed, "QVOnDemandNameFormatter", ns::Formatter::classObject()));
    EXPECT_TRUE(ns::declaredClassDerivesFrom(listed, "QVOnDemandNamePlugin", ns::Object::classObject()));
    EXPECT_FALSE(ns::declaredClassDerivesFrom(listed, "QVOnDemandNamePlugin", ns::Formatter::classObject()));
    // A name the bundle does not list answers false, even for the root class.
    EXPECT_FALSE(ns::declaredClassDerivesFrom(listed, "NoSuchClass", ns::Object::classObject()));
}

// Puts the bundle off; the answer counts how often its load ran.
std::shared_ptr<int> putOff(Bundle* bundle) {
    // The callback outlives this function, so it shares ownership of the count with the test that
    // reads it.
    auto loads = std::make_shared<int>(0);
    ns::loadBundleWhenItsClassesAreNeeded(bundle, [loads](Bundle* waiting) {
        ++*loads;
        // The callback does the loading itself. When an outer load() set it off, this nested call
        // must not run it again, or the count would pass 1.
        EXPECT_TRUE(waiting->load());
    });
    return loads;
}

TEST(BundlesOnDemand, ALookupByNameLoadsTheBundleThatListsTheClassOnce) {
    Bundle* bundle = onDemandBundle("Name");
    ASSERT_TRUE(bundle);
    std::shared_ptr<int> loads = putOff(bundle);
    EXPECT_FALSE(Class::named("NoClassOfAnyBundle"));
    // The join ends the other thread's lookup before the count is read, so the 0 below covers that
    // lookup too.
    std::thread([] { EXPECT_FALSE(Class::named("QVOnDemandNameFormatter")) << "only the main thread loads"; }).join();
    EXPECT_EQ(*loads, 0);
    EXPECT_TRUE(ns::bundleWaitsForItsClasses(bundle));

    Class* formatter = Class::named("QVOnDemandNameFormatter");
    ASSERT_TRUE(formatter);
    EXPECT_TRUE(bundle->isLoaded());
    EXPECT_EQ(Bundle::bundleForClass(formatter), bundle);
    // The second class came in with the same load, so finding it leaves the count at 1.
    EXPECT_TRUE(Class::named("QVOnDemandNamePlugin"));
    EXPECT_EQ(*loads, 1);
    EXPECT_FALSE(ns::bundleWaitsForItsClasses(bundle));
}

TEST(BundlesOnDemand, EnumeratingSubclassesLoadsOnlyBundlesWithSuchAClass) {
    Bundle* bundle = onDemandBundle("Subclass");
    ASSERT_TRUE(bundle);
    std::shared_ptr<int> loads = putOff(bundle);
    // The bundle's classes derive from NSFormatter and NSObject, so asking for subclasses of
    // NSBundle must leave it waiting.
    EXPECT_FALSE(isAmong(Class::subclassesOf(Bundle::classObject()), "QVOnDemandSubclassFormatter"));
    EXPECT_EQ(*loads, 0) << "no class of the bundle derives from NSBundle";

    EXPECT_TRUE(isAmong(Class::subclassesOf(ns::Formatter::classObject()), "QVOnDemandSubclassFormatter"));
    EXPECT_EQ(*loads, 1);
    EXPECT_TRUE(bundle->isLoaded());
}

TEST(BundlesOnDemand, LoadingTheBundleOtherwiseRunsWhatWasPutOff) {
    Bundle* bundle = onDemandBundle("Load");
    ASSERT_TRUE(bundle);
    std::shared_ptr<int> loads = putOff(bundle);
    EXPECT_TRUE(bundle->load());
    EXPECT_EQ(*loads, 1);
    EXPECT_TRUE(Class::named("QVOnDemandLoadPlugin"));
    EXPECT_EQ(*loads, 1);
}

} // namespace
