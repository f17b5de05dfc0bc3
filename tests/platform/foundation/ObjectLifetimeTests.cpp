// Weak links and the end of an object's life: a weak link never leads to a
// freed object, and an object that is being destroyed cannot be revived.
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts its destructions and lets a test run code in the middle of one. The hook is called from
// the destructor's body, when the members have not yet been destroyed and can still be used.
class Delegate : public ns::Object {
    NS_OBJECT(Delegate, ns::Object)
    ~Delegate() override {
        ++destroyed;
        if (whileDestroyed) whileDestroyed(this);
    }
    // Shared by all tests in the process and never reset, so a test compares it with a value read
    // beforehand.
    static inline int destroyed = 0;
    std::function<void(Delegate*)> whileDestroyed;

protected:
    Delegate() = default;
};

// Holds its delegate without keeping it alive, as views and controls will.
class Control : public ns::Object {
    NS_OBJECT(Control, ns::Object)
    ns::Weak<Delegate> delegate;

protected:
    Control() = default;
};

NS_DEFINE_CLASS(Delegate)
NS_DEFINE_CLASS(Control)

TEST(WeakLink, ReadsTheObjectWhileItLivesAndNilOnceItIsGone) {
    auto control = ns::make<Control>();
    EXPECT_FALSE(control->delegate);
    auto delegate = ns::make<Delegate>();
    control->delegate = delegate.get();
    ns::Weak<Delegate> copied = control->delegate;
    ns::Weak<ns::Object> widened(delegate);
    // Moving empties the source link, which is checked below; the new link takes over following
    // the object.
    ns::Weak<Delegate> moved = std::move(copied);
    EXPECT_EQ(control->delegate.get(), delegate.get());
    EXPECT_EQ(moved.get(), delegate.get());
    EXPECT_EQ(widened.get(), delegate.get());
    EXPECT_FALSE(copied);
    // Three links point at the object by now, yet the local Ref is its only owner.
    EXPECT_EQ(delegate->retainCount(), 1u) << "weak links do not retain";

    // Drops the only strong reference, so the object is destroyed within this statement and each
    // kind of link has to read nil right after it.
    delegate = nullptr;
    EXPECT_FALSE(control->delegate);
    EXPECT_EQ(control->delegate.get(), nullptr);
    EXPECT_EQ(moved.get(), nullptr);
    EXPECT_EQ(widened.strong(), nullptr);
}

TEST(WeakLink, ReassignedLinksFollowTheirNewObject) {
    auto first = ns::make<Delegate>();
    auto second = ns::make<Delegate>();
    ns::Weak<Delegate> link = first.get();
    link = second.get();
    // The link has moved on to the second object, so the death of the first must not clear it.
    first = nullptr;
    EXPECT_EQ(link.get(), second.get());
    link = nullptr;
    EXPECT_FALSE(link);
    EXPECT_EQ(second->retainCount(), 1u);
}

TEST(WeakLink, ReadsNilFromTheStartOfTheObjectsDestruction) {
    auto control = ns::make<Control>();
    auto delegate = ns::make<Delegate>();
    control->delegate = delegate.get();
    // Both flags start out true, so the test also fails if the hook never runs.
    bool sawItself = true;
    bool tookNewLink = true;
    delegate->whileDestroyed = [&](Delegate* dying) {
        sawItself = control->delegate.get() != nullptr;
        // Even a link newly made from a valid pointer to the dying object comes out empty.
        tookNewLink = static_cast<bool>(ns::Weak<Delegate>(dying));
    };
    delegate = nullptr;
    EXPECT_FALSE(sawItself) << "a link followed during the destruction must not reach the dying object";
    EXPECT_FALSE(tookNewLink);
}

TEST(WeakLink, AStrongLoadKeepsTheObjectForTheCaller) {
    auto delegate = ns::make<Delegate>();
    ns::Weak<Delegate> link = delegate.get();
    ns::Ref<Delegate> held = link.strong();
    int before = Delegate::destroyed;
    // The strong load owns a reference of its own, so giving up the original does not destroy the
    // object; that happens when "held" is cleared.
    delegate = nullptr;
    EXPECT_EQ(Delegate::destroyed, before);
    EXPECT_EQ(link.get(), held.get());
    held = nullptr;
    EXPECT_EQ(Delegate::destroyed, before + 1);
    EXPECT_FALSE(link);
}

TEST(ObjectDestruction, ADestructorThatPostsANotificationNamingItselfEndsOnce) {
    auto* center = ns::NotificationCenter::defaultCenter();
    auto observer = ns::make<ns::Object>();
    // These are plain pointers, compared as addresses once the object is gone and never
    // dereferenced then.
    ns::Object* announced = nullptr;
    center->addObserver(observer, "DelegateWillGo", nullptr, [&](ns::Notification* note) { announced = note->object(); });
    auto delegate = ns::make<Delegate>();
    ns::Object* address = delegate.get();
    delegate->whileDestroyed = [](Delegate* dying) {
        // Passes the dying object through the whole posting path as the sender. Any reference
        // taken and released on the way must not start a second destruction, which the counter
        // would show.
        ns::NotificationCenter::defaultCenter()->postNotificationName("DelegateWillGo", dying);
    };
    int before = Delegate::destroyed;
    delegate = nullptr;
    EXPECT_EQ(Delegate::destroyed, before + 1);
    EXPECT_EQ(announced, address);
}

TEST(ObjectDestruction, RetainsAndReleasesDuringDestructionDoNotDestroyAgain) {
    auto delegate = ns::make<Delegate>();
    delegate->whileDestroyed = [](Delegate* dying) {
        EXPECT_TRUE(dying->isBeingDestroyed());
        // The count rises and falls back while the destructor is still running. Reaching zero
        // again here must not destroy the object a second time.
        ns::Ref<Delegate> again(dying);
        ns::Ref<Delegate> copy = again;
    };
    int before = Delegate::destroyed;
    delegate = nullptr;
    EXPECT_EQ(Delegate::destroyed, before + 1);
}

#ifndef NDEBUG
// Built only without NDEBUG. The static Ref is still holding the object when its destructor ends,
// which must stop the process with the given message; GoogleTest runs the block in a child
// process, so the static in the test process is left alone.
TEST(ObjectDestructionDeathTest, ALinkTakenDuringDestructionMayNotOutliveIt) {
    EXPECT_DEATH(
        {
            static ns::Ref<Delegate> escaped;
            auto delegate = ns::make<Delegate>();
            delegate->whileDestroyed = [](Delegate* dying) { escaped = dying; };
            delegate = nullptr;
        },
        "retained during its destruction");
}
#endif

} // namespace
