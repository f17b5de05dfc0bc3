/*
 * Answers questions about the running process from the kernel and the C environment. The program's
 * path, its arguments and its name are read once, when the shared object is built, while the
 * identifier, environment and host name are asked for on each call. Of the stored values only the
 * name can change afterwards, and a registered reset puts the first one back.
 */
#include "foundation/files/ProcessInfo.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Dictionary.h"
#include "foundation/text/String.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

extern char** environ;

NS_DEFINE_CLASS_NAMED(ns::ProcessInfo, "NSProcessInfo")

namespace ns {

namespace {

// The kernel keeps the command line as NUL-separated strings; reading it
// needs no help from main().
std::vector<std::string> commandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < all.size()) {
        // Empty arguments are kept: "a", NUL, NUL, "b", NUL gives "a", "" and "b". A last string
        // without its NUL runs to the end of the data.
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

std::string programPath() {
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length. A
    // failure gives an empty path.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

ProcessInfo::ProcessInfo() : executablePath_(programPath()), arguments_(commandLine()) {
    // The name comes from the executable's path, or from the first argument when that path could
    // not be read, and may be empty when neither is known.
    processName_ = path::lastPathComponent(!executablePath_.empty() ? executablePath_
                                           : arguments_.empty()     ? std::string()
                                                                    : arguments_.front());
}

ProcessInfo* ProcessInfo::processInfo() {
    static Ref<ProcessInfo> shared = [] {
        Ref<ProcessInfo> made = make<ProcessInfo>();
        // The name is copied now, before a caller can change it. The raw pointer suffices because
        // the static Ref keeps the object alive.
        addProcessReset([info = made.get(), name = made->processName()] { info->setProcessName(name); });
        return made;
    }();
    return shared.get();
}

int ProcessInfo::processIdentifier() const { return static_cast<int>(getpid()); }

Ref<Dictionary> ProcessInfo::environment() const {
    auto variables = make<MutableDictionary>();
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        std::size_t equals = text.find('=');
        // Entries with no "=" or with nothing before it have no usable name and are left out. Only
        // the first "=" splits, so "A=b=c" gives "b=c" for "A".
        if (equals == std::string_view::npos || equals == 0) continue;
        variables->setObjectForKey(String::with(text.substr(equals + 1)), text.substr(0, equals));
    }
    return variables;
}

// A variable set to nothing answers an empty string, which differs from the nullopt of one that is
// not set.
std::optional<std::string> ProcessInfo::environmentVariable(std::string_view name) const {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string ProcessInfo::hostName() const {
    // The zeroed last byte is never offered to gethostname, so the text ends properly even if the
    // name fills the rest.
    char buffer[HOST_NAME_MAX + 1] = {};
    return gethostname(buffer, sizeof buffer - 1) == 0 ? std::string(buffer) : std::string("localhost");
}

std::string ProcessInfo::globallyUniqueString() const {
    static std::atomic<unsigned long long> count{0};
    std::random_device device;
    unsigned int words[4];
    for (unsigned int& word : words) word = device();
    // A version-4 identifier: the version and variant bits set, the rest random.
    words[1] = (words[1] & 0xffff0fffu) | 0x00004000u;
    // For example, 0x12345678 in words[1] has become 0x12344678, printed as 1234-4678, and the
    // group after it starts with 8, 9, A or B. The finished text takes 62 characters, within the
    // buffer's 80.
    words[2] = (words[2] & 0x3fffffffu) | 0x80000000u;
    char text[80];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%04X%08X-%08X-%016llX", words[0], words[1] >> 16,
                  words[1] & 0xffffu, words[2] >> 16, words[2] & 0xffffu, words[3],
                  static_cast<unsigned>(getpid()), ++count);
    return text;
}

} // namespace ns
