/*
 * Hands each message to the installed sink or, when that is empty, writes it to stderr with local
 * time, program name and process id. Every path shares the one sink in currentSink; a LogCapture
 * puts its own there while it lives and then restores the previous one.
 */
#include "foundation/runtime/Log.h"

#include "foundation/text/PrintableLine.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace ns {
namespace {

LogSink& currentSink() {
    // Built on first use, so a message logged during static initialization finds a constructed
    // sink.
    static LogSink sink;
    return sink;
}

void writeToStderr(const std::string& message) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(stderr, "%s.%03d %s[%d] %s\n", stamp, static_cast<int>(millis),
                 program_invocation_short_name, static_cast<int>(getpid()), printableText(message).c_str());
}

} // namespace

LogSink setLogSink(LogSink sink) {
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void logMessage(const std::string& message) {
    if (const LogSink& sink = currentSink())
        sink(message);
    else
        writeToStderr(message);
}

LogCapture::LogCapture() {
    previous_ = setLogSink([this](const std::string& m) { messages_.push_back(m); });
}

// Overlapping captures must end in reverse order, since each puts back the sink it found.
LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text) const {
    for (const auto& m : messages_)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

} // namespace ns
