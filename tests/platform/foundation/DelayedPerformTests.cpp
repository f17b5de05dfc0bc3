#include "VirtualTime.h"

#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class DelayedPerformTest : public VirtualTimeTest {
protected:
    std::vector<std::string> journal;
    ns::Ref<Recorder> target = ns::make<Recorder>("t", journal);
};

TEST_F(DelayedPerformTest, CallRunsAfterItsDelayWithItsArgumentRetainedUntilThen) {
    std::vector<std::string> deaths;
    Recorder::deaths = &deaths;
    ns::performSelector(target, "take:", ns::String::with("dropped.png"), 0.1);
    ns::performSelector(target, "ping", nullptr, 0.05);
    target = nullptr; // the pending calls keep it alive
    loop->runFor(0.07);
    EXPECT_THAT(journal, ElementsAre("t.ping"));
    loop->runFor(0.07);
    EXPECT_THAT(journal, ElementsAre("t.ping", "t.take:dropped.png"));
    EXPECT_THAT(deaths, ElementsAre("t"));
    Recorder::deaths = nullptr;
}

TEST_F(DelayedPerformTest, CancellingBeforeEachScheduleCoalescesQuickRequestsIntoOneLateCall) {
    // A search 0.05 s after the last of three quick changes.
    for (int change = 0; change < 3; ++change) {
        ns::cancelPreviousPerformRequests(target, "take:", ns::String::with("search"));
        ns::performSelector(target, "take:", ns::String::with("search"), 0.05);
        loop->runFor(0.02);
    }
    EXPECT_THAT(journal, IsEmpty());
    loop->runFor(0.1);
    EXPECT_THAT(journal, ElementsAre("t.take:search"));
    EXPECT_DOUBLE_EQ(now(), 1000.16);
}

TEST_F(DelayedPerformTest, CancelMatchesSelectorAndEqualArgumentOrEverythingOfTheTarget) {
    auto other = ns::make<Recorder>("o", journal);
    ns::performSelector(target, "take:", ns::String::with("a"), 0);
    ns::performSelector(target, "take:", ns::String::with("b"), 0);
    ns::performSelector(target, "take:", nullptr, 0);
    ns::performSelector(target, "ping", nullptr, 0);
    ns::performSelector(other, "ping", nullptr, 0);
    ns::cancelPreviousPerformRequests(target, "take:", ns::String::with("a")); // equal, not identical
    ns::cancelPreviousPerformRequests(target, "take:", nullptr);
    loop->runOneTurn();
    EXPECT_THAT(journal, ElementsAre("t.take:b", "t.ping", "o.ping"));

    journal.clear();
    ns::performSelector(target, "take:", ns::String::with("a"), 0);
    ns::performSelector(target, "ping", nullptr, 0.5);
    ns::performSelector(other, "ping", nullptr, 0);
    ns::cancelPreviousPerformRequests(target);
    loop->runFor(1);
    EXPECT_THAT(journal, ElementsAre("o.ping"));
}

TEST_F(DelayedPerformTest, DefaultModeWorkDoesNotRunInsideATrackingLoop) {
    ns::performSelector(target, "take:", ns::String::with("inspector"), 0.01); // default mode only
    ns::performSelector(target, "take:", ns::String::with("tip"), 0.01,
                        {ns::NSDefaultRunLoopMode, ns::NSEventTrackingRunLoopMode});
    loop->runFor(0.5, ns::NSEventTrackingRunLoopMode); // the drag
    EXPECT_THAT(journal, ElementsAre("t.take:tip"));
    loop->runUntilIdle(); // back in the event loop
    EXPECT_THAT(journal, ElementsAre("t.take:tip", "t.take:inspector"));
}

TEST_F(DelayedPerformTest, ZeroDelayRunsAtTheNextTurnAndAFailingCallIsLogged) {
    ns::LogCapture log;
    ns::performSelector(target, "fail", nullptr, 0);
    ns::performSelector(target, "ping", nullptr, 0);
    EXPECT_THAT(journal, IsEmpty());
    loop->runOneTurn();
    EXPECT_THAT(journal, ElementsAre("t.ping"));
    EXPECT_TRUE(log.contains("t fails on purpose"));
}

TEST_F(DelayedPerformTest, RejectsWhatCouldNeverBeCalled) {
    EXPECT_THROW(ns::performSelector(nullptr, "ping", nullptr, 0), ns::Exception);
    EXPECT_THROW(ns::performSelector(target, "moveBy:y:", nullptr, 0), ns::Exception);
}

} // namespace
