/*
 * Checks the string, path, file, folder and bundle helpers. Tests that touch the disk share a
 * fixture with a scratch folder and build the situation they need there: links, taken file names,
 * a file where a folder is wanted. The rest work on plain values or on the running program's own
 * bundles and folders.
 */
#include "QVKFoundation/Bundle+KLTBundleAdditions.h"
#include "QVKFoundation/FileManager+KLTFileManagerAdditions.h"
#include "QVKFoundation/KLTGeometry.h"
#include "QVKFoundation/KLTStringAdditions.h"
#include "QVKFoundation/QVKFolders.h"

#include "QVTestFrameworkThing.h"
#include "support/ScratchFolder.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class FilesInScratch : public testing::Test {
protected:
    ScratchFolder scratch_;
    // A reference into scratch_, so scratch_ has to be declared first: members are built in that
    // order.
    const std::string& path_ = scratch_.path();
};

TEST(KLTStringAdditions, CompareNumericOrdersDigitRunsByValue) {
    struct Case {
        const char* a;
        const char* b;
        ns::ComparisonResult expected;
    } cases[] = {
        {"page 9", "page 10", ns::ComparisonResult::Ascending},
        {"page 10", "page 9", ns::ComparisonResult::Descending},
        {"a2b10", "a2b9", ns::ComparisonResult::Descending},
        {"item 007", "item 7", ns::ComparisonResult::Descending},
        {"item 7", "item 7", ns::ComparisonResult::Same},
        {"abc", "abd", ns::ComparisonResult::Ascending},
        {"ab", "ab1", ns::ComparisonResult::Ascending},
        {"99999999999999999999999", "100000000000000000000000", ns::ComparisonResult::Ascending},
    };
    // Digit runs compare as numbers, so 9 comes before 10, and in a2b10 the second run decides.
    // Equal values with leading zeros are still not the same: "007" sorts after "7". The last pair
    // is too large for a 64-bit integer, so runs cannot simply be converted to one.
    for (const Case& c : cases) EXPECT_EQ(KLTCompareNumeric(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(ns::fromObject<int>(ns::String::with("x2")->performSelector("compareNumeric:", ns::String::with("x10").get()).get()),
              -1);
}

TEST(KLTStringAdditions, SplittingAndTrimming) {
    // Two separators side by side give an empty part between them.
    EXPECT_EQ(KLTComponentsSeparatedByCharacters("a,,b;c", ",;"), (std::vector<std::string>{"a", "", "b", "c"}));
    // The dash takes three bytes in UTF-8 and must act as one separator; splitting on its bytes
    // would add empty parts.
    EXPECT_EQ(KLTComponentsSeparatedByCharacters("x—y", "—"), (std::vector<std::string>{"x", "y"}));
    // Empty text gives one empty part, not an empty list.
    EXPECT_EQ(KLTComponentsSeparatedByCharacters("", ","), std::vector<std::string>{""});
    // The no-break space is trimmed as well, while the space between the words stays.
    EXPECT_EQ(KLTStringByTrimmingWhitespace(" \t\u00a0two words\n "), "two words");
    EXPECT_EQ(KLTStringByTrimmingWhitespace(" \n "), "");
}

TEST_F(FilesInScratch, ResolvingAPathExpandsTheTildeAndFollowsLinks) {
    std::filesystem::create_directories(path_ + "/real/inner");
    std::filesystem::create_directory_symlink(path_ + "/real", path_ + "/link");
    // The link is replaced by its target, the dot parts are folded and the closing slash goes. The
    // expected text is built from path_, so path_ must itself be free of links.
    EXPECT_EQ(KLTStringByResolvingFilePath(path_ + "/link/./inner/../inner/"), path_ + "/real/inner");
    // What exists is resolved, and the missing rest is appended as it was given.
    EXPECT_EQ(KLTStringByResolvingFilePath(path_ + "/link/missing/x"), path_ + "/real/missing/x");
    // The home folder is resolved on both sides, because it may itself lie behind a link.
    EXPECT_EQ(KLTStringByResolvingFilePath("~/"), KLTStringByResolvingFilePath(ns::homeDirectory()));
}

TEST_F(FilesInScratch, UnusedFilenamesAndFoldersMadeWithTheirParents) {
    auto* files = ns::FileManager::defaultManager();
    std::string wanted = path_ + "/Report-export.pdf";
    // A name that is free comes back unchanged, without a number.
    EXPECT_EQ(KLTUnusedFilenameWithTemplateFilename(files, wanted), wanted);
    std::ofstream(wanted) << "x";
    std::ofstream(path_ + "/Report-export 2.pdf") << "x";
    // Numbering starts at 2 and goes before the extension. The plain name and 2 are both taken, so
    // 3 is next.
    EXPECT_EQ(files->performSelector("unusedFilenameWithTemplateFilename:", ns::String::with(wanted).get())->description(),
              path_ + "/Report-export 3.pdf");

    auto attributes = ns::make<ns::MutableDictionary>();
    // Octal: read, write and enter for the owner and nothing for others.
    attributes->setObjectForKey(ns::Number::withInt(0700), "NSFilePosixPermissions");
    EXPECT_TRUE(KLTCreateDirectoriesAtPath(files, path_ + "/a/b/c", attributes.get()));
    struct stat info {};
    // Looks at a folder in the middle of the path, to show that the attributes go to the parents
    // created on the way and not just to the last folder.
    ASSERT_EQ(stat((path_ + "/a/b").c_str(), &info), 0);
    // The mask strips the file type bits from the mode.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Folders that already exist count as success, so the call can be repeated.
    EXPECT_TRUE(KLTCreateDirectoriesAtPath(files, path_ + "/a/b/c", nullptr));
    EXPECT_FALSE(KLTCreateDirectoriesAtPath(files, wanted, nullptr)) << "a file is in the way";
    // Here the file stands where a parent folder is needed, and the call fails as well.
    EXPECT_FALSE(KLTCreateDirectoriesAtPath(files, wanted + "/below", nullptr));
}

TEST(QVKFolders, FilesOfTypesAndSupportFolders) {
    struct Case {
        std::vector<std::string> paths;
        bool expected;
    } cases[] = {
        {{"/a/b.TIFF", "c.png"}, true},
        {{"/a/b.tiff", "/c/d.gif"}, false},
        {{"/a.png/b"}, false},
        {{"/a/.png"}, false},
        {{}, false},
    };
    // Case is ignored and a type may be given with or without its dot. One path of another type
    // fails the whole list. A dot in a folder's name is no extension, nor is the one that starts
    // ".png", and an empty list gives false.
    for (const Case& c : cases)
        EXPECT_EQ(KLTFilenamesAreFilesOfTypes(c.paths, {"tiff", ".png"}), c.expected) << testing::PrintToString(c.paths);

    auto all = QVKApplicationSupportDirectoriesInDomains(QVKAllDomainsMask);
    ASSERT_FALSE(all.empty());
    // With all domains asked for, the user's own folder has to come first.
    EXPECT_EQ(all.front(), QVKUserApplicationSupportDirectory());
    // A mask with no domain set gives an empty list, not a default.
    EXPECT_TRUE(QVKApplicationSupportDirectoriesInDomains(0).empty());
    EXPECT_FALSE(KLTTemporaryDirectoryForProcess().empty());
    EXPECT_EQ(ns::StringFromSize(KLTUnitSize), ns::StringFromSize(ns::MakeSize(1, 1)));
}

TEST(KLTBundleAdditions, LoadedFrameworksAreFoundByName) {
    // The test program links the bundle tests' framework.
    ns::Bundle* framework = KLTLoadedFrameworkWithName("TestFramework.framework");
    // Asserted, since a null here would let the comparisons below say nothing useful.
    ASSERT_NE(framework, nullptr);
    EXPECT_EQ(framework, ns::Bundle::bundleForClass(QVTestFrameworkThing::classObject()));
    // The name also works without the ".framework" ending and finds the same bundle.
    EXPECT_EQ(ns::Class::named("NSBundle")->performSelector("loadedFrameworkWithName:", ns::String::with("TestFramework").get()).get(),
              framework);
    // The whole name has to match; the last part of "TestFramework" is not enough.
    EXPECT_EQ(KLTLoadedFrameworkWithName("Framework"), nullptr);
}

} // namespace
