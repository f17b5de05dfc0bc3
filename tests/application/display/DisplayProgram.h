#pragma once
// The program started on a test's private X server with a home of its own,
// ended forcibly only if the test could not end it; and documents written by
// the engine for it to open.
#include "tools/xvfb_display.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

class DisplayProgram {
public:
    bool start(const std::string& displayName, const std::filesystem::path& home,
               std::vector<std::string> arguments = {});
    // The exit status once it has ended, or nothing when it still runs after `seconds`.
    std::optional<int> waitForExit(double seconds);
    ~DisplayProgram();

private:
    pid_t pid_ = -1;
};

// A document of `pages` empty pages; false when it could not be written.
bool writeEmptyDocument(const std::filesystem::path& path, int pages);
