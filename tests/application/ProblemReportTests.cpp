// The mail and web-page requests of the information panel and the files a
// problem report reads, with the log, crash and version files as fixtures.
#include "Quivera/Controller.h"
#include "Quivera/ProblemReportSources.h"
#include "Quivera/QuiveraApplication.h"
#include "Quivera/QuiveraInfoPanel.h"

#include "QVKFoundation/KLTApplicationInfo.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/TextField.h"
#include "appkit/Workspace.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/runtime/Exception.h"
#include "foundation/time/Date.h"
#include "support/AppHarness.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

using namespace ns;

namespace {

// Checks how the information panel turns its contact actions into mail and web requests, and what
// a problem report gathers from the system version, console log and crash files. The fixture
// points the report's file locations into a scratch folder and replaces the workspace opener, so
// each request lands in a list instead of reaching a mail program or browser. Tests write the
// fixture files they need, trigger a panel or controller action, then split and decode the
// recorded address to compare subject and body. The locations and the opener are shared by the
// whole process, so the teardown puts them back.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: for a final "%2", i + 2 equals the size and the
        // percent sign is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The fields of a request's query, decoded.
std::vector<std::pair<std::string, std::string>> queryFields(const std::string& url) {
    // Fields are split before their values are decoded, so an encoded "&" or "=" stays inside its
    // value: "?subject=S&body=a%26b" gives two fields, the second with the value "a&b". Without a
    // "?" the result is empty, and keys are not decoded.
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t query = url.find('?');
    if (query == std::string::npos) return fields;
    std::string_view rest = std::string_view(url).substr(query + 1);
    while (!rest.empty()) {
        std::size_t end = rest.find('&');
        std::string_view field = rest.substr(0, end);
        std::size_t equals = field.find('=');
        fields.emplace_back(std::string(field.substr(0, equals)),
                            equals == std::string_view::npos ? "" : percentDecoded(field.substr(equals + 1)));
        // After the last field, end is npos; npos + 1 wraps to 0, so taking that substring would
        // return the same text and the loop would not finish.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return fields;
}

// Writes a date to the millisecond in the form the console fixtures begin with. Expected texts
// call this again with the same date, so both sides are formatted alike.
std::string stamp(TimeInterval date) {
    return Date::dateWithTimeIntervalSinceReferenceDate(date)->descriptionWithCalendarFormat(
        "%Y-%m-%d %H:%M:%S.%F", nullptr, nullptr);
}

// Dates here count from the framework's reference date and file times from 1970, hence the added
// interval. Access and modification times are both set, in whole seconds. A failed assertion ends
// this helper but not the test that called it.
void setModificationDate(const std::string& path, TimeInterval date) {
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(date + TimeIntervalSince1970);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Gives each test its own folder of report sources and a list of the requests sent to the
// workspace. None of the source files exists at the start, so a test that writes nothing sees how
// the report copes without them.
class ProblemReport : public testing::Test {
protected:
    void SetUp() override {
        // The shared application is asked for with the program's own class before the harness is
        // built, so that the harness does not come first with another class.
        Application::sharedApplicationOfClass(QuiveraApplication::classObject());
        harness_ = std::make_unique<AppHarness>();
        // The clock starts at the real time in whole seconds, converted to the reference date.
        // Ages such as 23 hours are then exact when a file's modification date is cut to seconds.
        harness_->clock().set(static_cast<TimeInterval>(::time(nullptr)) - TimeIntervalSince1970);
        // Saved before the next line overwrites the locations, because the teardown restores them
        // from this copy.
        saved_ = problemReportLocations();
        problemReportLocations() = {{folder_ / "os-release"}, folder_ / "console.log", folder_ / "Crash"};
        // The opener keeps a pointer to this fixture and appends to its list, so it must be
        // removed in the teardown, before the fixture is destroyed. Returning true reports the
        // request as opened, so no alert appears.
        Workspace::sharedWorkspace()->setOpener(
            [this](const WorkspaceRequest& request, const std::vector<std::string>&) {
                opened_.push_back(request.target);
                return true;
            });
        // A fixed version text lets the tests compare whole subjects and bodies.
        panel()->versionField()->setStringValue("Version: 1.0 Intel");
    }
    void TearDown() override {
        Workspace::sharedWorkspace()->setOpener(nullptr);
        problemReportLocations() = saved_;
    }

    static QuiveraInfoPanel* panel() { return QuiveraInfoPanel::sharedInfoPanel(); }
    TimeInterval now() { return harness_->clock().now(); }
    // The process name and number as a console line carries them, in the form "name[123]"; the
    // selection of lines is tested against this mark.
    std::string tag() const {
        return ProcessInfo::processInfo()->processName() + "[" +
               std::to_string(ProcessInfo::processInfo()->processIdentifier()) + "]";
    }
    std::string crashLog() const { return crashReportPath(folder_ / "Crash", KLTApplicationName()); }
    // Gives the decoded body of a mail request, or an empty string when the request has no such
    // field.
    std::string bodyOf(const std::string& url) {
        for (const auto& [key, value] : queryFields(url))
            if (key == "body") return value;
        return "";
    }

    std::unique_ptr<AppHarness> harness_;
    ScratchFolder folder_;
    ProblemReportLocations saved_;
    std::vector<std::string> opened_;
};

TEST_F(ProblemReport, SubjectAndBodyAreEncodedSoThatTheyAddNoFields) {
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"a&b", "a%26b"},
        {"x=y", "x%3Dy"},
        {"why?", "why%3F"},
        {"#1", "%231"},
        {"100%", "100%25"},
        {"l1\nl2", "l1%0Al2"},
        {"tab\there", "tab%09here"},
        {"a b", "a%20b"},
        {"safe-._~Az09", "safe-._~Az09"},
        {"\xC2\xA9", "%C2%A9"},
    };
    for (const Case& c : cases) {
        std::string url =
            QuiveraInfoPanel::urlCleaned(std::string("me@host.org?subject=S ") + c.text + "&body=" + c.text);
        EXPECT_EQ(url, std::string("me@host.org?subject=S%20") + c.encoded + "&body=" + c.encoded) << c.text;
        auto fields = queryFields(url);
        ASSERT_EQ(fields.size(), 2u) << c.text;
        EXPECT_EQ(fields[1].second, c.text);
    }
    // An address without a query has nothing to encode and comes back unchanged.
    EXPECT_EQ(QuiveraInfoPanel::urlCleaned("www.quivera.org/a"), "www.quivera.org/a");
}

TEST_F(ProblemReport, EachRequestGoesToTheWorkspaceAndAnUnknownKindRaises) {
    panel()->QuiveraWebPage(nullptr);
    panel()->emailQuivera(nullptr);
    panel()->emailQuiveraFeedback(nullptr);
    ASSERT_EQ(opened_.size(), 3u);
    EXPECT_EQ(opened_[0], "http://www.quivera.org");
    std::string name = KLTApplicationName();
    EXPECT_EQ(opened_[1], "mailto:sales@quivera.org?subject=" + name + "%20Sales%20Enquiry");
    EXPECT_TRUE(opened_[2].starts_with("mailto:feedback@quivera.org?subject=")) << opened_[2];
    auto fields = queryFields(opened_[2]);
    ASSERT_EQ(fields.size(), 2u);
    // The subject joins the application name, the text of the version field and the purpose. No
    // os-release file exists in the folder, so the body names the operating system as Unknown.
    EXPECT_EQ(fields[0].second, name + " Version: 1.0 Intel Feedback");
    EXPECT_EQ(fields[1].second, "\nI'm using:\n\t" + name +
                                    " - Version: 1.0 Intel\n\tOperating System - Unknown\n\n" + name +
                                    " is great but it would be even better if...\n\n\n");
    try {
        panel()->makeContactWith("somebody", "fax", "t");
        FAIL() << "an unknown kind must raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInvalidArgumentException);
        // The reason holds the method's name up to "title:", then the kind "fax", then the
        // recipient; the title "t" does not appear in it.
        EXPECT_EQ(e.reason(), "Don't know how to makeContactWith:via:title:fax for somebody");
    }
    // The count is still three, so the call that raised sent no request before it failed.
    EXPECT_EQ(opened_.size(), 3u);
}

// Covers a missing file, then values in double quotes, in single quotes and bare. Name, version
// and build come from NAME, VERSION_ID and BUILD_ID, and an absent version or build reads as three
// question marks.
TEST_F(ProblemReport, SystemVersionComesFromTheOsReleaseFile) {
    EXPECT_EQ(panel()->systemVersionDescription(), "Unknown");
    folder_.write("os-release", "NAME=\"Debian GNU/Linux\"\nVERSION_ID='12'\nBUILD_ID=rolling\n");
    EXPECT_EQ(panel()->systemVersionDescription(), "Debian GNU/Linux - 12 (rolling)");
    folder_.write("os-release", "NAME=Plain\n");
    // The literal is split because two question marks followed by a closing parenthesis form a
    // trigraph in older language standards.
    EXPECT_EQ(panel()->systemVersionDescription(), "Plain - ??? (??" "?)");
}

// A line is taken when it carries this process's mark and a readable stamp within a week: 6.9 days
// passes and 7.1 does not. A line naming the executable's path is taken even when it is from 2001
// and lacks the mark.
TEST_F(ProblemReport, ConsoleLinesOfThisProcessAreSelected) {
    std::string exe = "/opt/quivera/bin/quivera";
    const TimeInterval day = 86400;
    struct Line {
        std::string text;
        bool taken;
    } lines[] = {
        {stamp(now() - 60) + " " + tag() + " recent", true},
        {stamp(now() - 6.9 * day) + " " + tag() + " six days old", true},
        {stamp(now() - 7.1 * day) + " " + tag() + " over a week old", false},
        {"no stamp " + tag() + " unreadable time", false},
        {stamp(now() - 60) + " other[1] not ours", false},
        {"2001-01-01 00:00:00.000 crashed in " + exe + " long ago", true},
        {stamp(now() - 60) + " " + tag() + " windows line", true},
    };
    std::string log;
    // One line ends in a carriage return and newline; the expected text has neither, so both must
    // be stripped.
    for (const Line& line : lines)
        log += line.text + (line.text.find("windows") != std::string::npos ? "\r\n" : "\n");
    folder_.write("console.log", log);
    std::vector<std::string> expected;
    for (const Line& line : lines)
        if (line.taken) expected.push_back(line.text);
    auto process = ProcessInfo::processInfo();
    EXPECT_EQ(recentConsoleLines(folder_ / "console.log", process->processName(),
                                 process->processIdentifier(), exe, now()),
              expected);
}

TEST_F(ProblemReport, OnlyTheLastHundredConsoleLinesRemainInFileOrder) {
    std::string log;
    for (int i = 0; i < 150; ++i)
        log += stamp(now() - 10) + " " + tag() + " line " + std::to_string(i) + "\n";
    folder_.write("console.log", log);
    std::vector<std::string> lines = panel()->recentConsoleMessages();
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_TRUE(lines.front().ends_with(" line 50"));
    EXPECT_TRUE(lines.back().ends_with(" line 149"));
}

// Age is judged by the file's modification date, not its contents. Of the two reports in the file,
// the text after the last row of asterisks is kept, with that row. No console log is written, so
// the crash part is all that can appear.
TEST_F(ProblemReport, ACrashReportIsIncludedOnlyWithinADay) {
    folder_.write("Crash/" + KLTApplicationName() + ".crash.log",
                  "**********\nold crash\n**********\nlast crash\nthread 0\n");
    struct Case {
        double hoursAgo;
        bool included;
    } cases[] = {{23, true}, {25, false}};
    for (const Case& c : cases) {
        setModificationDate(crashLog(), now() - c.hoursAgo * 3600);
        std::string text;
        panel()->appendRecentConsoleMessagesToString(text);
        if (c.included) {
            EXPECT_EQ(text, "This is the most recent crash log from " +
                                path::abbreviatingWithTilde(crashLog()) +
                                ":\n\n**********\nlast crash\nthread 0\n\n\n");
        }
        else
            EXPECT_EQ(text, "") << c.hoursAgo;
    }
}

TEST_F(ProblemReport, TheBugReportCarriesVersionsConsoleLinesAndCrashReport) {
    // The "=" and "&" in the console line must arrive in the body without adding a field to the
    // request.
    folder_.write("console.log", stamp(now() - 5) + " " + tag() + " a=b&c\n");
    folder_.write("Crash/" + KLTApplicationName() + ".crash.log", "**********\ncrash\n");
    panel()->emailQuiveraBugReport(nullptr);
    ASSERT_EQ(opened_.size(), 1u);
    std::string name = KLTApplicationName();
    EXPECT_EQ(queryFields(opened_[0]).size(), 2u);
    EXPECT_EQ(bodyOf(opened_[0]),
              "\n" + name +
                  " is great but I seem to be having a problem with this...\n\n\n\n\nI'm using:\n\t" + name +
                  " - Version: 1.0 Intel\n\tOperating System - Unknown\n\n"
                  "Recently in the console, there has been this message:\n\n" +
                  stamp(now() - 5) + " " + tag() + " a=b&c\n\nThis is the most recent crash log from " +
                  path::abbreviatingWithTilde(crashLog()) + ":\n\n**********\ncrash\n\n\n\n\n");
}

TEST_F(ProblemReport, AHugeOrDamagedLogOnlyShortensTheMail) {
    // A hundred long lines of this process would make a request no mail program takes.
    std::string log = "\xFF\xFE garbage \xC3\n";
    // Each "&" takes three characters once encoded, so one line needs about 6,000 and the hundred
    // about 600,000, far above the limit of 32,768 checked below. Roughly five lines fit, and the
    // newest must win.
    for (int i = 0; i < 100; ++i)
        log += stamp(now() - 5) + " " + tag() + " " + std::to_string(i) + std::string(2000, '&') + "\xC3(\n";
    folder_.write("console.log", log);
    panel()->emailQuiveraBugReport(nullptr);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_LE(opened_[0].size(), 32u * 1024);
    std::string body = bodyOf(opened_[0]);
    EXPECT_NE(body.find("older console messages were left out"), std::string::npos);
    EXPECT_NE(body.find(" 99&&&"), std::string::npos) << "the newest lines stay";
    // The byte C3 opens a two-byte character, but "(" cannot continue it, so that byte alone is
    // replaced and the parenthesis survives.
    EXPECT_NE(body.find("\xEF\xBF\xBD("), std::string::npos)
        << "invalid bytes read as replacement characters";

    // A log far larger than what is read: its end is what counts.
    {
        // Opening the stream this way empties the earlier log. The braces close it, and so flush
        // it, before the log is read again.
        std::ofstream file(folder_ / "console.log", std::ios::binary);
        std::string filler(1 << 20, 'x');
        // Each filler of one mebibyte ends its own line, so the stamped line after six of them
        // starts cleanly.
        filler.back() = '\n';
        for (int i = 0; i < 6; ++i)
            file << filler;
        file << stamp(now() - 5) << " " << tag() << " the last line\n";
    }
    std::vector<std::string> lines = panel()->recentConsoleMessages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("the last line"));
}

TEST_F(ProblemReport, AnAddressNoProgramOpensIsShownInAnAlertInsteadOfNothing) {
    // Replaces the fixture's recording opener with one that refuses everything, as when no program
    // handles the address.
    Workspace::sharedWorkspace()->setOpener(
        [](const WorkspaceRequest&, const std::vector<std::string>&) { return false; });
    for (const char* action : {"QuiveraWebPage:", "sendFeedback:"}) {
        SCOPED_TRACE(action);
        std::string told;
        // The answer is arranged before the action is sent, because the alert is modal and has to
        // be dismissed for the action to return.
        harness_->thenUser([&](Window* modal) {
            told = AppHarness::fieldTextStartingWith(modal, "No program");
            harness_->pressButton(modal, "OK");
        });
        make<Controller>()->performSelector(SEL(action), nullptr);
        EXPECT_NE(told.find(std::string(action) == "sendFeedback:" ? "mailto:feedback@quivera.org" : "http://www.quivera.org"),
                  std::string::npos)
            << told;
    }
}

TEST_F(ProblemReport, TheControllersActionsReachThePanelAndItsDockMenuMakesDocuments) {
    Ref<Controller> controller = make<Controller>();
    for (const char* action : {"sendFeedback:", "reportBug:", "QuiveraWebPage:"})
        controller->performSelector(SEL(action), nullptr);
    ASSERT_EQ(opened_.size(), 3u);
    EXPECT_TRUE(opened_[0].starts_with("mailto:feedback@quivera.org?subject="));
    // A bug report goes to the same address as feedback, so the order of the requests is what
    // tells them apart here.
    EXPECT_TRUE(opened_[1].starts_with("mailto:feedback@quivera.org?subject="));
    EXPECT_EQ(opened_[2], "http://www.quivera.org");

    Ref<Menu> dock = controller->applicationDockMenu(nullptr);
    EXPECT_EQ(dock->title(), "Dock Menu");
    ASSERT_EQ(dock->numberOfItems(), 1);
    EXPECT_EQ(dock->itemAtIndex(0)->title(), "New Document");
    EXPECT_EQ(dock->itemAtIndex(0)->action(), SEL("newDocumentAndActivate:"));
    EXPECT_EQ(dock->itemAtIndex(0)->keyEquivalent(), "");
}

} // namespace
