// The display server's event times: clicks counted from them, and events
// put on the program's clock by them, however late a busy program reads
// the events.
#include "appkit/display/ClickCounter.h"
#include "appkit/display/ServerClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(ClickCounterTest, PressesCountAsOneClickUntilTheyFollowQuicklyInThePlaceOfTheLast) {
    struct Press {
        int button;
        std::uint32_t time;
        float x, y;
        std::uint32_t window;
        int count;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
    };
    const Case cases[] = {
        {"a double click and a triple click, 100 ms apart",
         {{1, 1000, 50, 50, 7, 1}, {1, 1100, 50, 50, 7, 2}, {1, 1200, 50, 50, 7, 3}}},
        {"half a second apart is still a double click, a moment more is not",
         {{1, 1000, 50, 50, 7, 1}, {1, 1500, 50, 50, 7, 2}, {1, 2001, 50, 50, 7, 1}}},
        {"a hand that moved five points still double-clicks, six starts again",
         {{1, 1000, 50, 50, 7, 1}, {1, 1100, 55, 45, 7, 2}, {1, 1200, 61, 45, 7, 1}, {1, 1300, 61, 39, 7, 1}}},
        {"another button or another window starts again",
         {{1, 1000, 50, 50, 7, 1}, {3, 1100, 50, 50, 7, 1}, {1, 1200, 50, 50, 7, 1}, {1, 1300, 50, 50, 8, 1}}},
        {"the server's clock wrapping round between the presses",
         {{1, 0xFFFFFFC0u, 50, 50, 7, 1}, {1, 0x40u, 50, 50, 7, 2}}},
        {"a press stamped before the last one",
         {{1, 1000, 50, 50, 7, 1}, {1, 990, 50, 50, 7, 1}}},
    };
    for (const Case& c : cases) {
        ns::ClickCounter counter;
        std::vector<int> counts, expected;
        for (const Press& p : c.presses) {
            counts.push_back(counter.press(p.button, p.time, ns::MakePoint(p.x, p.y), p.window));
            expected.push_back(p.count);
        }
        EXPECT_EQ(counts, expected) << c.what;
    }
}

TEST(ClickCounterTest, AReleaseCarriesTheCountOfThePressItEnds) {
    ns::ClickCounter counter;
    EXPECT_EQ(counter.release(1), 1) << "a release with no press counted";
    counter.press(1, 1000, ns::MakePoint(10, 10), 1);
    counter.press(1, 1200, ns::MakePoint(10, 10), 1);
    EXPECT_EQ(counter.release(1), 2);
    EXPECT_EQ(counter.release(3), 1) << "another button's release";
}

TEST(ServerClockTest, EventsKeepTheServersSpacingHoweverLateTheyAreRead) {
    ns::ServerClock clock;
    // A press read at once, its release 5 ms later read 0.8 s later by a busy program.
    EXPECT_DOUBLE_EQ(clock.timeOf(1000, 500.0), 500.0);
    EXPECT_NEAR(clock.timeOf(1005, 500.8), 500.005, 1e-9);
    // An event read sooner after it happened than the first one was: the
    // estimate comes down to it, and the next event keeps to it.
    EXPECT_DOUBLE_EQ(clock.timeOf(3000, 501.9), 501.9);
    EXPECT_NEAR(clock.timeOf(3100, 503.0), 502.0, 1e-9);
    // Never later than the moment it was read.
    EXPECT_LE(clock.timeOf(3200, 502.05), 502.05);
}

TEST(ServerClockTest, TheServersClockWrappingRoundAndTheProgramsSetForwardKeepTimesTrue) {
    ns::ServerClock clock;
    EXPECT_DOUBLE_EQ(clock.timeOf(0xFFFFFF00u, 100.0), 100.0);
    EXPECT_NEAR(clock.timeOf(0x100u, 100.6), 100.512, 1e-9) << "512 ms on across the wrap";
    // The program's clock set an hour forward: events are not an hour in its past.
    EXPECT_NEAR(clock.timeOf(0x200u, 3700.7), 3700.7, 1e-9);
    EXPECT_NEAR(clock.timeOf(0x300u, 3701.0), 3700.956, 1e-9);
}

} // namespace
