/*
 * Checks that a message sent to a delayed proxy is held and reaches the target from the run loop
 * once its delay has passed. Recorder notes what arrives and with which arguments, and the tests
 * move time and the loop forward by hand, so they do not depend on real waiting. The clock has to
 * be replaced before a message is scheduled, which SetUp does for each test.
 */
#include "QVKFoundation/KLTDelayedPerformer.h"

#include "foundation/runloop/RunLoop.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/time/Clock.h"

#include <gtest/gtest.h>

namespace {

class Recorder : public ns::Object {
    NS_OBJECT(Recorder, ns::Object)
    static void describeClass(ns::ClassBuilder<Recorder>& b) {
        NS_METHODS(b, redisplay, note);
        // A selector of two parts has to be named by hand, as the C++ name moveTo does not give
        // it.
        b.method("moveTo:y:", &Recorder::moveTo);
    }
    void redisplay() { calls.push_back("redisplay"); }
    void note(std::string text) { calls.push_back("note " + text); }
    void moveTo(int x, int y) { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    std::vector<std::string> calls;
};
NS_DEFINE_CLASS(Recorder)

class KLTDelayedPerformerTest : public testing::Test {
protected:
    // A fresh clock per test, starting at 1000, so time spent in one test does not carry over to
    // the next.
    void SetUp() override { ns::Clock::setCurrent(std::make_shared<ns::ManualClock>(1000)); }
    ns::RunLoop* loop() { return ns::RunLoop::mainRunLoop(); }
};

TEST_F(KLTDelayedPerformerTest, TheNextMessageArrivesAfterTheDelayWithItsArguments) {
    auto recorder = ns::make<Recorder>();
    ns::Ref<ns::Object> proxy = recorder->performSelector("invokeAfterDelay:", ns::toObject(0.5).get());
    // The answer is null because the target has not run yet; the call only schedules the message.
    EXPECT_EQ(proxy->performSelector("moveTo:y:", ns::toObject(3).get(), ns::toObject(4).get()), nullptr);
    // Even a delay of 0 waits for a turn of the loop, which is why the calls are still empty
    // below. Messages with equal delays arrive in the order they were sent.
    KLTInvokeAfterDelay(recorder.get(), 0)->performSelector("note:", ns::String::with("soon").get());
    KLTInvokeAfterDelay(recorder.get(), 0)->performSelector("redisplay");
    EXPECT_TRUE(recorder->calls.empty());

    loop()->runOneTurn();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"note soon", "redisplay"}));
    // 0.4 seconds is short of the 0.5 asked for; the further 0.2 takes the total to 0.6 and lets
    // the move through.
    loop()->runFor(0.4);
    EXPECT_EQ(recorder->calls.size(), 2u);
    loop()->runFor(0.2);
    EXPECT_EQ(recorder->calls.back(), "move 3,4");
}

TEST_F(KLTDelayedPerformerTest, ModesHoldTheMessageBackAndUnknownSelectorsAreRefusedAtOnce) {
    auto recorder = ns::make<Recorder>();
    auto modes = ns::Array::withStrings({ns::NSModalPanelRunLoopMode});
    ns::Ref<ns::Object> proxy =
        recorder->performSelector("invokeAfterDelay:inModes:", ns::toObject(0.0).get(), modes.get());
    proxy->performSelector("redisplay");
    // The message is due at once but was scheduled for the modal panel mode alone, so a turn in
    // the default mode passes it over without dropping it.
    loop()->runOneTurn();
    EXPECT_TRUE(recorder->calls.empty());
    loop()->runOneTurn(ns::NSModalPanelRunLoopMode);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"redisplay"});

    // The proxy answers for its target, so a name Recorder lacks is refused when it is sent, not
    // later inside the run loop, where the sender could not catch it.
    EXPECT_FALSE(proxy->respondsToSelector("fly"));
    EXPECT_THROW(proxy->performSelector("fly"), ns::Exception);
}

} // namespace
