#pragma once
// The running process: its name, identifier, arguments and environment.
#include "foundation/runtime/Object.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ns {

class Dictionary;

class NS_EXPORT ProcessInfo : public Object {
    NS_OBJECT(ProcessInfo, Object)

    static ProcessInfo* processInfo();

    // The program's file name, unless set otherwise.
    const std::string& processName() const { return processName_; }
    void setProcessName(std::string name) { processName_ = std::move(name); }
    int processIdentifier() const;
    // The command line, the program as the first element.
    const std::vector<std::string>& arguments() const { return arguments_; }
    // The absolute path of the running program's file.
    const std::string& executablePath() const { return executablePath_; }
    // Read afresh on each call, so changes made with setenv show.
    Ref<Dictionary> environment() const;
    std::optional<std::string> environmentVariable(std::string_view name) const;
    std::string hostName() const;
    // A string no other call, in this process or any other, answers: a
    // random identifier with the process and a count behind it. Safe as a
    // file name.
    std::string globallyUniqueString() const;

protected:
    ProcessInfo();

private:
    std::string processName_;
    std::string executablePath_;
    std::vector<std::string> arguments_;
};

} // namespace ns
