// The workspace's requests, recorded by a test opener, and the argument
// vectors a real run would start.
#include "appkit/Workspace.h"
#include "foundation/files/FileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the shared workspace against a recording opener, so that opening files, addresses and
// applications starts no program; the last test alone calls the real spawn. Before a test, SetUp
// builds a small folder tree and gives the process-wide workspace its search path and opener
// again, since both outlast a single test. A call on the workspace that passes its checks ends in
// the opener, which stores the request and the argument vector together, so one index names the
// same call in both lists. The opener answers true, so a false result comes from the workspace's
// own refusal.
class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two runs at the same time out of each other's folder; tests in one
        // process reuse the path after TearDown has emptied it.
        root = fs::temp_directory_path() / ("quivera-workspace-" + std::to_string(getpid()));
        fs::create_directories(root / "Applications" / "Console.app");
        // A shell would split this name at its spaces and end a command at the semicolon, so a
        // vector that holds it whole shows that no shell text was built. The temporary stream
        // closes, and so writes the file, at the end of the statement.
        std::ofstream(root / "report; rm -rf x.pdf") << "%PDF";
        workspace->setApplicationSearchPath({(root / "Applications").string()});
        workspace->setOpener([this](const ns::WorkspaceRequest& request, const std::vector<std::string>& argv) {
            requests.push_back(request);
            commands.push_back(argv);
            return true;
        });
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    ns::Workspace* workspace = ns::Workspace::sharedWorkspace();
    std::vector<ns::WorkspaceRequest> requests;
    std::vector<std::vector<std::string>> commands;
};

TEST_F(WorkspaceTest, RequestsAreRecordedWithTheirArgumentVectors) {
    std::string file = (root / "report; rm -rf x.pdf").string();
    std::string app = (root / "Applications" / "Console.app").string();
    EXPECT_TRUE(workspace->openURL("mailto:someone@example.com"));
    EXPECT_TRUE(workspace->openFile(file));
    EXPECT_TRUE(workspace->openFileWithApplication(file, "Console"));
    EXPECT_TRUE(workspace->launchApplication("Console.app"));
    workspace->noteFileSystemChanged(file);
    // "Console" and "Console.app" both resolve through the search path to the same full path.
    EXPECT_EQ(requests, (std::vector<ns::WorkspaceRequest>{{"openURL", "mailto:someone@example.com", "", ""},
                                                           {"openFile", file, "", ""},
                                                           {"openFile", file, app, ""},
                                                           {"launchApplication", "Console.app", app, ""},
                                                           {"noteFileSystemChanged", file, "", ""}}));
    // The file name stays one argument, whatever it holds.
    EXPECT_EQ(commands[1], (std::vector<std::string>{"xdg-open", file}));
    // The program is the file inside the bundle named like it without ".app"; the fixture creates
    // no such file, so the path comes from the name alone.
    EXPECT_EQ(commands[2], (std::vector<std::string>{app + "/Console", file}));
    EXPECT_EQ(commands[3], (std::vector<std::string>{app + "/Console"}));
}

TEST_F(WorkspaceTest, SelectingAFileOpensItsFolderInsideTheRoot) {
    std::string file = (root / "report; rm -rf x.pdf").string();
    EXPECT_TRUE(workspace->selectFileInFileViewerRootedAtPath(file, ""));
    EXPECT_TRUE(workspace->selectFileInFileViewerRootedAtPath(file, root.string()));
    // A missing file, a relative path and a root that does not hold the file are refused.
    EXPECT_FALSE(workspace->selectFileInFileViewerRootedAtPath((root / "missing").string(), ""));
    EXPECT_FALSE(workspace->selectFileInFileViewerRootedAtPath("report; rm -rf x.pdf", ""));
    EXPECT_FALSE(workspace->selectFileInFileViewerRootedAtPath(file, (root / "Applications").string()));
    // An empty root is recorded as "/", and the three refused calls leave no entry.
    EXPECT_EQ(requests, (std::vector<ns::WorkspaceRequest>{{"selectFile", file, "", "/"},
                                                           {"selectFile", file, "", root.string()}}));
    // The folder that holds the file is opened, not the file, even when no root was given.
    EXPECT_EQ(commands[0], (std::vector<std::string>{"xdg-open", root.string()}));
}

TEST_F(WorkspaceTest, MissingThingsAreRefusedWithoutARequest) {
    EXPECT_FALSE(workspace->openFile((root / "missing.pdf").string()));
    EXPECT_FALSE(workspace->launchApplication("Missing"));
    EXPECT_FALSE(workspace->openFileWithApplication((root / "report; rm -rf x.pdf").string(), "Missing"));
    // Passed on as an argument, this text would be read as an option rather than an address.
    EXPECT_FALSE(workspace->openURL("--help"));
    EXPECT_FALSE(workspace->openURL(""));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(workspace->fullPathForApplication("Missing"), std::nullopt);
}

TEST_F(WorkspaceTest, InfoForFilesNamesTheirType) {
    // The starting value shows that the call clears the application name instead of leaving it
    // alone.
    std::string application = "unset", type;
    EXPECT_TRUE(workspace->getInfoForFile((root / "report; rm -rf x.pdf").string(), &application, &type));
    EXPECT_EQ(application, "");
    EXPECT_EQ(type, "pdf");
    EXPECT_TRUE(workspace->getInfoForFile((root / "Applications" / "Console.app").string(), &application, &type));
    // Both this and the next path are directories on disk, so the bundle has to be recognised
    // before the plain directory case.
    EXPECT_EQ(type, ns::NSApplicationFileType);
    EXPECT_TRUE(workspace->getInfoForFile((root / "Applications").string(), &application, &type));
    EXPECT_EQ(type, ns::NSDirectoryFileType);
    EXPECT_FALSE(workspace->getInfoForFile((root / "missing").string(), &application, &type));
}

TEST(Workspace, SpawnStartsAProgramWithoutAShell) {
    // The second string is one argument, which `true` ignores; joined into shell text it would run
    // a second command.
    EXPECT_TRUE(ns::Workspace::spawn({"true", "; false"}));
    // A program that cannot be found shows up in the result of the call itself.
    EXPECT_FALSE(ns::Workspace::spawn({"quivera-no-such-program"}));
    EXPECT_FALSE(ns::Workspace::spawn({}));
}

} // namespace
