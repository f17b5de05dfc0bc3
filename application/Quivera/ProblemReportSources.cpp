/*
 * Collects the raw material of a problem report: a system description, this process's recent log
 * lines and its latest crash report. The readers go through readTextTail, which limits how much of
 * a file is loaded and repairs its encoding, so the parsing after it works on bounded, valid
 * UTF-8. A file that can't be read yields an empty result or a placeholder text, not an error.
 * Callers pass in the current time, and ages are measured against it.
 */
#include "Quivera/ProblemReportSources.h"

#include "foundation/files/FileManager.h"
#include "foundation/files/RegularFile.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/text/Unicode.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/time/Date.h"

#include <algorithm>
#include <map>

using namespace ns;

namespace {

// Ages are in seconds: 604800 is 7 days of 86400 seconds, and the crash report limit below is one
// such day.
constexpr TimeInterval kConsoleLineMaximumAge = 604800;
constexpr TimeInterval kCrashReportMaximumAge = 86400;
constexpr std::size_t kConsoleLineLimit = 100;
constexpr const char* kConsoleStampFormat = "%Y-%m-%d %H:%M:%S.%F";
constexpr std::size_t kConsoleStampLength = 23; // "2026-12-15 09:53:11.123"
constexpr std::string_view kCrashReportSeparator = "**********\n";

// Valid text is returned untouched; only damaged text pays for the round trip through UTF-16,
// which replaces the bad bytes.
std::string validUtf8(std::string text) {
    if (isValidUtf8(text)) return text;
    return utf8FromUtf16(utf16FromUtf8(text));
}

// A final newline yields one more, empty line: "a\nb\n" gives "a", "b" and "". Empty text gives a
// single empty line, because the loop also runs when start equals the size.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// os-release values may be quoted; the shell-style escapes are rare enough to keep as they are.
std::string unquoted(std::string value) {
    // The length check keeps a lone quote character from being taken as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

ProblemReportLocations defaultProblemReportLocations() {
    return {{"/etc/os-release", "/usr/lib/os-release"},
            path::appendingComponent(homeDirectory(), ".xsession-errors"),
            path::appendingComponent(path::appendingComponent(userDataDirectory(), "Logs"), "CrashReporter")};
}

// The defaults are computed on the first call; later calls return the same object, so a change
// made through the reference holds for the rest of the run.
ProblemReportLocations& problemReportLocations() {
    static ProblemReportLocations locations = defaultProblemReportLocations();
    return locations;
}

std::optional<std::string> readTextTail(const std::string& path, std::size_t maxBytes) {
    RegularFileOptions options;
    // The size limit is lifted because only the tail is loaded, however large the file is.
    options.maxSize = UINT64_MAX;
    std::optional<RegularFile> file = RegularFile::open(path, options);
    if (!file) return std::nullopt;
    std::uint64_t size = file->size();
    std::uint64_t length = std::min<std::uint64_t>(size, maxBytes);
    std::string bytes(length, '\0');
    // An empty file skips the read and gives an empty string, which callers can tell from the
    // nullopt of a failed open or read.
    if (length && !file->readAt(size - length, reinterpret_cast<std::uint8_t*>(bytes.data()), length))
        return std::nullopt;
    // When the read began inside the file, its first line may be partial and is dropped. With 25
    // bytes and a limit of 10, reading starts at offset 15 and text is kept from after the first
    // newline found there. Without any newline in the tail nothing is left. Doing this before the
    // UTF-8 check also removes a character split by the cut, if a newline follows.
    if (length < size) {
        std::size_t firstLineEnd = bytes.find('\n');
        bytes.erase(0, firstLineEnd == std::string::npos ? bytes.size() : firstLineEnd + 1);
    }
    return validUtf8(std::move(bytes));
}

std::string systemVersionDescription(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::optional<std::string> text = readTextTail(file, 64 * 1024);
        if (!text) continue;
        std::map<std::string, std::string> fields;
        for (const std::string& line : splitLines(*text)) {
            std::size_t equals = line.find('=');
            // The split is at the first equals sign, so a value may contain others. Lines without
            // one are skipped, and a repeated key keeps its last value.
            if (equals != std::string::npos)
                fields[line.substr(0, equals)] = unquoted(line.substr(equals + 1));
        }
        auto field = [&](const char* key) {
            auto it = fields.find(key);
            return it == fields.end() || it->second.empty() ? std::string("???") : it->second;
        };
        // The first readable file decides the answer even if it lacks all three fields; later
        // files are not used to fill the gaps.
        return format("%@ - %@ (%@)", field("NAME"), field("VERSION_ID"), field("BUILD_ID"));
    }
    return "Unknown";
}

std::vector<std::string> recentConsoleLines(const std::string& logPath, const std::string& processName,
                                            int processIdentifier, const std::string& executablePath,
                                            TimeInterval now) {
    std::vector<std::string> taken;
    std::optional<std::string> text = readTextTail(logPath, kProblemReportReadLimit);
    if (!text) return taken;
    std::string tag = format("%@[%d]", processName, processIdentifier);
    for (std::string& line : splitLines(*text)) {
        bool take = false;
        // A tagged line is judged by its stamp alone: one that is too short or has no readable
        // stamp is left out, even if it also names the executable. The age must be below the
        // limit, so a line exactly 604800 seconds old is dropped, while one stamped later than now
        // is taken.
        if (line.find(tag) != std::string::npos) {
            Ref<CalendarDate> stamp =
                line.size() >= kConsoleStampLength
                    ? CalendarDate::dateWithString(line.substr(0, kConsoleStampLength), kConsoleStampFormat)
                    : nullptr;
            take = stamp && now - stamp->timeIntervalSinceReferenceDate() < kConsoleLineMaximumAge;
        } else {
            // An empty path would be found in every line, hence the check before the search.
            take = !executablePath.empty() && line.find(executablePath) != std::string::npos;
        }
        if (!take) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        taken.push_back(std::move(line));
    }
    // Lines are in log order, so the oldest go: of 130 taken, the first 30 are erased.
    if (taken.size() > kConsoleLineLimit) taken.erase(taken.begin(), taken.end() - kConsoleLineLimit);
    return taken;
}

std::string crashReportPath(const std::string& folder, const std::string& applicationName) {
    return path::appendingComponent(folder, format("%@.crash.log", applicationName));
}

std::optional<std::string> readRecentCrashReport(const std::string& path, TimeInterval now) {
    std::optional<FileAttributes> attributes =
        FileManager::defaultManager()->attributesOfItemAtPath(path, true);
    if (!attributes || !attributes->modificationDate) return std::nullopt;
    // The age is tested before the file is read; a log modified exactly 86400 seconds ago is
    // already too old.
    if (now - attributes->modificationDate->timeIntervalSinceReferenceDate() >= kCrashReportMaximumAge)
        return std::nullopt;
    std::optional<std::string> text = readTextTail(path, kProblemReportReadLimit);
    if (!text) return std::nullopt;
    // Searching from the end finds the start of the last report, and the separator stays in the
    // result. If that report is longer than the 4 MiB tail, its separator is not in the text; with
    // no other there, the result is nullopt.
    std::size_t separator = text->rfind(kCrashReportSeparator);
    if (separator == std::string::npos) return std::nullopt;
    return text->substr(separator);
}

std::string percentEncodedQueryValue(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    // The bytes are taken as unsigned so that values from 0x80 up index the hex table correctly:
    // "é" is the bytes C3 A9 and becomes "%C3%A9".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0xF];
        }
    }
    return encoded;
}
