/*
 * Checks where the application keeps its folders, what it reports about its process, and that
 * relative paths cannot leave a base folder. The folder tests set environment variables first and
 * then ask for the paths, so the expected strings follow from the values set. QUIVERA_HOME must
 * already be set when the first test runs. One test needs a child process, because what it looks
 * for happens only as a process ends.
 */
#include "foundation/files/FileManager.h"
#include "foundation/files/PathContainment.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/text/String.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/values/Dictionary.h"

#include "support/ScratchFolder.h"

#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(SystemFolders, RedirectedHomeHoldsEverythingAndIgnoresXDG) {
    setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
    setenv("XDG_DATA_HOME", "/elsewhere/data", 1);
    std::string home = ns::homeDirectory();
    // An assertion rather than an expectation: each path below is built from this value, so going
    // on with another home would only repeat the failure.
    ASSERT_EQ(home, std::getenv("QUIVERA_HOME"));
    EXPECT_EQ(ns::userDefaultsDirectory(), home + "/.config/Quivera");
    EXPECT_EQ(ns::userApplicationSupportDirectory(), home + "/.local/share/Quivera");
    EXPECT_EQ(ns::applicationSupportDirectories(), std::vector<std::string>{home + "/.local/share/Quivera"});
}

TEST(SystemFolders, XDGFoldersWithoutRedirect) {
    unsetenv("QUIVERA_HOME");
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    // A relative value is passed over, so the data folder falls back to HOME plus .local/share.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    // The two colons enclose an empty entry. It adds no folder: the list below holds the user's
    // folder first, then the two named ones in their given order.
    setenv("XDG_DATA_DIRS", "/opt/share::/usr/share", 1);
    EXPECT_EQ(ns::userDefaultsDirectory(), "/cfg/Quivera");
    EXPECT_EQ(ns::userApplicationSupportDirectory(), "/home/someone/.local/share/Quivera");
    EXPECT_EQ(ns::applicationSupportDirectories(),
              (std::vector<std::string>{"/home/someone/.local/share/Quivera", "/opt/share/Quivera",
                                        "/usr/share/Quivera"}));
}

TEST(SystemFolders, TemporaryFolderIsPrivateAndStable) {
    const std::string& tmp = ns::temporaryDirectory();
    bool isDirectory = false;
    EXPECT_TRUE(ns::FileManager::defaultManager()->fileExistsAtPath(tmp, &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_EQ(ns::FileManager::defaultManager()->attributesOfItemAtPath(tmp, true)->posixPermissions, 0700u);
    // The process id in the path keeps processes that run at the same time apart.
    EXPECT_NE(tmp.find(std::to_string(getpid())), std::string::npos);
    // Compares addresses: repeated calls hand out the same stored string, not a new folder.
    EXPECT_EQ(&tmp, &ns::temporaryDirectory());
}

TEST(SystemFolders, TemporaryFolderIsRemovedAtExit) {
    // The child records its folder's path in a folder made before it starts:
    // the test home itself need not exist yet when this test runs first.
    ScratchFolder scratch;
    const std::string record = scratch / "tmp-path";
    // The statement runs in a child process, so its variables never reach this one and the path
    // has to travel through the record file. Leaving by std::exit matters, since it runs exit
    // handlers and static destructors, which _exit would skip. The file written into the folder
    // means that a folder with content has to go too. Status 0 reports that both writes worked.
    EXPECT_EXIT(
        {
            std::string tmp = ns::temporaryDirectory();
            bool written = ns::writeToFile(ns::Data::with(std::string_view("x"))->span(), tmp + "/file", true) &&
                           ns::writeToFile(ns::Data::with(tmp)->span(), record, false);
            std::exit(written ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    auto recorded = ns::FileManager::defaultManager()->contentsAtPath(record);
    ASSERT_TRUE(recorded);
    EXPECT_FALSE(ns::FileManager::defaultManager()->fileExistsAtPath(recorded->view()));
}

TEST(SystemFolders, UserNameIsKnown) { EXPECT_FALSE(ns::userName().empty()); }

TEST(ProcessInfo, NameArgumentsAndEnvironment) {
    auto* info = ns::ProcessInfo::processInfo();
    EXPECT_EQ(info->processName(), "foundation_tests");
    EXPECT_EQ(info->processIdentifier(), getpid());
    ASSERT_FALSE(info->arguments().empty());
    EXPECT_EQ(ns::path::lastPathComponent(info->arguments().front()), "foundation_tests");
    EXPECT_EQ(info->arguments(), testing::internal::GetArgvs());
    EXPECT_TRUE(info->executablePath().starts_with("/"));
    // Set after the info object was fetched, so the lookups below must see later changes. The
    // value holds an equals sign itself: the entry QUIVERA_PROBE=a=b has to be split at its first
    // one only.
    setenv("QUIVERA_PROBE", "a=b", 1);
    auto environment = info->environment();
    auto* probe = ns::dynamicCast<ns::String>(environment->objectForKey("QUIVERA_PROBE"));
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->string(), "a=b");
    EXPECT_EQ(info->environmentVariable("QUIVERA_PROBE"), "a=b");
    EXPECT_FALSE(info->environmentVariable("QUIVERA_NO_SUCH_VARIABLE"));
    info->setProcessName("Quivera");
    EXPECT_EQ(info->processName(), "Quivera");
}

TEST(ProcessInfo, GloballyUniqueStringsDifferAndServeAsFileNames) {
    auto* info = ns::ProcessInfo::processInfo();
    std::string first = info->globallyUniqueString(), second = info->globallyUniqueString();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.size(), second.size());
    // Upper-case hexadecimal digits and hyphens only, hence no slash or dot that would mean
    // something in a path.
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << first;
}

TEST(PathContainment, NamesStayInsideTheirFolder) {
    // The relative path to resolve below /base/ and the result, where nullopt stands for a
    // refusal.
    struct Case {
        std::string_view relative;
        std::optional<std::string> expected;
    } cases[] = {
        {"a.plist", "/base/a.plist"},
        {"sub/./b", "/base/sub/b"},
        {"sub/../c", "/base/c"},
        {"", "/base"},
        {"a//b/", "/base/a/b"},
        {"..", std::nullopt},
        {"sub/../../etc/passwd", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {std::string_view("a\0b", 3), std::nullopt},
    };
    // The base ends in a slash, yet results have single slashes and an empty path gives /base.
    // Steps up are allowed while they stay inside: sub/../c ends at /base/c, but in
    // sub/../../etc/passwd the second step up leaves the base. The case with a zero byte passes
    // its length, 3, because the view would otherwise end after the a.
    for (const Case& c : cases) EXPECT_EQ(ns::pathInside("/base/", c.relative), c.expected) << c.relative;
}

} // namespace
