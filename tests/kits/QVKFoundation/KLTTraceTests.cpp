#include "QVKFoundation/KLTApplicationInfo.h"
#include "QVKFoundation/KLTTrace.h"

#include "foundation/files/ProcessInfo.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/time/Clock.h"
#include "foundation/time/Date.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

namespace {

// A trace target that formats what it receives the way a trace window would.
class TraceWindow : public ns::Object {
    NS_OBJECT(TraceWindow, ns::Object)
    static void describeClass(ns::ClassBuilder<TraceWindow>& b) {
        b.method("traceWithFormat:arguments:", &TraceWindow::traceWithFormatArguments);
    }
    void traceWithFormatArguments(std::string format, ns::Array* arguments) {
        ASSERT_EQ(format, "%@");
        ASSERT_EQ(arguments->count(), 1u);
        lines.push_back(ns::format(format, arguments->objectAtIndex(0)));
    }
    std::vector<std::string> lines;
};
NS_DEFINE_CLASS(TraceWindow)

std::string clockTimeStamp() { return ns::Date::date()->descriptionWithCalendarFormat("%H:%M:%S:%F ", nullptr, nullptr); }

TEST(KLTTrace, LinesGoToTheTargetStampedAndOnlyWhileTracingIsOn) {
    ns::Clock::setCurrent(std::make_shared<ns::ManualClock>(12345.678));
    auto window = ns::make<TraceWindow>();
    KLTTraceSetTarget(window.get());

    KLTTrace("hidden %d", 1);
    EXPECT_TRUE(window->lines.empty());
    KLTTraceEnable(true);
    EXPECT_TRUE(KLTTraceEnabled());
    KLTTrace("%@ took %d%%", "100% of it", 3);
    KLTTraceEnable(false);
    KLTTraceLog("always %s", "written");

    std::string stamp = clockTimeStamp();
    ASSERT_EQ(stamp.size(), 13u) << stamp; // "HH:MM:SS:mmm "
    EXPECT_EQ(stamp.substr(8), ":678 ");
    EXPECT_EQ(window->lines, (std::vector<std::string>{stamp + "100% of it took 3%", stamp + "always written"}));

    // A target that went away sends the lines to the log instead.
    window = nullptr;
    ns::LogCapture log;
    KLTTraceLog();
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0], stamp + KLTApplicationName() + " " + KLTApplicationShortVersion() + " trace");
}

TEST(KLTTrace, InitializeReadsTheUserDefaultOnce) {
    ns::UserDefaults::standardUserDefaults()->setBoolForKey(true, "KLTTraceEnabled");
    KLTTraceInitialize();
    EXPECT_TRUE(KLTTraceEnabled());
    KLTTraceEnable(false);
    KLTTraceInitialize();
    EXPECT_FALSE(KLTTraceEnabled());
}

TEST(KLTApplicationInfo, NamesFallBackToTheProcessName) {
    // The test program's bundle has no Info.plist names.
    EXPECT_EQ(KLTApplicationName(), ns::ProcessInfo::processInfo()->processName());
    EXPECT_EQ(KLTApplicationDisplayName(), KLTApplicationName());
}

} // namespace
