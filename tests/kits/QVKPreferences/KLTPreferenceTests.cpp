/*
 * Checks preferences without a panel: lookup by name, the defaults domain a value is stored in,
 * change announcements, slider limits and the reading of stored text. Most tests go through the
 * shared manager or the standard user defaults, state that does not belong to a single test.
 * Changes are observed both by notification and by a delegate object.
 */
#include "PreferenceTestGroups.h"

#include "QVKPreferences/KLTPreferenceManager.h"

#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

namespace {

// A tool box that hears of its row count through the delegate call.
class ToolBoxListener : public ns::Object {
    NS_OBJECT(ToolBoxListener, ns::Object)
    static void describeClass(ns::ClassBuilder<ToolBoxListener>& b) {
        // Makes the method callable by selector name, which is how the announcement reaches the
        // delegate.
        NS_METHODS(b, preferenceToolBoxMaximumRowsDidChange);
    }
    void preferenceToolBoxMaximumRowsDidChange(ns::Notification* notification) {
        // The notification's object describes itself as its value, so a change to 8 is recorded as
        // the name followed by " 8".
        heard.push_back(notification->name() + " " + notification->object()->description());
    }
    std::vector<std::string> heard;
};
NS_DEFINE_CLASS(ToolBoxListener)

class KLTPreferenceTest : public testing::Test {
protected:
    void SetUp() override {
        ns::registerClass<LaunchTestGroup>();
        ns::registerClass<SavingTestGroup>();
    }
    KLTPreferenceManager* manager() { return KLTPreferenceManager::sharedPreferenceManager(); }
};

TEST_F(KLTPreferenceTest, GroupsRegisterThroughInitAndPreferencesAreFoundByName) {
    auto launch = ns::make<LaunchTestGroup>();
    // Called by selector to show that init is reachable at run time and gives back the same
    // object.
    EXPECT_EQ(launch->performSelector("init").get(), launch.get());
    auto saving = ns::make<SavingTestGroup>();
    saving->initWithDomainName("org.quivera.saving");
    EXPECT_EQ(launch->identifier(), "LaunchTestGroup");
    EXPECT_EQ(saving->domainName(), "org.quivera.saving");

    // Takes the whole path by class and selector names, with a boxed argument and a boxed result,
    // so the runtime descriptions are tested and not just the C++ methods.
    ns::Ref<ns::Object> preference = ns::Class::named("KLTPreferenceManager")
                                         ->performSelector("sharedPreferenceManager")
                                         ->performSelector("preferenceNamed:", ns::String::with("startupOpenToolBox").get());
    ASSERT_TRUE(preference);
    EXPECT_TRUE(ns::fromObject<bool>(preference->performSelector("BOOLValue").get()));
    EXPECT_EQ(manager()->preferenceNamed("toolBoxMaximumRows")->intValue(), 15);
    EXPECT_EQ(manager()->preferenceNamed("saveBackups")->group(), saving.get());
    EXPECT_EQ(manager()->preferenceNamed("noSuchPreference"), nullptr);
    // Display order, not registration order.
    auto groups = manager()->preferenceGroups();
    ASSERT_EQ(groups.size(), 2u);
    // Saving was made last but has display order 5 against 10, so it comes first.
    EXPECT_EQ(groups[0], saving);
    EXPECT_EQ(groups[1], launch);

    // Values live in the group's domain, else the application's.
    manager()->preferenceNamed("saveBackups")->setBOOLValue(true);
    manager()->preferenceNamed("startupOpenToolBox")->setBOOLValue(false);
    ns::UserDefaults* defaults = ns::UserDefaults::standardUserDefaults();
    EXPECT_TRUE(ns::fromObject<bool>(defaults->persistentDomainForName("org.quivera.saving")->objectForKey("saveBackups")));
    // The saving group was given a domain of its own, so its value must not show up in the
    // standard lookup.
    EXPECT_FALSE(defaults->objectForKey("saveBackups"));
    // Presence is asserted first because a missing key would read as false too, and the next check
    // alone would prove nothing.
    ASSERT_TRUE(defaults->objectForKey("startupOpenToolBox"));
    EXPECT_FALSE(defaults->boolForKey("startupOpenToolBox"));
}

TEST_F(KLTPreferenceTest, AChangeIsAnnouncedByNameToAllAndToTheDelegate) {
    // The only reference held here ends with this statement. The lookup that follows works because
    // the manager keeps the group.
    ns::make<LaunchTestGroup>()->init();
    KLTPreference* rows = manager()->preferenceNamed("toolBoxMaximumRows");
    auto listener = ns::make<ToolBoxListener>();
    rows->performSelector("setDelegate:", listener.get());
    std::vector<std::string> posted;
    auto observer = ns::make<ns::Object>();
    auto* center = ns::NotificationCenter::defaultCenter();
    // A null sender hears the named notification from anyone, while the second observer listens to
    // this one preference. Both write to one list, so the list also records their order.
    center->addObserver(observer.get(), "preferenceToolBoxMaximumRowsDidChange", nullptr, [&](ns::Notification* n) {
        posted.push_back(n->name() + " " + n->object()->description());
    });
    center->addObserver(observer.get(), KLTPreferenceDidChangeNotification, rows, [&](ns::Notification* n) {
        posted.push_back(n->userInfo()->objectForKey("name")->description() + " = " +
                         n->userInfo()->objectForKey("value")->description());
    });

    rows->setIntValue(8);
    rows->setIntValue(8); // no change, no news
    // The notification named after the preference comes before the general one, and each appears
    // once although the value was set twice.
    EXPECT_EQ(posted, (std::vector<std::string>{"preferenceToolBoxMaximumRowsDidChange 8", "toolBoxMaximumRows = 8"}));
    EXPECT_EQ(listener->heard, std::vector<std::string>{"preferenceToolBoxMaximumRowsDidChange 8"});
    // Going back to the default is a change like any other: 8 becomes 15 and is announced.
    rows->resetToDefault();
    EXPECT_EQ(rows->intValue(), 15);
    EXPECT_EQ(listener->heard.back(), "preferenceToolBoxMaximumRowsDidChange 15");
    // The name is built as "preference", the preference's name with its first letter capitalised,
    // then "DidChange".
    EXPECT_EQ(rows->changeNotificationName(), "preferenceToolBoxMaximumRowsDidChange");
}

// With limits 5 and 20, a 4 is raised to 5 and a 99 lowered to 20. Zero is stored as 0 only where
// it is declared valid, and otherwise becomes 5. That exception covers zero alone: -3 still
// becomes 5.
TEST(KLTIntSliderPreference, ValuesAreHeldToTheLimits) {
    struct Case {
        bool zeroIsValid;
        int value;
        int stored;
    } cases[] = {{false, 12, 12}, {false, 4, 5}, {false, 99, 20}, {false, 0, 5}, {true, 0, 0}, {true, -3, 5}};
    for (const Case& c : cases) {
        auto limits = ns::make<ns::MutableDictionary>();
        limits->setObjectForKey(ns::toObject(5).get(), KLTPreferenceMinIntValue);
        limits->setObjectForKey(ns::toObject(20).get(), KLTPreferenceMaxIntValue);
        limits->setObjectForKey(ns::toObject(c.zeroIsValid).get(), KLTPreferenceZeroIsValid);
        auto rows = KLTIntSliderPreference::preferenceWithNameIntegerValueExtraInfo("sliderCase", 10, limits.get());
        rows->setIntValue(c.value);
        EXPECT_EQ(rows->intValue(), c.stored) << c.value << (c.zeroIsValid ? " zero valid" : "");
        // Each round uses the same preference name, so the value goes back to the default before
        // the next round starts.
        rows->resetToDefault();
    }
}

TEST(KLTPreference, StoredTextReadsAsYesOrNoAndNonPropertyListsAreRefused) {
    auto flag = KLTPreference::preferenceWithNameBOOLValue("flagFromText", false);
    // Written straight into the defaults after the preference was made, so the preference has to
    // look at the store when it is read. The text comes back as a boolean number, not as a string.
    ns::UserDefaults::standardUserDefaults()->setObjectForKey(ns::String::with("YES").get(), "flagFromText");
    EXPECT_TRUE(flag->BOOLValue());
    EXPECT_TRUE(flag->object()->isEqual(ns::Number::withBool(true).get()));
    auto any = KLTPreference::preferenceWithNameObject("anyValue", ns::String::with("%d-%m").get());
    EXPECT_EQ(any->stringValue(), "%d-%m");
    // An arbitrary object cannot be kept in a property list, so setting it raises and the earlier
    // value stays.
    EXPECT_THROW(any->setObject(ns::make<ToolBoxListener>().get()), ns::Exception);
    EXPECT_EQ(any->stringValue(), "%d-%m");
}

} // namespace
