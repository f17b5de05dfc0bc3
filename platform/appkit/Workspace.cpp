/*
 * Turns requests to open URLs, files and applications into a program and its arguments. Each
 * request that opens something checks its input first and answers false when that is unfit;
 * otherwise it passes a WorkspaceRequest and an argument vector to carryOut. That hands both to
 * the installed opener, or starts the program when there is none. Applications are looked up along
 * the search path beforehand, so a name that is not found never reaches the opener.
 */
#include "appkit/Workspace.h"

#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ns {

NS_DEFINE_CLASS_NAMED(Workspace, "NSWorkspace")

namespace {

// An application folder holds an executable of its own name.
std::string executableOf(const std::string& folder, const std::string& name) {
    // The suffix goes by its four characters, so "Edit" and "Edit.app" in the folder
    // /Apps/Edit.app both give /Apps/Edit.app/Edit. A name with folders in it keeps only its last
    // component.
    std::string base = path::pathExtension(name) == "app" ? name.substr(0, name.size() - 4) : name;
    return path::appendingComponent(folder, path::lastPathComponent(base));
}

} // namespace

void Workspace::describeClass(ClassBuilder<Workspace>& b) {
    // openURL: is bound through a lambda because its argument arrives as an object: the object's
    // description is the URL's text, and nil becomes an empty string, which openURL refuses.
    NS_METHODS(b, sharedWorkspace, openFile, launchApplication, noteFileSystemChanged)
        .method(
            "openURL:",
            +[](Workspace* w, Object* url) { return w->openURL(url ? url->description() : std::string()); })
        .method("openFile:withApplication:", &Workspace::openFileWithApplication)
        .method("selectFile:inFileViewerRootedAtPath:", &Workspace::selectFileInFileViewerRootedAtPath)
        .method("fullPathForApplication:", &Workspace::fullPathForApplication);
}

Workspace* Workspace::sharedWorkspace() {
    static SharedInstance<Workspace> shared;
    return shared.get();
}

std::vector<std::string> Workspace::applicationSearchPath() const {
    // A path that was set wins even when its list is empty; the environment is read only when none
    // was set, and then afresh on each call.
    if (searchPath_) return *searchPath_;
    std::vector<std::string> folders;
    const char* variable = std::getenv("QUIVERA_APPLICATION_PATH");
    if (!variable) return folders;
    std::string text = variable;
    // Empty pieces are skipped. "/a::/b" gives "/a" from 0 to 2, nothing at 3 where start and end
    // meet, then "/b" from 4 to the end at 6; start becomes 7 and the loop stops.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) folders.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// Accepts the name with or without ".app" and answers the first match in search-path order. A
// plain file of that name is passed over, since an application must be a folder.
std::optional<std::string> Workspace::fullPathForApplication(const std::string& name) const {
    std::string folderName = path::pathExtension(name) == "app" ? name : name + ".app";
    for (const std::string& folder : applicationSearchPath()) {
        std::string candidate = path::appendingComponent(folder, folderName);
        bool isDirectory = false;
        if (FileManager::defaultManager()->fileExistsAtPath(candidate, &isDirectory) && isDirectory) return candidate;
    }
    return std::nullopt;
}

bool Workspace::spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // These pointers borrow the strings of `argv`, which must stay unchanged until the program has
    // started. The const_cast only satisfies the signature of posix_spawnp, and the closing null
    // marks the end of the list.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp returns the error number instead of setting errno, so the message below is made
    // from `status`.
    int status = posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ);
    if (status != 0) {
        logMessage(format("Workspace: cannot start %@: %@", argv[0], std::string(std::strerror(status))));
        return false;
    }
    // The caller does not wait for the program; a thread of its own reaps it
    // so that no zombie is left (ignoring SIGCHLD would change the whole process).
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

// An installed opener sees every request, also one with nothing to run. Without an opener an empty
// `argv` counts as carried out, while spawn itself would answer false for it.
bool Workspace::carryOut(const WorkspaceRequest& request, std::vector<std::string> argv) {
    if (opener_) return opener_(request, argv);
    return argv.empty() || spawn(argv);
}

bool Workspace::openURL(const std::string& url) {
    if (url.empty()) return false;
    // A leading "-" would read as an option of the opener.
    if (url[0] == '-') return false;
    return carryOut({"openURL", url, {}, {}}, {"xdg-open", url});
}

bool Workspace::openFile(const std::string& path) {
    if (path.empty() || !FileManager::defaultManager()->fileExistsAtPath(path)) return false;
    // "./-name" keeps a file named like an option from being read as one.
    std::string argument = path[0] == '-' ? "./" + path : path;
    // The request keeps the path as the caller gave it; only the argument vector carries the "./"
    // form.
    return carryOut({"openFile", path, {}, {}}, {"xdg-open", argument});
}

bool Workspace::openFileWithApplication(const std::string& path, const std::string& application) {
    // Without an application named, the choice of program is left to xdg-open.
    if (application.empty()) return openFile(path);
    if (path.empty() || !FileManager::defaultManager()->fileExistsAtPath(path)) return false;
    std::optional<std::string> folder = fullPathForApplication(application);
    if (!folder) return false;
    std::string argument = path[0] == '-' ? "./" + path : path;
    return carryOut({"openFile", path, *folder, {}}, {executableOf(*folder, application), argument});
}

bool Workspace::launchApplication(const std::string& name) {
    std::optional<std::string> folder = fullPathForApplication(name);
    if (!folder) return false;
    return carryOut({"launchApplication", name, *folder, {}}, {executableOf(*folder, name)});
}

void Workspace::noteFileSystemChanged(const std::string& path) {
    // Nothing here caches the file system; the request is passed on for whoever watches.
    carryOut({"noteFileSystemChanged", path, {}, {}}, {});
}

bool Workspace::selectFileInFileViewerRootedAtPath(const std::string& path, const std::string& rootFolder) {
    if (path.empty() || path[0] != '/' || !FileManager::defaultManager()->fileExistsAtPath(path)) return false;
    std::string root = rootFolder.empty() ? "/" : rootFolder;
    // The slash is added before comparing so that only whole components match: the root "/data/a"
    // holds "/data/a/x" but not "/data/ab/x". The root itself is accepted too.
    if (root != "/" && path != root && !path.starts_with(root.back() == '/' ? root : root + "/")) return false;
    // The viewer opens the folder holding the file; the path is absolute, so
    // no argument reads as an option.
    return carryOut({"selectFile", path, {}, root}, {"xdg-open", path::deletingLastComponent(path)});
}

bool Workspace::getInfoForFile(const std::string& path, std::string* application, std::string* type) const {
    bool isDirectory = false;
    if (!FileManager::defaultManager()->fileExistsAtPath(path, &isDirectory)) return false;
    if (application) application->clear();
    // Either output may be null when the caller does not want it. A folder is an application only
    // by its "app" extension, and a file without an extension gives an empty type.
    if (type) {
        if (isDirectory) *type = path::pathExtension(path) == "app" ? NSApplicationFileType : NSDirectoryFileType;
        else *type = path::pathExtension(path);
    }
    return true;
}

} // namespace ns
