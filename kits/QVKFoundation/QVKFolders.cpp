/*
 * Lists application-support folders by domain and tests file names against extensions. Both sides
 * of the extension test go through the same lowercasing helper, so "A.PNG" matches the type
 * ".png".
 */
#include "QVKFoundation/QVKFolders.h"

#include "foundation/files/FileManager.h"
#include "foundation/files/SystemFolders.h"

#include <algorithm>
#include <cctype>

std::string QVKUserApplicationSupportDirectory() { return ns::userApplicationSupportDirectory(); }

std::vector<std::string> QVKApplicationSupportDirectoriesInDomains(unsigned domainMask) {
    std::vector<std::string> folders;
    std::vector<std::string> all = ns::applicationSupportDirectories();
    std::string user = ns::userApplicationSupportDirectory();
    // Added without a check on disk, unlike the folders below, so a caller may get a path that
    // does not exist yet.
    if (domainMask & QVKUserDomainMask) folders.push_back(user);
    if (domainMask & QVKLocalDomainMask) {
        for (const std::string& folder : all) {
            bool isDirectory = false;
            // The user's folder is passed over here; with both mask bits set it would otherwise be
            // listed twice.
            if (folder != user && ns::FileManager::defaultManager()->fileExistsAtPath(folder, &isDirectory) &&
                isDirectory)
                folders.push_back(folder);
        }
    }
    return folders;
}

std::string KLTTemporaryDirectoryForProcess() { return ns::temporaryDirectory(); }

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which bytes above 127 can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

bool KLTFilenamesAreFilesOfTypes(const std::vector<std::string>& paths, const std::vector<std::string>& types) {
    // Needed because std::all_of answers true for an empty range.
    if (paths.empty()) return false;
    std::vector<std::string> extensions;
    for (const std::string& type : types) extensions.push_back(lowered(type.starts_with('.') ? type.substr(1) : type));
    return std::all_of(paths.begin(), paths.end(), [&](const std::string& path) {
        std::string_view name(path);
        // The folders are cut off first, so the dot in "/a.b/c" is not taken for the start of an
        // extension.
        if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
        auto dot = name.rfind('.');
        // A leading dot marks a hidden file, so ".png" has no extension and fails.
        if (dot == std::string_view::npos || dot == 0) return false;
        // Only the last part counts: "a.tar.gz" gives "gz", so the type "tar.gz" never matches.
        std::string extension = lowered(name.substr(dot + 1));
        return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
    });
}
