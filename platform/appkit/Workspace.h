#pragma once
// The workspace: opening URLs and files, and finding and launching
// applications. Applications are folders named "<name>.app" found on a
// search path: the one set, else the folders of $QUIVERA_APPLICATION_PATH
// (separated by ':'). By default the path is empty and no application is
// present. Every request goes through the opener: the default one runs
// `xdg-open` (or the application's executable) with an argument vector, never
// a shell, so no name can change the command; tests install one that records.
#include "foundation/runtime/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ns {

template <class T>
class ClassBuilder;

// One request of the workspace: its kind ("openURL", "openFile",
// "launchApplication", "noteFileSystemChanged", "selectFile") and what it
// names; a file selection names the folder its viewer is rooted at.
struct NS_EXPORT WorkspaceRequest {
    std::string kind;
    std::string target;
    std::string application;
    std::string rootFolder;
    friend bool operator==(const WorkspaceRequest&, const WorkspaceRequest&) = default;
};

class NS_EXPORT Workspace : public Object {
    NS_OBJECT(Workspace, Object)
    static void describeClass(ClassBuilder<Workspace>& b);
    static Workspace* sharedWorkspace();

    std::optional<std::string> fullPathForApplication(const std::string& name) const;
    void setApplicationSearchPath(std::vector<std::string> folders) { searchPath_ = std::move(folders); }
    std::vector<std::string> applicationSearchPath() const;

    // Each answers whether the request was carried out.
    bool openURL(const std::string& url);
    bool openFile(const std::string& path);
    bool openFileWithApplication(const std::string& path, const std::string& application);
    bool launchApplication(const std::string& name);
    void noteFileSystemChanged(const std::string& path);
    // Shows the file in a file viewer (the folder that holds it, opened by
    // `xdg-open`); `rootFolder` is where the viewer's browsing starts, the
    // file-system root when empty. False for a missing file or a root that
    // does not hold it.
    bool selectFileInFileViewerRootedAtPath(const std::string& path, const std::string& rootFolder);
    // The application that opens a file (empty when unknown) and its type:
    // "" for a missing file, the folder or application kinds, else the extension.
    bool getInfoForFile(const std::string& path, std::string* application, std::string* type) const;

    // Carries out a request; the default starts the program in `argv`.
    using Opener = std::function<bool(const WorkspaceRequest& request, const std::vector<std::string>& argv)>;
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    // Starts `argv[0]` found on $PATH, without a shell and without waiting.
    static bool spawn(const std::vector<std::string>& argv);

private:
    bool carryOut(const WorkspaceRequest& request, std::vector<std::string> argv);

    std::optional<std::vector<std::string>> searchPath_;
    Opener opener_;
};

inline constexpr const char* NSPlainFileType = "";
inline constexpr const char* NSDirectoryFileType = "NSDirectoryFileType";
inline constexpr const char* NSApplicationFileType = "NSApplicationFileType";

} // namespace ns
