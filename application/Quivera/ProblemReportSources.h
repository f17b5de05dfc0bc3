#pragma once
// What a problem report gathers about the running system: the system's
// version, the recent console lines of this process and its last crash
// report. Every file is outside input: it is read from its end and bounded,
// and bytes that are not UTF-8 become replacement characters, so a huge or
// damaged log only shortens the report.
#include "foundation/runtime/Export.h"
#include "foundation/time/Clock.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Where this system keeps the files. The defaults: the os-release file, the
// desktop session's log (where the standard error of programs started from
// the desktop goes) and a crash log below the user's data folder.
struct NS_EXPORT ProblemReportLocations {
    std::vector<std::string> systemVersionFiles;
    std::string consoleLog;
    std::string crashReportFolder;
};
// The locations in use; tests point them at fixtures.
NS_EXPORT ProblemReportLocations& problemReportLocations();
NS_EXPORT ProblemReportLocations defaultProblemReportLocations();

// At most the last `maxBytes` of a regular file as UTF-8; a cut first line is dropped.
NS_EXPORT std::optional<std::string> readTextTail(const std::string& path, std::size_t maxBytes);
inline constexpr std::size_t kProblemReportReadLimit = 4u << 20;

// "Name - Version (Build)" from the first system version file that exists,
// "???" for what it lacks; "Unknown" without one.
NS_EXPORT std::string systemVersionDescription(const std::vector<std::string>& files);

// The lines of the log that concern the process: those tagged "name[pid]"
// stamped less than seven days before `now`, and those naming the executable
// whatever their age; the last 100, without a trailing carriage return.
NS_EXPORT std::vector<std::string> recentConsoleLines(const std::string& logPath,
                                                      const std::string& processName, int processIdentifier,
                                                      const std::string& executablePath,
                                                      ns::TimeInterval now);

NS_EXPORT std::string crashReportPath(const std::string& folder, const std::string& applicationName);
// The last report of the crash log (from its last line of ten asterisks to
// the end) when the log was modified less than a day before `now`.
NS_EXPORT std::optional<std::string> readRecentCrashReport(const std::string& path, ns::TimeInterval now);

// Percent-encoding of a URL query value: everything but letters, digits and
// "-._~" is encoded, byte by byte in UTF-8.
NS_EXPORT std::string percentEncodedQueryValue(const std::string& text);
