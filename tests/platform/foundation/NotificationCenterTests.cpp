/*
 * Drives a NotificationCenter through callbacks and selectors that write to one shared string
 * journal. A test registers observers, posts, and then compares the whole journal, so a wrong
 * order, a missing call and a surplus call all show up in one check. GoogleTest builds a new
 * fixture for each test, so the center and the journal start empty. The last test replaces
 * hand-written expectations with a small model that is updated beside the center during a random
 * run.
 */
#include "VirtualTime.h"

#include "foundation/runtime/Exception.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/text/String.h"

#include <gmock/gmock.h>
#include <random>

using ns::Notification;
using ns::NotificationCenter;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    // An observer that notes "label:name" for each delivery.
    ns::Ref<Recorder> observe(const std::string& label, std::string_view name, ns::Object* object) {
        // The returned Ref is what keeps the registration going: the center does not keep an
        // observer alive, so a caller that drops the result ends the registration at once.
        auto observer = ns::make<Recorder>(label, journal);
        center->addObserver(observer, name, object,
                            [this, label](Notification* n) { journal.push_back(label + ":" + n->name()); });
        return observer;
    }

    ns::Ref<NotificationCenter> center = ns::make<NotificationCenter>();
    std::vector<std::string> journal;
    ns::Ref<ns::Object> document = ns::String::with("document");
    ns::Ref<ns::Object> otherDocument = ns::String::with("document"); // equal, not identical
};

TEST_F(NotificationCenterTest, DeliversByNameAndObjectInRegistrationOrder) {
    auto byBoth = observe("both", "Changed", document);
    auto byName = observe("name", "Changed", nullptr);
    auto byObject = observe("object", "", document);
    auto everything = observe("all", "", nullptr);
    auto otherName = observe("other", "Saved", nullptr);

    // An empty name or a null object in a registration matches anything. This post therefore
    // reaches the first four observers, and only "other", which asked for "Saved", stays silent.
    center->postNotificationName("Changed", document);
    EXPECT_THAT(journal, ElementsAre("both:Changed", "name:Changed", "object:Changed", "all:Changed"));
    journal.clear();
    center->postNotificationName("Changed", otherDocument); // senders match by identity
    EXPECT_THAT(journal, ElementsAre("name:Changed", "all:Changed"));
    journal.clear();
    // A post without a sender does not match a registration that names an object, so "object" is
    // skipped although its name is a wildcard.
    center->postNotificationName("Saved", nullptr);
    EXPECT_THAT(journal, ElementsAre("all:Saved", "other:Saved"));
}

TEST_F(NotificationCenterTest, SelectorObserversReceiveTheNotificationWithItsUserInfo) {
    auto observer = ns::make<Recorder>("r", journal);
    center->addObserver(observer, "ping", "Tick", nullptr);
    center->addObserver(observer, "take:", "Tock", nullptr);
    ns::Ref<ns::Dictionary> seenInfo;
    auto inspector = ns::make<Recorder>("i", journal);
    // This observer writes nothing to the journal, which is why two entries are expected below
    // from three registrations.
    center->addObserver(inspector, "Tock", nullptr, [&](Notification* n) { seenInfo = n->userInfo(); });
    auto info = ns::make<ns::Dictionary>();
    center->postNotificationName("Tick", nullptr);
    center->postNotificationName("Tock", document, info);
    // An assertion, because the next lines index the journal and must not run if it is shorter.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], "r.ping");
    EXPECT_THAT(journal[1], testing::StartsWith("r.take:<Notification Tock object: document"));
    // Compared by pointer: the callback receives the very dictionary that was posted.
    EXPECT_EQ(seenInfo.get(), info.get());
    // The selectors accepted above take no argument or one; this one takes two and is refused at
    // registration, before anything is posted.
    EXPECT_THROW(center->addObserver(observer, "moveBy:y:", "Tick", nullptr), ns::Exception);
    // The empty name is the wildcard of registrations, so it cannot be the name of a post.
    EXPECT_THROW(center->postNotificationName("", nullptr), ns::Exception);
}

TEST_F(NotificationCenterTest, RemovesAllOrByNameOrByObject) {
    auto observer = ns::make<Recorder>("r", journal);
    // One observer holds all three registrations here, so the label identifies the registration
    // and shows which of them survived.
    auto note = [&](const char* label) {
        return [this, label](Notification* n) { journal.push_back(std::string(label) + ":" + n->name()); };
    };
    center->addObserver(observer, "A", document, note("A-doc"));
    center->addObserver(observer, "A", otherDocument, note("A-other"));
    center->addObserver(observer, "B", document, note("B-doc"));
    center->removeObserver(observer, "A", document);
    center->postNotificationName("A", document);
    center->postNotificationName("A", otherDocument);
    center->postNotificationName("B", document);
    EXPECT_THAT(journal, ElementsAre("A-other:A", "B-doc:B"));
    // An empty name also works as a wildcard in a removal. This drops "A-other" by its object
    // alone and leaves "B-doc", whose object is a different one.
    center->removeObserver(observer, "", otherDocument);
    journal.clear();
    center->postNotificationName("A", otherDocument);
    center->postNotificationName("B", document);
    EXPECT_THAT(journal, ElementsAre("B-doc:B"));
    center->removeObserver(observer);
    journal.clear();
    center->postNotificationName("B", document);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(NotificationCenterTest, ObserverRemovedOrDestroyedDuringAPostIsNotCalledAfterwards) {
    // Declared ahead of the callback, which captures them by reference; they are filled in before
    // the post runs it. Keeping "late" out here lets its registration survive until the second
    // post.
    ns::Ref<Recorder> second, third, late;
    auto first = ns::make<Recorder>("first", journal);
    center->addObserver(first, "Closed", nullptr, [&](Notification*) {
        journal.push_back("first");
        // "second" and "third" were both registered when the post began, so the center has to
        // notice in the middle of delivery that one is unregistered and the other gone.
        center->removeObserver(second);
        third = nullptr; // dies without unregistering
        late = observe("late", "Closed", nullptr); // added during the post: hears later posts only
    });
    second = observe("second", "Closed", nullptr);
    third = observe("third", "Closed", nullptr);
    center->postNotificationName("Closed", nullptr);
    EXPECT_THAT(journal, ElementsAre("first"));
    // Without this the second post would run the callback again, which would write "first" once
    // more and replace "late".
    center->removeObserver(first);
    center->postNotificationName("Closed", nullptr);
    EXPECT_THAT(journal, ElementsAre("first", "late:Closed"));
}

TEST_F(NotificationCenterTest, AnObserverDestroyedWithoutUnregisteringIsNeverCalled) {
    std::vector<std::string> deaths;
    Recorder::deaths = &deaths;
    observe("transient", "Changed", nullptr); // dies at once
    EXPECT_THAT(deaths, ElementsAre("transient"));
    center->postNotificationName("Changed", nullptr); // a call would read freed memory
    EXPECT_THAT(journal, IsEmpty());
    // The pointer is static and the vector is local, so it must be cleared before the test
    // returns. The checks above are EXPECTs, which do not return early, so a failed one still gets
    // here.
    Recorder::deaths = nullptr;
}

// Many observers coming and going in every way, against the plain rule that
// each post reaches the live registrations that match it, oldest first.
TEST_F(NotificationCenterTest, ManyRegistrationsComingAndGoingDeliverAsTheRuleSays) {
    // The model's record of one registration. The observer is kept as an index because the
    // Recorder in that slot can be replaced, and ended registrations are only marked, so the
    // vector stays in order of registration.
    struct Expected {
        int id;
        std::size_t observer;
        std::string name;
        ns::Object* object;
        bool live = true;
    };
    std::vector<Expected> expected;
    std::vector<ns::Ref<Recorder>> observers;
    for (int i = 0; i < 6; ++i) observers.push_back(ns::make<Recorder>("o" + std::to_string(i), journal));
    const std::vector<std::string> names{"A", "B", ""};
    const std::vector<ns::Object*> objects{document.get(), otherDocument.get(), nullptr};
    // A fixed seed repeats the same sequence on each run, so the step number in a failure message
    // leads back to the same state.
    std::mt19937 random(7);
    auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    int nextId = 0;
    for (int step = 0; step < 4000; ++step) {
        std::size_t who = pick(observers.size());
        auto forget = [&](auto matches) {
            for (Expected& e : expected)
                if (e.observer == who && matches(e)) e.live = false;
        };
        // Out of ten draws, four register, one removes by name and object, one ends everything an
        // observer has, and four post and compare.
        switch (pick(10)) {
        case 0: case 1: case 2: case 3: {
            Expected e{nextId++, who, names[pick(3)], objects[pick(3)]};
            center->addObserver(observers[who], e.name, e.object,
                                [this, id = e.id](Notification*) { journal.push_back(std::to_string(id)); });
            expected.push_back(e);
            break;
        }
        case 4: {
            std::string name = names[pick(3)];
            ns::Object* object = objects[pick(3)];
            center->removeObserver(observers[who], name, object);
            // The wildcards belong to the removal, not to the registration. Removing "B" with a
            // null object ends the "B" registrations for any sender, but one made with an empty
            // name stays live, since "" is not equal to "B".
            forget([&](const Expected& e) { return (name.empty() || e.name == name) && (!object || e.object == object); });
            break;
        }
        case 5:
            // Either branch ends all registrations of this slot. In the second, the slot held the
            // only reference, so the old Recorder dies here and its successor starts with no
            // registrations.
            if (pick(2)) center->removeObserver(observers[who]);
            else observers[who] = ns::make<Recorder>("o" + std::to_string(who), journal); // dies registered
            forget([](const Expected&) { return true; });
            break;
        default: {
            // Picks from the first two names only, because posting the empty name raises.
            std::string name = names[pick(2)];
            ns::Object* object = objects[pick(3)];
            journal.clear();
            center->postNotificationName(name, object);
            std::vector<std::string> want;
            for (const Expected& e : expected)
                if (e.live && (e.name.empty() || e.name == name) && (!e.object || e.object == object))
                    want.push_back(std::to_string(e.id));
            ASSERT_EQ(journal, want) << "step " << step << ": " << name;
        }
        }
    }
}

} // namespace
