#include "foundation/runtime/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace ns {
namespace {

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// The message as a terminal shows it as it is: names from files and users
// reach the log, and their control characters (the escape that starts a
// terminal command, a bell, a carriage return, C1 controls) are written as
// escapes. Line ends and tabs stay, as messages may span lines.
std::string printable(const std::string& message) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        auto byte = static_cast<unsigned char>(message[i]);
        auto next = i + 1 < message.size() ? static_cast<unsigned char>(message[i + 1]) : 0;
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7f) {
            out += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
            out += {'\\', 'u', '0', '0', hex[next >> 4], hex[next & 15]};
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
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
                 program_invocation_short_name, static_cast<int>(getpid()), printable(message).c_str());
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

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text) const {
    for (const auto& m : messages_)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

} // namespace ns
