// The process-wide centre for session-wide notices: apart from the default
// centre, objects named by strings and matched by value, observers forgotten
// when they go.
#include "VirtualTime.h"

#include "foundation/runloop/DistributedNotificationCenter.h"
#include "foundation/runtime/ProcessReset.h"

#include <gmock/gmock.h>

using ns::DistributedNotificationCenter;
using ns::Notification;
using ns::NotificationCenter;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

struct DistributedCenter : ::testing::Test {
    DistributedNotificationCenter* center = DistributedNotificationCenter::defaultCenter();
    std::vector<std::string> journal;

    ns::Ref<Recorder> observe(const std::string& label, std::string_view name, std::string_view object) {
        auto observer = ns::make<Recorder>(label, journal);
        center->addObserver(observer, name, object, [this, label](Notification* n) {
            journal.push_back(label + ":" + n->name() + (n->object() ? "@" + n->object()->description() : ""));
        });
        return observer;
    }
    ~DistributedCenter() override { ns::resetProcessState(); }
};

TEST_F(DistributedCenter, IsOneCentreApartFromTheDefaultOne) {
    EXPECT_EQ(DistributedNotificationCenter::defaultCenter(), center);
    EXPECT_NE(static_cast<NotificationCenter*>(center), NotificationCenter::defaultCenter());
    EXPECT_EQ(center->className(), "NSDistributedNotificationCenter");

    auto heard = observe("d", "AppleDatePreferencesChangedNotification", "");
    NotificationCenter::defaultCenter()->postNotificationName("AppleDatePreferencesChangedNotification", nullptr);
    EXPECT_THAT(journal, IsEmpty());
    center->postNotificationName("AppleDatePreferencesChangedNotification", "");
    EXPECT_THAT(journal, ElementsAre("d:AppleDatePreferencesChangedNotification"));
}

TEST_F(DistributedCenter, MatchesObjectNamesByValue) {
    auto byName = observe("clock", "Changed", "com.example.clock");
    auto any = observe("any", "Changed", "");
    center->postNotificationName("Changed", std::string("com.example.") + "clock");
    center->postNotificationName("Changed", "com.example.other");
    center->postNotificationName("Changed", "");
    EXPECT_THAT(journal, ElementsAre("clock:Changed@com.example.clock", "any:Changed@com.example.clock",
                                     "any:Changed@com.example.other", "any:Changed"));
}

TEST_F(DistributedCenter, ForgetsRemovedAndDestroyedObserversAndAProcessReset) {
    auto kept = observe("kept", "Changed", "");
    auto removed = observe("removed", "Changed", "a");
    {
        auto gone = observe("gone", "Changed", "");
    }
    center->removeObserver(removed, "Changed", "a");
    center->postNotificationName("Changed", "a");
    EXPECT_THAT(journal, ElementsAre("kept:Changed@a"));

    journal.clear();
    ns::resetProcessState();
    center->postNotificationName("Changed", "a");
    EXPECT_THAT(journal, IsEmpty());
}

} // namespace
