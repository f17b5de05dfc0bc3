// What the shared test main puts back between tests that share a process.
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/runtime/Weak.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Counts runs of Lamp's class initializer over the whole process. No reset sets it back, so the
// tests compare it with a value they noted earlier.
int lampInitializations = 0;

class Lamp : public ns::Object {
    NS_OBJECT(Lamp, ns::Object)
    static void describeClass(ns::ClassBuilder<Lamp>& b) {
        b.initialize([] { ++lampInitializations; }).method("shine", &Lamp::shine);
    }
    std::string shine() const { return "steady"; }
    void flicker() { ++flickers; }
    int flickers = 0;

protected:
    Lamp() = default;
};

class Torch : public Lamp {
    NS_OBJECT(Torch, Lamp)
};

NS_DEFINE_CLASS(Lamp)
NS_DEFINE_CLASS_UNLISTED(Torch) // registered by a test, to see it forgotten after

ns::Method answering(const char* selector, const char* text) {
    // The body ignores receiver and arguments and makes its string anew on each call. It captures
    // the bare pointer, so text must outlive the method, as the string literals passed here do.
    return {selector, 0, [text](ns::Object*, ns::Object* const*) { return ns::Ref<ns::Object>(ns::String::with(text)); }};
}

TEST(ProcessReset, ClassesReturnToTheCheckpoint) {
    ns::Class* lamp = Lamp::classObject();
    lamp->ensureInitialized();
    // Taken after ensureInitialized, so the checkpoint records Lamp as initialized and the restore
    // must not bring its initializer back.
    ns::Class::Checkpoint checkpoint = ns::Class::checkpoint();
    int initializations = lampInitializations;

    lamp->addInstanceMethod(answering("shine", "flashing"));
    lamp->addInstanceMethod(answering("glow", "warm"));
    lamp->addClassMethod(answering("brightest", "sun"));
    ns::registerClass<Torch>();
    // Made before the restore and used after it: the methods added to Lamp must show through its
    // subclass, and an existing object must follow the classes back.
    auto torch = ns::make<Torch>();
    EXPECT_EQ(torch->performSelector("shine")->description(), "flashing");
    ASSERT_EQ(ns::Class::named("Torch"), Torch::classObject());

    ns::Class::restore(checkpoint);
    EXPECT_EQ(torch->performSelector("shine")->description(), "steady") << "the replaced method is back";
    EXPECT_FALSE(torch->respondsToSelector("glow"));
    EXPECT_FALSE(lamp->respondsToSelector("brightest"));
    EXPECT_EQ(ns::Class::named("Torch"), nullptr) << "registered by the test, not by a library";
    EXPECT_EQ(ns::Class::named("Lamp"), lamp);
    EXPECT_EQ(lampInitializations, initializations) << "initialized before the checkpoint";
}

TEST(ProcessReset, ClassInitializersRunAgainAfterARestore) {
    ns::Class::Checkpoint checkpoint = ns::Class::checkpoint();
    int before = lampInitializations;
    ns::make<Torch>();
    ns::make<Torch>();
    ns::Class::restore(checkpoint);
    ns::make<Lamp>();
    // The two Torch objects account for one run together and the Lamp made after the restore for
    // the second. This needs Lamp to be uninitialized at the checkpoint, since the restore returns
    // to that state.
    EXPECT_EQ(lampInitializations, before + 2);
}

TEST(ProcessReset, LeftoverTimersDeferredCallsAndObserversAreDropped) {
    auto lamp = ns::make<Lamp>();
    auto observer = ns::make<ns::Object>();
    int heard = 0;
    ns::NotificationCenter::defaultCenter()->addObserver(observer, "Switch", nullptr, [&](ns::Notification*) { ++heard; });
    // Even with a delay of 0 the call waits for the run loop, which this test does not run, so its
    // timer and its hold on lamp are still there below.
    ns::performSelector(lamp, "shine", nullptr, 0);
    // An infinite date means that no timer is waiting in this mode.
    EXPECT_FALSE(std::isinf(ns::RunLoop::mainRunLoop()->nextTimerFireDate(ns::NSDefaultRunLoopMode)));
    EXPECT_GT(lamp->retainCount(), 1u) << "the deferred call holds the lamp";

    ns::resetProcessState();
    EXPECT_TRUE(std::isinf(ns::RunLoop::mainRunLoop()->nextTimerFireDate(ns::NSDefaultRunLoopMode)));
    EXPECT_EQ(lamp->retainCount(), 1u);
    ns::NotificationCenter::defaultCenter()->postNotificationName("Switch", nullptr);
    EXPECT_EQ(heard, 0);
}

TEST(SharedInstance, IsMadeOnceOnFirstUseAndForgottenByTheProcessReset) {
    static ns::SharedInstance<Lamp> shared;
    EXPECT_EQ(shared.existing(), nullptr);
    Lamp* lamp = shared.get();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(shared.get(), lamp);
    EXPECT_EQ(shared.existing(), lamp);
    // A weak reference does not keep the Lamp alive, so its turning null shows that the object is
    // gone and not merely forgotten by shared. The plain pointer must not be followed after the
    // reset.
    ns::Weak<Lamp> watched(lamp);

    ns::resetProcessState();
    EXPECT_EQ(shared.existing(), nullptr);
    EXPECT_EQ(watched.get(), nullptr) << "the reset let the instance go";
    Lamp* made = shared.get([] { return ns::make<Torch>(); });
    EXPECT_TRUE(ns::isa<Torch>(made)) << "made by the given maker after the reset";
}

} // namespace
