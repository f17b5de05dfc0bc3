#pragma once
// Messages for the developer, the platform's log: one sink (stderr by default)
// that tests can capture.
#include "foundation/runtime/Format.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {

using LogSink = std::function<void(const std::string& message)>;

// Installs a sink and answers the previous one; an empty sink restores stderr.
NS_EXPORT LogSink setLogSink(LogSink sink);
NS_EXPORT void logMessage(const std::string& message);

template <class... Args>
void Log(std::string_view format, const Args&... args) {
    logMessage(ns::format(format, args...));
}

// Collects every logged message while it lives; for tests.
class NS_EXPORT LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& messages() const { return messages_; }
    bool contains(std::string_view text) const;

private:
    std::vector<std::string> messages_;
    LogSink previous_;
};

} // namespace ns
