/*
 * Works out folder paths from the environment on each call, so a changed variable shows in the
 * next answer. The configuration and data folders come from one XDG rule, and the application's
 * own folders are built on top of them. The temporary folder is the exception: it is created on
 * disk once, remembered, and removed by an exit handler.
 */
#include "foundation/files/SystemFolders.h"

#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace ns {

namespace {

bool homeIsRedirected() {
    const char* redirect = std::getenv("QUIVERA_HOME");
    // An empty variable counts as unset.
    return redirect && *redirect;
}

// An XDG variable counts only when it holds an absolute path; the XDG base
// directory rules say to ignore relative ones.
std::string xdgFolder(const char* variable, std::string_view fallbackBelowHome) {
    if (!homeIsRedirected()) {
        if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    }
    return path::appendingComponent(homeDirectory(), fallbackBelowHome);
}

} // namespace

std::string userConfigurationDirectory() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string userDataDirectory() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string userDefaultsDirectory() {
    return path::appendingComponent(userConfigurationDirectory(), ApplicationFolderName);
}

std::string userApplicationSupportDirectory() {
    return path::appendingComponent(userDataDirectory(), ApplicationFolderName);
}

std::vector<std::string> applicationSupportDirectories() {
    // The user's folder comes first, so a caller that stops at the first match prefers it to the
    // shared ones.
    std::vector<std::string> folders{userApplicationSupportDirectory()};
    if (homeIsRedirected()) return folders;
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    for (const std::string& dir : String::with(list)->componentsSeparatedByString(":")) {
        // Empty and relative entries are dropped: "/a::b:/c" yields the application's folder below
        // /a and /c.
        if (dir.empty() || dir[0] != '/') continue;
        folders.push_back(path::appendingComponent(dir, ApplicationFolderName));
    }
    return folders;
}

std::string userName() {
    // The password database is asked before $USER, which any parent process can set. With neither,
    // the numeric user id serves as the name, such as "1000". The entry lives in storage that
    // later calls reuse, so the name is returned as a string of its own.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name) return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return std::to_string(getuid());
}

namespace {
std::string& temporaryFolderPath() {
    // `temporaryDirectory` calls this before it registers the exit handler. Exit work runs in
    // reverse order, so the handler still finds the string alive.
    static std::string folder;
    return folder;
}

void removeTemporaryDirectory() {
    // Failures end up here instead of being thrown while the process exits.
    std::error_code ignored;
    std::filesystem::remove_all(temporaryFolderPath(), ignored);
}
} // namespace

const std::string& temporaryDirectory() {
    std::string& folder = temporaryFolderPath();
    if (!folder.empty()) return folder;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = path::appendingComponent(base && base[0] == '/' ? base : "/tmp",
                                                   "quivera-" + std::to_string(getpid()) + "-XXXXXX");
    // mkdtemp replaces the six X's inside `pattern` itself, which then holds the real path, and
    // makes the folder accessible to its owner alone.
    if (!mkdtemp(pattern.data()))
        raise(NSGenericException, "cannot make a temporary folder from %@", pattern);
    // Stored after success, so a failed attempt leaves the string empty and the next call tries
    // again. It also means that the exit handler is registered once.
    folder = pattern;
    std::atexit(removeTemporaryDirectory);
    return folder;
}

} // namespace ns
