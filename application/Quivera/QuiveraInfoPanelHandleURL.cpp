// The information panel's mail and web-page requests: feedback, problem
// report and sales enquiry as "mailto:" requests, and the product's web page.
#include "Quivera/ProblemReportSources.h"
#include "Quivera/ProgramText.h"
#include "Quivera/QuiveraInfoPanel.h"

#include "QVKFoundation/KLTApplicationInfo.h"
#include "appkit/Alert.h"
#include "appkit/TextField.h"
#include "appkit/Workspace.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"

using namespace ns;

namespace {

// The feedback address is kept in two parts because mutableEmailURLString joins them with "@"; the
// sales address is used whole.
constexpr const char* kWebHost = "www.quivera.org";
constexpr const char* kSalesAddress = "sales@quivera.org";
constexpr const char* kFeedbackAddressee = "feedback";
constexpr const char* kFeedbackDomain = "quivera.org";

// Desktop mail programs take the request on their command line, and some
// refuse or cut long ones: the problem report stays below this length.
constexpr std::size_t kMailRequestLimit = 32 * 1024;


// Picks the plural or singular heading by the number of lines, and writes no heading when there
// are none. The note on omitted lines stands apart from that, so it still appears when every line
// has been left out.
void appendConsoleSection(std::string& text, const std::vector<std::string>& lines, std::size_t leftOut) {
    if (lines.size() > 1) {
        text += localized("Recently in the console N",
                          "Recently in the console, there have been these messages:");
        text += "\n\n";
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\n" : "") + lines[i];
        text += "\n\n";
    } else if (lines.size() == 1) {
        text +=
            localized("Recently in the console 1", "Recently in the console, there has been this message:");
        text += "\n\n" + lines.front() + "\n\n";
    }
    if (leftOut)
        text +=
            format(localized(
                       "Console lines left out",
                       "(%d older console messages were left out to keep this mail short enough to send.)"),
                   static_cast<int>(leftOut)) +
            "\n\n";
}

// The path is worked out again just for the heading, with the home folder shortened to a tilde. It
// has to be built as in recentCrashReport, or the mail would name a different file from the one it
// quotes.
void appendCrashSection(std::string& text, const std::string& report) {
    std::string path = crashReportPath(problemReportLocations().crashReportFolder, KLTApplicationName());
    text += format(localized("Recent crash log", "This is the most recent crash log from %@:"),
                   path::abbreviatingWithTilde(path));
    text += "\n\n" + report + "\n\n";
}

// The current time is passed along so that the age of the report can be judged. An empty result
// means the mail has no crash section.
std::optional<std::string> recentCrashReport() {
    return readRecentCrashReport(
        crashReportPath(problemReportLocations().crashReportFolder, KLTApplicationName()),
        Date::timeIntervalSinceReferenceDateNow());
}

} // namespace

void QuiveraInfoPanel::makeContactViaManager(const std::string& url, const std::string& title) {
    if (Workspace::sharedWorkspace()->openURL(url)) return;
    // Without a program for the address the person is told, and given the address to use themselves.
    Ref<Alert> alert = make<Alert>();
    alert->setMessageText(format(localized("Contact failed", "%@ could not be opened."), title));
    // The kind of address is read from its prefix: "mailto:" is called e-mail, anything else web.
    alert->setInformativeText(format(
        localized("Contact failed reason", "No program on this computer opens %@ addresses. The address is:\n%@"),
        std::string(url.starts_with("mailto:") ? "e-mail" : "web"), url));
    alert->runModal();
}

// Expects raw text, not yet encoded. In "x?subject=A B&body=C&D" the part up to "?" stays, and "A
// B" and "C&D" are encoded separately, so the second "&" cannot end the body early. Text without
// "?" comes back unchanged.
std::string QuiveraInfoPanel::urlCleaned(const std::string& text) {
    std::size_t query = text.find('?');
    if (query == std::string::npos) return text;
    std::string cleaned = text.substr(0, query + 1);
    std::string_view rest = std::string_view(text).substr(query + 1);
    // The body is free text and may hold "&" and "=" itself: only the first
    // "&body=" separates it from the subject.
    static constexpr std::string_view subjectKey = "subject=", bodyKey = "&body=";
    // Without a leading "subject=" the whole remainder is encoded as a single value.
    if (!rest.starts_with(subjectKey)) return cleaned + percentEncodedQueryValue(std::string(rest));
    rest.remove_prefix(subjectKey.size());
    std::size_t body = rest.find(bodyKey);
    // When there is no body, body is npos and substr takes everything that is left.
    cleaned += std::string(subjectKey) + percentEncodedQueryValue(std::string(rest.substr(0, body)));
    if (body != std::string_view::npos)
        cleaned +=
            std::string(bodyKey) + percentEncodedQueryValue(std::string(rest.substr(body + bodyKey.size())));
    return cleaned;
}

// Encodes the address and adds the scheme for its kind. Callers pass plain text; an address that
// has been through urlCleaned belongs in makeContactViaManager instead, or its percent signs would
// be encoded again.
void QuiveraInfoPanel::makeContactWith(const std::string& address, const std::string& kind,
                                       const std::string& title) {
    std::string cleaned = urlCleaned(address);
    std::string url;
    if (kind == "Email")
        url = format("mailto:%@", cleaned);
    else if (kind == "www")
        url = "http://" + cleaned;
    else
        raise(NSInvalidArgumentException, "Don't know how to %@%@ for %@",
              std::string("makeContactWith:via:title:"), kind, address);
    makeContactViaManager(url, title);
}

void QuiveraInfoPanel::QuiveraWebPage(Object*) {
    makeContactWith(kWebHost, "www", KLTApplicationName());
}

void QuiveraInfoPanel::emailQuivera(Object*) {
    std::string name = KLTApplicationName();
    makeContactWith(format("%@?subject=%@", std::string(kSalesAddress), format("%@ Sales Enquiry", name)),
                    "Email", format("%@ Sales Link Page", name));
}

void QuiveraInfoPanel::emailQuiveraFeedback(Object*) {
    std::string name = KLTApplicationName();
    // This text ends in the opened body field, so whatever is appended from here on becomes part
    // of the mail's body.
    std::string text = mutableEmailURLStringWithSubject("Feedback");
    appendVersionInfoToString(text);
    text += format("%@ %@\n\n", name,
                   localized("is great (feedback)", "is great but it would be even better if..."));
    text += "\n";
    makeContactWith(text, "Email", format("%@ Feedback Link Page", name));
}

void QuiveraInfoPanel::emailQuiveraBugReport(Object*) {
    // bugReportURLString has already encoded the text and added "mailto:", so this skips
    // makeContactWith.
    makeContactViaManager(bugReportURLString(), format("%@ Feedback Link Page", KLTApplicationName()));
}

// Composes the whole request, measures it in its encoded form, and composes it again with less
// content while it is over the limit. Console lines are given up before any of the crash report;
// the opening and version details are never cut.
std::string QuiveraInfoPanel::bugReportURLString() const {
    std::string name = KLTApplicationName();
    std::string opening = mutableEmailURLStringWithSubject("Feedback");
    opening +=
        format("%@ %@\n\n\n\n\n", name,
               localized("is great (bug report)", "is great but I seem to be having a problem with this..."));
    appendVersionInfoToString(opening);
    std::vector<std::string> lines = recentConsoleMessages();
    std::optional<std::string> crash = recentCrashReport();
    // The lambda captures by reference, so a crash report shortened further down is picked up by
    // the next call. leftOut must not exceed the number of lines.
    auto compose = [&](std::size_t leftOut) {
        std::string text = opening;
        appendConsoleSection(text, std::vector<std::string>(lines.begin() + leftOut, lines.end()), leftOut);
        if (crash) appendCrashSection(text, *crash);
        text += "\n\n";
        return "mailto:" + urlCleaned(text);
    };
    // The oldest console lines go first; a crash report that alone is too
    // long keeps its beginning, where the failing thread is.
    std::string url = compose(0);
    std::size_t leftOut = 0;
    // Each pass drops at least one line, so the loop ends. It composes again and measures afresh
    // because the note on omitted lines adds length that the estimate does not count.
    while (url.size() > kMailRequestLimit && leftOut < lines.size()) {
        // With 500 bytes too many and lines that encode to 200, each line counts 203, the 3 being
        // its encoded line break. The sums run 203, 406, 609, so three lines go in this pass.
        std::size_t excess = url.size() - kMailRequestLimit, removed = 0;
        while (leftOut < lines.size() && removed < excess)
            removed += percentEncodedQueryValue(lines[leftOut++]).size() + 3;
        url = compose(leftOut);
    }
    if (url.size() > kMailRequestLimit && crash) {
        std::string note = "\n" + localized("Crash log cut", "(The rest of the crash log was left out.)");
        // A character costs one to three in the request: cutting the excess
        // in characters, and room for the note, always fits.
        std::size_t excess = url.size() - kMailRequestLimit + note.size() * 3;
        // A report no longer than the excess is dropped entirely, leaving just the note.
        std::size_t cut = crash->size() > excess ? crash->size() - excess : 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. Stepping back to its first byte
        // keeps the cut from splitting a character in two.
        while (cut > 0 && (static_cast<unsigned char>((*crash)[cut]) & 0xC0) == 0x80)
            --cut;
        crash = crash->substr(0, cut) + note;
        url = compose(leftOut);
    }
    return url;
}

std::string QuiveraInfoPanel::systemVersionDescription() const {
    // The leading "::" selects the free function; without it the name would mean this member,
    // which takes no argument.
    return ::systemVersionDescription(problemReportLocations().systemVersionFiles);
}

// Passes on the process's name, number and executable path together with the current time, for
// recentConsoleLines to choose this program's lines by.
std::vector<std::string> QuiveraInfoPanel::recentConsoleMessages() const {
    ProcessInfo* process = ProcessInfo::processInfo();
    return recentConsoleLines(problemReportLocations().consoleLog, process->processName(),
                              process->processIdentifier(), process->executablePath(),
                              Date::timeIntervalSinceReferenceDateNow());
}

// Appends all the lines and the full crash report. The length limit is applied only in
// bugReportURLString, so this text can be longer than a mail request allows.
void QuiveraInfoPanel::appendRecentConsoleMessagesToString(std::string& text) const {
    appendConsoleSection(text, recentConsoleMessages(), 0);
    if (std::optional<std::string> crash = recentCrashReport()) appendCrashSection(text, *crash);
}

void QuiveraInfoPanel::appendVersionInfoToString(std::string& text) const {
    text += format("%@\n\t%@ - %@\n\t%@ - %@\n\n", localized("I'm using:"), KLTApplicationName(),
                   versionField_->stringValue(), localized("Operating System"), systemVersionDescription());
}

// The result is deliberately left open: it ends with "&body=" and a line break, ready for the
// caller to append the mail's text. It is still unencoded. The subject reads application name,
// version, then the given subject, separated by spaces.
std::string QuiveraInfoPanel::mutableEmailURLString(const std::string& addressee, const std::string& domain,
                                                    const std::string& subject) const {
    return format("%@@%@?subject=%@ %@ %@&body=\n", addressee, domain, KLTApplicationName(),
                  versionField_->stringValue(), subject);
}

std::string QuiveraInfoPanel::mutableEmailURLStringWithSubject(const std::string& subject) const {
    return mutableEmailURLString(kFeedbackAddressee, kFeedbackDomain, subject);
}
