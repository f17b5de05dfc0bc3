#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ExceptionBarrier.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/MainThread.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/files/UserDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

namespace {

TEST(ExceptionBarrier, StopsWhateverIsThrownLogsItAndAnswersTheFailure) {
    struct Case {
        const char* name;
        std::function<int()> body;
        const char* logged;
    };
    const Case cases[] = {
        {"runtime exception", [] () -> int { ns::raise(ns::NSRangeException, "index %d beyond the end", 7); },
         "callback: stopped an exception that would have left through a C caller: NSRangeException: index 7 beyond the end"},
        {"standard exception", [] () -> int { throw std::length_error("too long"); }, "C++ exception: too long"},
        {"anything else", [] () -> int { throw 42; }, "an exception of unknown type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ns::LogCapture log;
        EXPECT_EQ(ns::exceptionBarrier("callback", -1, c.body), -1);
        EXPECT_TRUE(log.contains(c.logged)) << testing::PrintToString(log.messages());
    }
}

TEST(ExceptionBarrier, PassesResultsThroughWhenNothingIsThrown) {
    ns::LogCapture log;
    EXPECT_EQ(ns::exceptionBarrier("callback", -1, [] { return 5; }), 5);
    int runs = 0;
    EXPECT_TRUE(ns::exceptionBarrier("callback", [&] { ++runs; }));
    EXPECT_FALSE(ns::exceptionBarrier("callback", [&] {
        ++runs;
        throw std::bad_alloc();
    }));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(log.messages().size(), 1u);
}

#ifndef NDEBUG
// Process-wide state has no lock; a debug build stops a thread that reaches it.
TEST(MainThreadDeathTest, ProcessWideStateRefusesOtherThreads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_TRUE(ns::isMainThread());
    const std::function<void()> entries[] = {
        [] { ns::RunLoop::mainRunLoop(); },
        [] { ns::NotificationCenter::defaultCenter(); },
        [] { ns::UserDefaults::standardUserDefaults(); },
    };
    for (const auto& entry : entries)
        EXPECT_DEATH(std::thread(entry).join(), "used off the main thread");
    std::thread([] { EXPECT_FALSE(ns::isMainThread()); }).join();
}
#endif

} // namespace
