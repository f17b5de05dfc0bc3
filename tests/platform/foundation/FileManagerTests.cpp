#include "foundation/files/FileManager.h"
#include "foundation/files/RegularFile.h"

#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/text/String.h"

#include "support/ScratchFolder.h"

#include <algorithm>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using ns::FileManager;

void fileManagerWriteText(const std::string& path, std::string_view text) { std::ofstream(path) << text; }

std::string readText(const std::string& path) {
    auto data = FileManager::defaultManager()->contentsAtPath(path);
    return data ? std::string(data->view()) : std::string("<none>");
}

TEST(FileManager, ExistenceFollowsLinksAndTellsFolders) {
    ScratchFolder dir;
    auto* fm = FileManager::defaultManager();
    fileManagerWriteText(dir / "file", "x");
    ASSERT_EQ(symlink("file", (dir / "link").c_str()), 0);
    ASSERT_EQ(symlink("missing", (dir / "dangling").c_str()), 0);
    bool isDirectory = true;
    EXPECT_TRUE(fm->fileExistsAtPath(dir / "file", &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_TRUE(fm->fileExistsAtPath(dir.path(), &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_TRUE(fm->fileExistsAtPath(dir / "link"));
    EXPECT_FALSE(fm->fileExistsAtPath(dir / "dangling"));
    EXPECT_FALSE(fm->fileExistsAtPath(dir / "nothing", &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_FALSE(fm->fileExistsAtPath(""));
    EXPECT_TRUE(fm->isReadableFileAtPath(dir / "file"));
    EXPECT_FALSE(fm->isReadableFileAtPath(dir / "nothing"));
}

TEST(FileManager, AttributesOfLinksAndTheirTargets) {
    ScratchFolder dir;
    auto* fm = FileManager::defaultManager();
    fileManagerWriteText(dir / "file", "hello");
    ASSERT_EQ(symlink("file", (dir / "link").c_str()), 0);
    auto target = fm->attributesOfItemAtPath(dir / "link", true);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->type, ns::FileType::Regular);
    EXPECT_EQ(target->size, 5u);
    auto link = fm->attributesOfItemAtPath(dir / "link", false);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->type, ns::FileType::SymbolicLink);
    EXPECT_NEAR(target->modificationDate->timeIntervalSinceReferenceDate(), ns::SystemClock().now(), 60);
    std::string error;
    EXPECT_FALSE(fm->attributesOfItemAtPath(dir / "nothing", true, &error));
    EXPECT_NE(error.find("nothing"), std::string::npos);
}

TEST(FileManager, CreatesFoldersWithOrWithoutIntermediates) {
    ScratchFolder dir;
    auto* fm = FileManager::defaultManager();
    std::string error;
    EXPECT_FALSE(fm->createDirectoryAtPath(dir / "a/b/c", false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fm->createDirectoryAtPath(dir / "a/b/c", true));
    EXPECT_TRUE(fm->createDirectoryAtPath(dir / "a/b/c", true)) << "an existing folder is no failure";
    fileManagerWriteText(dir / "plain", "");
    EXPECT_FALSE(fm->createDirectoryAtPath(dir / "plain", true, &error));
    EXPECT_FALSE(fm->createDirectoryAtPath(dir / "plain/sub", true));
}

TEST(FileManager, ListsShallowAndDeepInNameOrderWithoutEnteringLinks) {
    ScratchFolder dir;
    auto* fm = FileManager::defaultManager();
    fm->createDirectoryAtPath(dir / "b/inner", true);
    fileManagerWriteText(dir / "c", "");
    fileManagerWriteText(dir / "a", "");
    fileManagerWriteText(dir / "b/inner/x", "");
    ASSERT_EQ(symlink(dir.path().c_str(), (dir / "loop").c_str()), 0);
    EXPECT_EQ(*fm->contentsOfDirectoryAtPath(dir.path()), (std::vector<std::string>{"a", "b", "c", "loop"}));
    EXPECT_EQ(*fm->subpathsOfDirectoryAtPath(dir.path()),
              (std::vector<std::string>{"a", "b", "b/inner", "b/inner/x", "c", "loop"}));
    EXPECT_FALSE(fm->contentsOfDirectoryAtPath(dir / "a"));
    EXPECT_FALSE(fm->subpathsOfDirectoryAtPath(dir / "missing"));
}

TEST(FileManager, CopiesMovesAndRemovesTrees) {
    ScratchFolder dir;
    auto* fm = FileManager::defaultManager();
    fm->createDirectoryAtPath(dir / "tree/sub", true);
    fileManagerWriteText(dir / "tree/sub/f", "contents");
    ASSERT_EQ(symlink("sub/f", (dir / "tree/link").c_str()), 0);

    EXPECT_TRUE(fm->copyItemAtPath(dir / "tree", dir / "copy"));
    EXPECT_EQ(readText(dir / "copy/sub/f"), "contents");
    EXPECT_EQ(fm->attributesOfItemAtPath(dir / "copy/link", false)->type, ns::FileType::SymbolicLink);
    std::string error;
    EXPECT_FALSE(fm->copyItemAtPath(dir / "tree", dir / "copy", &error)) << "never replaces";
    EXPECT_FALSE(fm->moveItemAtPath(dir / "tree", dir / "copy", &error));

    EXPECT_TRUE(fm->moveItemAtPath(dir / "tree", dir / "moved"));
    EXPECT_FALSE(fm->fileExistsAtPath(dir / "tree"));
    EXPECT_EQ(readText(dir / "moved/sub/f"), "contents");

    // Removing a link leaves what it points to.
    ASSERT_EQ(symlink((dir / "moved").c_str(), (dir / "toMoved").c_str()), 0);
    EXPECT_TRUE(fm->removeItemAtPath(dir / "toMoved"));
    EXPECT_TRUE(fm->fileExistsAtPath(dir / "moved/sub/f"));
    EXPECT_TRUE(fm->removeItemAtPath(dir / "moved"));
    EXPECT_FALSE(fm->fileExistsAtPath(dir / "moved"));
    EXPECT_FALSE(fm->removeItemAtPath(dir / "moved", &error));
    EXPECT_FALSE(fm->copyItemAtPath(dir / "moved", dir / "x"));
}

TEST(FileManager, ContentsOfRegularFilesOnly) {
    ScratchFolder dir;
    auto* fm = FileManager::defaultManager();
    fileManagerWriteText(dir / "empty", "");
    ASSERT_TRUE(fm->contentsAtPath(dir / "empty"));
    EXPECT_EQ(fm->contentsAtPath(dir / "empty")->length(), 0u);
    EXPECT_FALSE(fm->contentsAtPath(dir.path()));
    EXPECT_FALSE(fm->contentsAtPath(dir / "missing"));
}

// A named pipe in a file's place must not block the reader waiting for a writer.
TEST(FileManager, ContentsOfANamedPipeAnswerNilAtOnce) {
    ScratchFolder dir;
    ASSERT_EQ(mkfifo((dir / "Info.plist").c_str(), 0600), 0);
    EXPECT_FALSE(FileManager::defaultManager()->contentsAtPath(dir / "Info.plist"));
}

TEST(RegularFile, RefusesWhatIsNoRegularFileWithinItsLimits) {
    ScratchFolder dir;
    fileManagerWriteText(dir / "file", "twelve bytes");
    ASSERT_EQ(symlink((dir / "file").c_str(), (dir / "link").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        ns::RegularFileOptions options;
        const char* reason; // nullptr: readable
    } cases[] = {
        {dir / "file", {}, nullptr},
        {dir / "link", {}, nullptr},
        {dir / "file", {.maxSize = 12}, nullptr},
        {dir / "file", {.maxSize = 11}, "too large"},
        {dir / "link", {.followLinks = false}, "symbolic link"},
        {dir / "pipe", {}, "not a regular file"},
        {dir.path(), {}, "folder"},
        {dir / "missing", {}, "No such file"},
        {"", {}, "empty"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto bytes = ns::readRegularFile(c.path, c.options, &error);
        if (!c.reason) {
            ASSERT_TRUE(bytes) << c.path << ": " << error;
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "twelve bytes");
        } else {
            EXPECT_FALSE(bytes) << c.path;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(FileManager, AtomicWriteReplacesContentsAndKeepsPermissions) {
    ScratchFolder dir;
    std::string target = dir / "out.txt";
    fileManagerWriteText(target, "old contents that are longer");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    ASSERT_TRUE(ns::writeToFile(ns::Data::with(std::string_view("new"))->span(), target, true));
    EXPECT_EQ(readText(target), "new");
    EXPECT_EQ(FileManager::defaultManager()->attributesOfItemAtPath(target, false)->posixPermissions, 0600u);
    EXPECT_EQ(*FileManager::defaultManager()->contentsOfDirectoryAtPath(dir.path()),
              std::vector<std::string>{"out.txt"})
        << "no temporary file is left behind";

    ASSERT_TRUE(ns::writeToFile(ns::Data::with(std::string_view("plain"))->span(), target, false));
    EXPECT_EQ(readText(target), "plain");
}

TEST(FileManager, FailedWritesSayWhyAndLeaveNothing) {
    ScratchFolder dir;
    std::string error;
    auto bytes = ns::Data::with(std::string_view("x"));
    for (bool atomically : {true, false}) {
        error.clear();
        EXPECT_FALSE(ns::writeToFile(bytes->span(), dir / "missing/out", atomically, &error));
        EXPECT_NE(error.find("missing/out"), std::string::npos) << error;
    }
    FileManager::defaultManager()->createDirectoryAtPath(dir / "folder", false);
    EXPECT_FALSE(ns::writeToFile(bytes->span(), dir / "folder", true, &error)) << "a folder is not replaced";
    EXPECT_EQ(*FileManager::defaultManager()->contentsOfDirectoryAtPath(dir.path()),
              std::vector<std::string>{"folder"});
}

TEST(FileManager, PropertyListFilesRoundTripAndNameTheBadFile) {
    ScratchFolder dir;
    auto items = ns::make<ns::MutableDictionary>();
    items->setObjectForKey(ns::String::with("Customer"), "name");
    for (auto format : {ns::PropertyListFormat::XML, ns::PropertyListFormat::Binary}) {
        ASSERT_TRUE(ns::writePropertyListToFile(items, dir / "items.plist", true, format));
        auto read = ns::propertyListWithContentsOfFile(dir / "items.plist");
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->isEqual(items));
    }
    EXPECT_FALSE(ns::propertyListWithContentsOfFile(dir / "missing.plist"));
    fileManagerWriteText(dir / "bad.plist", "<plist><dict><key>");
    try {
        ns::propertyListWithContentsOfFile(dir / "bad.plist");
        ADD_FAILURE() << "no exception";
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), "NSParseErrorException");
        EXPECT_NE(e.reason().find("bad.plist"), std::string::npos);
    }
}

// Reading a large file gives the text behind the reader back as it goes:
// what is built and the line an error names must not notice.
TEST(PropertyListFiles, LargeFileReadsWholeAndNamesLinesPastWhatWasGivenBack) {
    ScratchFolder dir;
    std::string text = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n";
    int entries = 0;
    // Long names keep the entries few: the reader gives text back by size, and
    // ten thousand objects show that as well as a hundred thousand, in a tenth
    // of the time under the sanitizers.
    const std::string padding(900, 'x');
    while (text.size() < (std::size_t(9) << 20)) {
        text += "<key>Track " + std::to_string(entries) + "</key>\n<dict>\n<key>Name</key><string>Song " +
                std::to_string(entries) + " " + padding + "</string>\n<key>Play Count</key><integer>" +
                std::to_string(entries % 97) + "</integer>\n</dict>\n";
        ++entries;
    }
    std::string whole = text + "</dict>\n</plist>\n";
    fileManagerWriteText(dir / "large.plist", whole);
    auto fromFile = ns::propertyListWithContentsOfFile(dir / "large.plist");
    auto fromBytes = ns::PropertyListSerialization::propertyListWithData(
        {reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size()});
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(ns::dynamicCast<ns::Dictionary>(fromFile.get())->count(), static_cast<std::size_t>(entries));
    EXPECT_TRUE(fromFile->isEqual(fromBytes));

    auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    fileManagerWriteText(dir / "broken.plist", text + "<key>Last</key><integer>12x</integer>\n</dict></plist>\n");
    try {
        ns::propertyListWithContentsOfFile(dir / "broken.plist");
        ADD_FAILURE() << "no exception";
    } catch (const ns::Exception& e) {
        EXPECT_NE(e.reason().find("on line " + std::to_string(lines + 1)), std::string::npos) << e.reason();
    }
}

} // namespace
