/*
 * Drives the run loop on a virtual clock that stands at 1000 when a test begins, so waits of whole
 * seconds take no real time. The fixture's timers write their name and firing time into a journal;
 * a test runs the loop in some mode, then compares journal and clock. Other cases bring an
 * escaping exception, a scripted event source or a nested loop into a turn. The event source and
 * the death list are locals that longer-lived state points at, so their tests detach them before
 * returning.
 */
#include "VirtualTime.h"

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runloop/RunLoopInputSource.h"
#include "foundation/runloop/Timer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using ns::Timer;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class RunLoopTest : public VirtualTimeTest {
protected:
    // A timer that notes the clock each time it fires.
    ns::Ref<Timer> noting(double interval, bool repeats, const std::string& name,
                          const char* mode = ns::NSDefaultRunLoopMode) {
        // Time is taken relative to 1000 and cut to four characters: at 1000.25 the text
        // "0.250000" becomes "0.25". From ten seconds on, the cut would drop the second decimal.
        auto timer = Timer::timer(interval, repeats, [this, name](Timer*) {
            journal.push_back(name + "@" + std::to_string(now() - 1000).substr(0, 4));
        });
        loop->addTimer(timer, mode);
        return timer;
    }
    std::vector<std::string> journal;
};

TEST_F(RunLoopTest, TimersFireInDateOrderAtTheirVirtualTimes) {
    noting(0.5, false, "late");
    noting(0.1, false, "early");
    noting(0.1, false, "early2"); // same date: scheduling order
    loop->runFor(0.3);
    EXPECT_THAT(journal, ElementsAre("early@0.10", "early2@0.10"));
    // The clock ends at the deadline, not at the last fire, so the next run goes from 1000.3 to
    // 1001.3 and passes the timer due at 1000.5.
    EXPECT_DOUBLE_EQ(now(), 1000.3);
    loop->runFor(1.0);
    EXPECT_THAT(journal, ElementsAre("early@0.10", "early2@0.10", "late@0.50"));
}

TEST_F(RunLoopTest, RepeatingTimerKeepsItsPhaseSkipsMissedFiresAndStopsWhenInvalidated) {
    auto timer = noting(0.25, true, "tick");
    loop->runFor(0.6);
    EXPECT_THAT(journal, ElementsAre("tick@0.25", "tick@0.50"));
    clock->advance(1.0); // the loop was busy: three fires missed
    // The clock stands at 1001.6, past the dates 0.75, 1.00, 1.25 and 1.50. One late fire covers
    // them all, and the next date stays on the 0.25 grid at 1001.75 instead of becoming 1001.85.
    loop->runUntilIdle();
    EXPECT_EQ(journal.size(), 3u) << "missed fires are skipped, not caught up";
    EXPECT_DOUBLE_EQ(timer->fireDate(), 1001.75);
    timer->invalidate();
    loop->runFor(2.0);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, RepeatingTimerOfNoIntervalRunsAsFastAsAllowedWithoutStallingTheLoop) {
    int fires = 0;
    auto timer = Timer::scheduledTimer(0, true, [&](Timer*) { ++fires; });
    loop->runUntilIdle();
    EXPECT_EQ(fires, 1);
    // A millisecond yields ten more fires, so a zero interval is spaced at 0.0001 seconds. If the
    // date did not move on, the loop could not fall idle.
    loop->runFor(0.001);
    EXPECT_EQ(fires, 11);
    timer->invalidate();
}

TEST_F(RunLoopTest, WorkScheduledForOneModeWaitsWhileTheLoopRunsInAnother) {
    noting(0.1, false, "default");
    noting(0.1, false, "common", ns::NSRunLoopCommonModes);
    noting(0.1, false, "tracking", ns::NSEventTrackingRunLoopMode);
    loop->runFor(0.2, ns::NSEventTrackingRunLoopMode);
    EXPECT_THAT(journal, ElementsAre("common@0.10", "tracking@0.10"));
    // The default-mode timer, due since 1000.1, is the one left, and it stays asleep in this mode
    // too. It fires in the next default-mode run, noting the clock's 0.20 rather than its own
    // date.
    loop->runUntilIdle(ns::NSModalPanelRunLoopMode);
    EXPECT_EQ(journal.size(), 2u);
    loop->runUntilIdle();
    EXPECT_THAT(journal, ElementsAre("common@0.10", "tracking@0.10", "default@0.20"));
}

TEST_F(RunLoopTest, ZeroDelayMeansTheNextTurnAndModeIsKnownInsideTheTurn) {
    std::string modeInside;
    Timer::scheduledTimer(0, false, [&](Timer*) {
        modeInside = loop->currentMode();
        journal.push_back("first");
        Timer::scheduledTimer(0, false, [&](Timer*) { journal.push_back("second"); });
    });
    EXPECT_EQ(loop->currentMode(), "");
    loop->runOneTurn();
    EXPECT_THAT(journal, ElementsAre("first"));
    EXPECT_EQ(modeInside, ns::NSDefaultRunLoopMode);
    loop->runOneTurn();
    EXPECT_THAT(journal, ElementsAre("first", "second"));
}

TEST_F(RunLoopTest, TimerByTargetAndSelectorRetainsTheTargetUntilInvalidated) {
    std::vector<std::string> deaths;
    Recorder::deaths = &deaths;
    auto target = ns::make<Recorder>("r", journal);
    auto timer = Timer::scheduledTimer(0.1, target, "ping", nullptr, true);
    // Dropping the local reference leaves the timer to keep the target alive, so an empty death
    // list after two fires proves that it retains it.
    target = nullptr;
    loop->runFor(0.2);
    EXPECT_THAT(journal, ElementsAre("r.ping", "r.ping"));
    EXPECT_TRUE(deaths.empty());
    timer->invalidate();
    EXPECT_THAT(deaths, ElementsAre("r"));
    Recorder::deaths = nullptr;
    EXPECT_THROW(Timer::scheduledTimer(1, ns::make<Recorder>("x", journal), "moveBy:y:", nullptr, false),
                 ns::Exception);
}

TEST_F(RunLoopTest, ExceptionEscapingATimerIsLoggedAndTheLoopGoesOn) {
    ns::LogCapture log;
    auto failing = ns::make<Recorder>("bad", journal);
    auto repeating = Timer::scheduledTimer(0.1, failing, "fail", nullptr, true);
    noting(0.15, false, "after");
    loop->runFor(0.25);
    EXPECT_THAT(journal, ElementsAre("after@0.15"));
    ASSERT_EQ(log.messages().size(), 2u) << "the repeating timer kept firing";
    EXPECT_THAT(log.messages()[0], HasSubstr("NSGenericException"));
    EXPECT_THAT(log.messages()[0], HasSubstr("bad fails on purpose"));
    repeating->invalidate();
}

TEST_F(RunLoopTest, AWaitThatCouldNeverEndFailsInsteadOfHanging) {
    try {
        loop->runMode(ns::NSDefaultRunLoopMode, ns::RunLoop::DistantFuture);
        FAIL() << "no exception";
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), ns::NSInternalInconsistencyException);
        EXPECT_THAT(e.reason(), HasSubstr("would never end"));
    }
    // A timer in another mode cannot end a wait in this one.
    noting(1, false, "tracking", ns::NSEventTrackingRunLoopMode);
    EXPECT_THROW(loop->runMode(ns::NSDefaultRunLoopMode, ns::RunLoop::DistantFuture), ns::Exception);
    noting(2, false, "default");
    // The failed waits left the clock at 1000. This one ends at 1002 for the default timer,
    // passing the tracking timer due at 1001.
    loop->runMode(ns::NSDefaultRunLoopMode, ns::RunLoop::DistantFuture);
    EXPECT_DOUBLE_EQ(now(), 1002);
}

TEST_F(RunLoopTest, WorkThatReschedulesItselfForeverFailsRunUntilIdle) {
    // The function names itself, so it is captured by reference and must outlive the run. Each
    // fire leaves another timer already due.
    std::function<void(Timer*)> again = [&](Timer*) { Timer::scheduledTimer(0, false, again); };
    Timer::scheduledTimer(0, false, again);
    EXPECT_THROW(loop->runUntilIdle(), ns::Exception);
}

// Gives the same answer for every mode; the test sets the two fields between runs. An infinite
// event time leaves it to the timers to end the wait.
class ScriptedSource : public ns::RunLoopInputSource {
public:
    bool hasPendingEvent(std::string_view) const override { return pending; }
    ns::TimeInterval nextEventTime(std::string_view) const override { return nextEvent; }
    bool pending = false;
    ns::TimeInterval nextEvent = std::numeric_limits<double>::infinity();
};

TEST_F(RunLoopTest, TheLoopWaitsForTheNextEventOrTheNextTimerWhicheverComesFirst) {
    ScriptedSource source;
    loop->setInputSource(&source);
    source.nextEvent = 1000.5;
    noting(2, false, "timer");
    loop->runMode(ns::NSDefaultRunLoopMode, ns::RunLoop::DistantFuture);
    EXPECT_DOUBLE_EQ(now(), 1000.5);
    source.pending = true;
    loop->runMode(ns::NSDefaultRunLoopMode, ns::RunLoop::DistantFuture);
    EXPECT_DOUBLE_EQ(now(), 1000.5) << "a ready event ends the turn without waiting";
    source.pending = false;
    source.nextEvent = std::numeric_limits<double>::infinity();
    loop->runMode(ns::NSDefaultRunLoopMode, ns::RunLoop::DistantFuture);
    EXPECT_DOUBLE_EQ(now(), 1002);
    loop->runOneTurn();
    EXPECT_THAT(journal, ElementsAre("timer@2.00"));
    loop->setInputSource(nullptr);
}

TEST_F(RunLoopTest, ATimerDoesNotFireAgainInsideTheNestedLoopItRuns) {
    int fires = 0;
    auto timer = Timer::timer(0.1, true, [&](Timer*) {
        ++fires;
        loop->runFor(0.5, ns::NSEventTrackingRunLoopMode); // a tracking loop inside the timer
    });
    loop->addTimer(timer, ns::NSRunLoopCommonModes);
    // The fire at 0.1 runs the inner loop to 0.6, across the dates 0.2 to 0.5. The timer belongs
    // to the common modes, so the tracking loop could run it, yet the count stays at one. The
    // outer deadline of 0.15 has passed by then.
    loop->runFor(0.15);
    EXPECT_EQ(fires, 1);
    timer->invalidate();
}

} // namespace
