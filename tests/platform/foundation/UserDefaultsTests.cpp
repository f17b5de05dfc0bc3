/*
 * Exercises the defaults store against property list files in scratch folders: values are set in
 * memory, synchronize writes them out, and a second instance or a direct read of the file shows
 * what reached the disk. Lookups go through the application's own values, then the global file,
 * then registered defaults. The later tests put obstacles in the way, such as corrupt files,
 * pipes, links, leftovers and missing permissions, and check that a failure is logged and that
 * nobody's data is lost. One test uses the shared instance and writes below the home directory
 * instead.
 */
#include "foundation/files/UserDefaults.h"

#include "foundation/time/Date.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Number.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"
#include "foundation/files/SystemFolders.h"

#include "support/ScratchFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using ns::UserDefaults;

// Also the file name: the domain is stored under this name plus ".plist" in the folder given to
// the constructor.
constexpr const char* domainName = "org.quivera.tests";

// The stream is a temporary, so the text is flushed and the file closed before the function
// returns.
void defaultsWriteText(const std::string& path, std::string_view text) { std::ofstream(path) << text; }

// Reads the disk directly, past anything a defaults object holds in memory; null when the file
// cannot be read.
ns::Ref<ns::Object> readPlist(const std::string& path) {
    auto bytes = ns::FileManager::defaultManager()->contentsAtPath(path);
    return bytes ? ns::PropertyListSerialization::propertyListWithData(bytes->span()) : nullptr;
}

ns::Ref<ns::Dictionary> dictionaryOf(std::initializer_list<std::pair<std::string_view, ns::Ref<ns::Object>>> entries) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    for (const auto& [key, value] : entries) dictionary->setObjectForKey(value, key);
    // The returned reference is taken before the local one is released, so the dictionary survives
    // the return.
    return dictionary.get();
}

ns::Ref<ns::Object> defaultsStr(std::string_view text) { return ns::String::with(text).get(); }

TEST(UserDefaults, ValuesWrittenAtomicallyAndReadBack) {
    ScratchFolder dir;
    std::string folder = dir / "config/Quivera";
    {
        // The inner block ends this instance's life, so the values read further down can come only
        // from the file.
        auto defaults = ns::make<ns::UserDefaults>(domainName, folder);
        defaults->setObjectForKey(defaultsStr("Version: 1.0 Intel"), "LastUsedVersion");
        defaults->setBoolForKey(true, "I18NDebug");
        defaults->setIntegerForKey(250, "ZNRDocumentWindowMaxZoom");
        defaults->setFloatForKey(0.5f, "Threshold");
        auto zooms = ns::make<ns::MutableArray>();
        zooms->addObject(ns::Number::withInt(50));
        zooms->addObject(ns::Number::withInt(100));
        defaults->setObjectForKey(zooms, "QVPersistentZoomPercentages");
        zooms->addObject(ns::Number::withInt(400)); // the stored value is a copy
        EXPECT_FALSE(ns::FileManager::defaultManager()->fileExistsAtPath(folder)) << "nothing written before synchronize";
        ASSERT_TRUE(defaults->synchronize());
    }
    std::string file = folder + "/org.quivera.tests.plist";
    // An exact comparison, so a temporary file left behind by the write would fail it too.
    EXPECT_EQ(*ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(folder),
              std::vector<std::string>{"org.quivera.tests.plist"});
    EXPECT_TRUE(ns::dynamicCast<ns::Dictionary>(readPlist(file)));

    auto again = ns::make<ns::UserDefaults>(domainName, folder);
    EXPECT_EQ(again->stringForKey("LastUsedVersion"), "Version: 1.0 Intel");
    EXPECT_TRUE(again->boolForKey("I18NDebug"));
    EXPECT_EQ(again->integerForKey("ZNRDocumentWindowMaxZoom"), 250);
    EXPECT_FLOAT_EQ(again->floatForKey("Threshold"), 0.5f);
    auto zooms = again->arrayForKey("QVPersistentZoomPercentages");
    ASSERT_TRUE(zooms);
    EXPECT_EQ(zooms->count(), 2u);
    // The key does exist, but holds an array.
    EXPECT_FALSE(again->dictionaryForKey("QVPersistentZoomPercentages")) << "typed getters refuse other types";

    again->removeObjectForKey("I18NDebug");
    // Setting null acts like removing the key, as the third instance confirms from the file.
    again->setObjectForKey(nullptr, "Threshold");
    ASSERT_TRUE(again->synchronize());
    auto third = ns::make<ns::UserDefaults>(domainName, folder);
    EXPECT_FALSE(third->objectForKey("I18NDebug"));
    EXPECT_FALSE(third->objectForKey("Threshold"));
    EXPECT_TRUE(third->objectForKey("LastUsedVersion"));
}

// Integers come from the leading number of a text, after spaces: " 42 apples" gives 42 and "YES"
// gives 0. Booleans accept words as well as non-zero numbers, so "YES" is true although its
// integer is 0. An array converts to none of the three.
TEST(UserDefaults, TypedGettersReadTextsAndNumbersAsThePlatformDid) {
    ScratchFolder dir;
    auto defaults = ns::make<ns::UserDefaults>(domainName, dir.path());
    struct Case {
        const char* key;
        ns::Ref<ns::Object> value;
        bool asBool;
        long long asInteger;
        std::optional<std::string> asString;
    } cases[] = {
        {"yes", defaultsStr("YES"), true, 0, "YES"},
        {"no", defaultsStr("NO"), false, 0, "NO"},
        {"true", defaultsStr("true"), true, 0, "true"},
        {"one", defaultsStr("1"), true, 1, "1"},
        {"zero", defaultsStr("0"), false, 0, "0"},
        {"text", defaultsStr(" 42 apples"), true, 42, " 42 apples"},
        {"number", ns::Number::withInt(7).get(), true, 7, "7"},
        {"boolean", ns::Number::withBool(true).get(), true, 1, "1"},
        {"array", ns::make<ns::Array>().get(), false, 0, std::nullopt},
    };
    for (const Case& c : cases) defaults->setObjectForKey(c.value, c.key);
    for (const Case& c : cases) {
        EXPECT_EQ(defaults->boolForKey(c.key), c.asBool) << c.key;
        EXPECT_EQ(defaults->integerForKey(c.key), c.asInteger) << c.key;
        EXPECT_EQ(defaults->stringForKey(c.key), c.asString) << c.key;
    }
    // A missing key gives false, 0 or no text and raises nothing.
    EXPECT_FALSE(defaults->boolForKey("absent"));
    EXPECT_EQ(defaults->integerForKey("absent"), 0);
    EXPECT_FALSE(defaults->stringForKey("absent"));
    EXPECT_DOUBLE_EQ(defaults->doubleForKey("text"), 42);
}

TEST(UserDefaults, ApplicationValuesHideGlobalOnesWhichHideRegisteredOnes) {
    ScratchFolder dir;
    // Written in the older brace-and-parenthesis property list style, which the reader has to
    // accept beside XML.
    defaultsWriteText(dir / ".GlobalPreferences.plist",
              "{ AppleLanguages = (English); Shared = global; OnlyGlobal = yes; }");
    auto defaults = ns::make<ns::UserDefaults>(domainName, dir.path());
    defaults->registerDefaults(dictionaryOf({{"Shared", defaultsStr("registered")},
                                            {"LastUsedVersion", defaultsStr("")},
                                            {"OnlyRegistered", defaultsStr("registered")}}));
    // "Shared" is known at two levels so far, and the global file beats the registered value; the
    // application's value set below then beats both.
    EXPECT_EQ(defaults->stringForKey("Shared"), "global");
    EXPECT_EQ(defaults->stringForKey("OnlyRegistered"), "registered");
    EXPECT_EQ(defaults->stringForKey("LastUsedVersion"), "");
    defaults->setObjectForKey(defaultsStr("application"), "Shared");
    EXPECT_EQ(defaults->stringForKey("Shared"), "application");
    EXPECT_TRUE(defaults->arrayForKey("AppleLanguages"));
    // The merged view follows the same order of precedence as single lookups and includes keys
    // found at one level only.
    auto all = defaults->dictionaryRepresentation();
    EXPECT_EQ(all->objectForKey("Shared")->description(), "application");
    EXPECT_EQ(all->objectForKey("OnlyGlobal")->description(), "yes");
    EXPECT_EQ(all->objectForKey("OnlyRegistered")->description(), "registered");
    // Asking for the domain by name gives the application's own values, without the layers below.
    EXPECT_FALSE(defaults->persistentDomainForName(domainName)->objectForKey("OnlyRegistered"))
        << "registered defaults are never written";
}

TEST(UserDefaults, CommandLinePairsFormTheArgumentDomain) {
    // A single-dash name takes the argument after it as its value. The program name and the
    // double-dash option are passed over, and the last name is dropped because nothing follows it,
    // which leaves three pairs.
    auto domain = UserDefaults::argumentDomainFromArguments(
        {"quivera", "-I18NDebug", "YES", "--gtest_filter=x", "-QVPersistentZoomPercentages", "(50, 100)", "-Name",
         "two words", "-Dangling"});
    EXPECT_EQ(domain->count(), 3u);
    EXPECT_EQ(domain->objectForKey("I18NDebug")->description(), "YES");
    // "(50, 100)" is read as a property list and becomes an array, while "two words" stays text.
    auto* zooms = ns::dynamicCast<ns::Array>(domain->objectForKey("QVPersistentZoomPercentages"));
    ASSERT_TRUE(zooms);
    EXPECT_EQ(zooms->count(), 2u);
    EXPECT_EQ(domain->objectForKey("Name")->description(), "two words");
}

TEST(UserDefaults, OtherApplicationsDomainsByName) {
    ScratchFolder dir;
    defaultsWriteText(dir / "com.apple.iApps.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>iTunesRecentDatabases</key><array>"
              "<string>file://localhost/Users/x/Music/iTunes/iTunes%20Music%20Library.xml</string>"
              "</array></dict></plist>");
    auto defaults = ns::make<ns::UserDefaults>(domainName, dir.path());
    auto iApps = defaults->persistentDomainForName("com.apple.iApps");
    ASSERT_TRUE(iApps);
    auto* recent = ns::dynamicCast<ns::Array>(iApps->objectForKey("iTunesRecentDatabases"));
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->count(), 1u);
    EXPECT_FALSE(defaults->persistentDomainForName("com.apple.dock")) << "a domain without a file has no values";
    // The file lies in the same folder, yet its keys are reached only by naming its domain.
    EXPECT_FALSE(defaults->objectForKey("iTunesRecentDatabases")) << "other domains are not searched";

    // Like single values, a whole domain waits in memory until synchronize writes it.
    defaults->setPersistentDomainForName(dictionaryOf({{"orientation", defaultsStr("left")}}), "com.apple.dock");
    ASSERT_TRUE(defaults->synchronize());
    auto dock = ns::dynamicCast<ns::Dictionary>(readPlist(dir / "com.apple.dock.plist"));
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->objectForKey("orientation")->description(), "left");
    defaults->removePersistentDomainForName("com.apple.dock");
    ASSERT_TRUE(defaults->synchronize());
    // Removing the domain deletes its file at the next synchronize, rather than leaving an empty
    // dictionary.
    EXPECT_FALSE(ns::FileManager::defaultManager()->fileExistsAtPath(dir / "com.apple.dock.plist"));
}

TEST(UserDefaults, DomainNamesAreFileNamesInTheDefaultsFolder) {
    ScratchFolder dir;
    auto defaults = ns::make<ns::UserDefaults>(domainName, dir.path());
    // Names become file names, so separators, leading dots and zero bytes are refused. The last
    // entry gives its length, because a plain literal would end at the zero and turn into the
    // valid name "a".
    const std::string_view badNames[] = {"", "../escape", "a/b", ".hidden", "..", std::string_view("a\0b", 3)};
    for (std::string_view bad : badNames) {
        // Reading has to refuse the name as well as writing.
        EXPECT_THROW(defaults->persistentDomainForName(bad), ns::Exception) << bad;
        EXPECT_THROW(defaults->setPersistentDomainForName(dictionaryOf({}), bad), ns::Exception) << bad;
    }
    // The global domain maps to a name with a leading dot, which a caller could not pass in
    // directly.
    EXPECT_EQ(defaults->pathForPersistentDomain(ns::NSGlobalDomain), dir / ".GlobalPreferences.plist");
}

TEST(UserDefaults, OnlyPropertyListsAreStored) {
    ScratchFolder dir;
    auto defaults = ns::make<ns::UserDefaults>(domainName, dir.path());
    // A date is a property list type and must be accepted; the file manager below is an object but
    // no such value.
    defaults->setObjectForKey(ns::Date::dateWithTimeIntervalSinceReferenceDate(0), "When");
    try {
        defaults->setObjectForKey(ns::FileManager::defaultManager(), "Manager");
        ADD_FAILURE() << "no exception";
    } catch (const ns::Exception& e) {
        EXPECT_EQ(e.name(), "NSInvalidArgumentException");
        // The reason names the key, so the caller can tell which value was refused.
        EXPECT_NE(e.reason().find("Manager"), std::string::npos);
    }
    auto nested = ns::make<ns::MutableArray>();
    nested->addObject(ns::FileManager::defaultManager());
    // The array itself would be acceptable, so the check has to look inside containers.
    EXPECT_THROW(defaults->setObjectForKey(nested, "Nested"), ns::Exception);
    // A refused value leaves no trace under its key.
    EXPECT_FALSE(defaults->objectForKey("Manager"));
    EXPECT_TRUE(ns::dynamicCast<ns::Date>(defaults->objectForKey("When")));
}

TEST(UserDefaults, CorruptFilesAreReportedAndSetAside) {
    ScratchFolder dir;
    std::string file = dir / "org.quivera.tests.plist";
    // Both cases run in one folder and in this order: the first takes the name ".corrupt", so the
    // second must move on to ".corrupt-2". The second file is a well-formed property list, but its
    // top level is an array where a domain needs a dictionary.
    struct Case {
        std::string_view contents;
        std::string aside;
    } cases[] = {
        {"<?xml version=\"1.0\"?><plist><dict><key>Broken", file + ".corrupt"},
        {"(an, array, is, not, a, domain)", file + ".corrupt-2"},
    };
    for (const Case& c : cases) {
        defaultsWriteText(file, c.contents);
        ns::LogCapture log;
        auto defaults = ns::make<ns::UserDefaults>(domainName, dir.path());
        EXPECT_FALSE(defaults->objectForKey("Broken"));
        // One message has to name both the bad file and the place it was moved to.
        ASSERT_EQ(log.messages().size(), 1u);
        EXPECT_TRUE(log.contains(file)) << log.messages().front();
        EXPECT_TRUE(log.contains(c.aside)) << log.messages().front();
        auto kept = ns::FileManager::defaultManager()->contentsAtPath(c.aside);
        ASSERT_TRUE(kept) << "the unreadable file is kept for the user";
        EXPECT_EQ(kept->view(), c.contents);
        // With the bad file out of the way, the domain must be usable and able to write a good
        // file under the old name.
        defaults->setObjectForKey(defaultsStr("fresh"), "Value");
        ASSERT_TRUE(defaults->synchronize());
        EXPECT_TRUE(ns::dynamicCast<ns::Dictionary>(readPlist(file)));
    }
}

TEST(UserDefaults, SynchronizeRereadsDomainsChangedByOthers) {
    ScratchFolder dir;
    auto mine = ns::make<ns::UserDefaults>(domainName, dir.path());
    mine->setObjectForKey(defaultsStr("first"), "Key");
    ASSERT_TRUE(mine->synchronize());

    auto theirs = ns::make<ns::UserDefaults>(domainName, dir.path());
    // The new text differs in length from the old one, so the size of the file changes along with
    // its contents.
    theirs->setObjectForKey(defaultsStr("second, and longer"), "Key");
    ASSERT_TRUE(theirs->synchronize());

    // The other instance's write stays invisible until this one synchronizes. It has no unsaved
    // change of its own by then, so it takes over the newer value.
    EXPECT_EQ(mine->stringForKey("Key"), "first");
    ASSERT_TRUE(mine->synchronize());
    EXPECT_EQ(mine->stringForKey("Key"), "second, and longer");
}

TEST(UserDefaults, UnwritableFolderFailsLoudly) {
    ScratchFolder dir;
    // A plain file stands where the folder should be, so nothing can be created inside it,
    // whatever the user's permissions.
    defaultsWriteText(dir / "file", "");
    auto defaults = ns::make<ns::UserDefaults>(domainName, dir / "file");
    defaults->setBoolForKey(true, "Key");
    ns::LogCapture log;
    EXPECT_FALSE(defaults->synchronize());
    EXPECT_TRUE(log.contains(domainName));
    EXPECT_TRUE(defaults->boolForKey("Key")) << "the value stays for a later attempt";
}

TEST(UserDefaults, StandardDefaultsLiveInTheConfigurationFolder) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // Repeated calls must return the same instance.
    EXPECT_EQ(defaults, UserDefaults::standardUserDefaults());
    EXPECT_EQ(defaults->applicationDomainName(), "foundation_tests");
    std::string expected = ns::homeDirectory() + "/.config/Quivera/foundation_tests.plist";
    EXPECT_EQ(defaults->pathForPersistentDomain("foundation_tests"), expected);
    defaults->setObjectForKey(defaultsStr("0.5"), "AppleAntiAliasingThreshold");
    ASSERT_TRUE(defaults->synchronize());
    auto written = ns::dynamicCast<ns::Dictionary>(readPlist(expected));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->objectForKey("AppleAntiAliasingThreshold")->description(), "0.5");
    // The file lies outside any scratch folder, so the test removes it by hand.
    ns::FileManager::defaultManager()->removeItemAtPath(expected);
}

} // namespace

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links or open anything, so this works for unreadable files, and a pipe
    // cannot make it wait.
    return lstat(path.c_str(), &info) == 0;
}

} // namespace

// A file the defaults cannot take in and cannot set aside must outlive every
// later synchronize: neither written over nor removed with its domain.
TEST(UserDefaults, FilesThatCannotBeTakenInAreNeverWrittenOverOrRemoved) {
    ScratchFolder dir;
    std::string file = dir / "org.quivera.tests.plist";
    const std::string corrupt = "<plist><dict><key>Broken";
    // `make` sets up an obstacle at the domain's path, and `logged` is the part of the message
    // that shows it was recognised.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* logged;
    } cases[] = {
        {"corrupt, every set-aside name taken",
         [&] {
             defaultsWriteText(file, corrupt);
             defaultsWriteText(file + ".corrupt", "");
             // With ".corrupt" itself this takes 1000 names, and the store gives up looking for a
             // free one.
             for (int i = 2; i <= 1000; ++i) defaultsWriteText(file + ".corrupt-" + std::to_string(i), "");
         },
         "could not be moved aside"},
        {"named pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"folder", [&] { std::filesystem::create_directory(file); }, "it is a folder"},
        {"no permission",
         [&] {
             // The contents are valid, so the missing permission alone is what keeps them from
             // being read.
             defaultsWriteText(file, "<plist><dict/></plist>");
             ASSERT_EQ(chmod(file.c_str(), 0), 0);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        // Starts from an empty folder, since the first case leaves a thousand files and another
        // leaves a folder at the very path the next one needs.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        c.make();
        if (std::string(c.name) == "no permission" && access(file.c_str(), R_OK) == 0) continue; // root reads anything
        ns::LogCapture log;
        {
            // The object dies at the end of this block, so the checks after it would also notice a
            // write made on destruction.
            auto defaults = ns::make<UserDefaults>(domainName, dir.path());
            defaults->setObjectForKey(defaultsStr("new"), "Value");
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
            // Both ways of touching the file are tried: a pending value would replace it, and the
            // removal below would delete it. Either must fail and report false.
            EXPECT_FALSE(defaults->synchronize()) << c.name;
            defaults->removePersistentDomainForName(domainName);
            EXPECT_FALSE(defaults->synchronize()) << c.name;
            EXPECT_TRUE(log.contains("could not be read and is kept")) << c.name;
        }
        ASSERT_TRUE(exists(file)) << c.name;
        // Only the corrupt file has its bytes compared; for the others it is enough that the entry
        // still exists.
        if (std::string(c.name).starts_with("corrupt")) {
            auto kept = ns::FileManager::defaultManager()->contentsAtPath(file);
            ASSERT_TRUE(kept);
            EXPECT_EQ(kept->view(), corrupt);
        }
        chmod(file.c_str(), 0600);
    }
}

TEST(UserDefaults, ALinkedFileKeepsItsLinkAndTheTargetIsReplaced) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir / "elsewhere");
    defaultsWriteText(dir / "elsewhere/real.plist", "<plist><dict><key>Old</key><string>x</string></dict></plist>");
    std::string file = dir / "org.quivera.tests.plist";
    // A relative target counts from the folder that holds the link, not from the working
    // directory.
    ASSERT_EQ(symlink("elsewhere/real.plist", file.c_str()), 0);
    auto defaults = ns::make<UserDefaults>(domainName, dir.path());
    EXPECT_EQ(defaults->stringForKey("Old"), "x");
    defaults->setObjectForKey(defaultsStr("new"), "Value");
    ASSERT_TRUE(defaults->synchronize());
    // Moving a new file onto the link's own path would have replaced the link, so the write must
    // go to where it points.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    auto written = ns::dynamicCast<ns::Dictionary>(readPlist(dir / "elsewhere/real.plist"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->objectForKey("Value")->description(), "new");
    defaults->removePersistentDomainForName(domainName);
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    // Removal behaves differently for a link: the link stays and the target becomes an empty
    // dictionary, where an ordinary file would be deleted.
    EXPECT_EQ(ns::dynamicCast<ns::Dictionary>(readPlist(file))->count(), 0u);
}

TEST(UserDefaults, TemporaryFilesOfAnInterruptedWriteAreRemovedOnTheNextWrite) {
    ScratchFolder dir;
    // Temporary files carry a leading dot, the name of the file being written and a suffix. A
    // leftover goes only if the name belongs to this domain and it is old: the first is both, the
    // second is recent, the third belongs to another file.
    std::string abandoned = dir / ".org.quivera.tests.plist.Ab12Cd";
    std::string current = dir / ".org.quivera.tests.plist.Ef34Gh";
    std::string other = dir / ".other.plist.Ij56Kl";
    for (const std::string& path : {abandoned, current, other}) defaultsWriteText(path, "<plist>");
    auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // The age is set after the files are written, because writing sets the time anew.
    std::filesystem::last_write_time(abandoned, hourAgo);
    std::filesystem::last_write_time(other, hourAgo);
    auto defaults = ns::make<UserDefaults>(domainName, dir.path());
    defaults->setObjectForKey(defaultsStr("new"), "Value");
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_FALSE(exists(abandoned));
    EXPECT_TRUE(exists(current)) << "it may belong to a write under way";
    EXPECT_TRUE(exists(other)) << "another domain's";
}

// Another program's file may hold text XML cannot (here a raw control
// character); the domain is then saved in the binary form, losing nothing.
TEST(UserDefaults, TextXMLCannotHoldIsSavedInTheBinaryForm) {
    ScratchFolder dir;
    std::string file = dir / "org.quivera.tests.plist";
    // XML 1.0 does not allow the character 0x16, yet the reader takes it, so the value must also
    // survive the next save. The escape stops before "u", which is no hex digit.
    defaultsWriteText(file, "<plist><dict><key>Name</key><string>tab\x16ulator</string></dict></plist>");
    {
        auto defaults = ns::make<UserDefaults>(domainName, dir.path());
        defaults->setObjectForKey(defaultsStr("new"), "Value");
        ASSERT_TRUE(defaults->synchronize());
    }
    // A fresh instance proves that both the foreign text and the new value came back from disk.
    auto reader = ns::make<UserDefaults>(domainName, dir.path());
    EXPECT_EQ(reader->stringForKey("Name"), "tab\x16ulator");
    EXPECT_EQ(reader->stringForKey("Value"), "new");
    auto bytes = ns::FileManager::defaultManager()->contentsAtPath(file);
    ASSERT_TRUE(bytes);
    // These eight characters open a binary property list.
    EXPECT_TRUE(bytes->view().starts_with("bplist00"));
}
