/*
 * Loads real and deliberately damaged bundles and checks class registration, load errors, resource
 * lookup, string tables and the split between bundles and frameworks. Bundles, the class registry
 * and loaded modules are shared by the whole process, so a test sees what earlier ones loaded; the
 * test that watches TestBundle load for the first time has to come before those that load it.
 * Faulty bundles are built in scratch folders or taken from beside TestBundle. Pointer comparison
 * is used throughout, because a folder has one Bundle object.
 */
#include "foundation/files/Bundle.h"

#include "foundation/values/Array.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/text/String.h"

#include "QVTestFrameworkThing.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <elf.h>
#include <filesystem>
#include <iterator>
#include <link.h>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using ns::Bundle;

// The build supplies this path; the other prepared bundles are found next to it.
const std::string testBundlePath = QUIVERA_TEST_BUNDLE;

// A function that returns a value cannot use the ASSERT macros, so a missing bundle is recorded
// here and the null is passed on; callers that need the bundle assert on it themselves.
Bundle* testBundle() {
    Bundle* bundle = Bundle::bundleWithPath(testBundlePath);
    EXPECT_TRUE(bundle) << testBundlePath;
    return bundle;
}

std::vector<std::string> classNames(const std::vector<ns::Class*>& classes) {
    std::vector<std::string> names;
    for (ns::Class* cls : classes) names.push_back(cls->name());
    return names;
}

std::string infoString(Bundle* bundle, std::string_view key) {
    auto value = bundle->objectForInfoDictionaryKey(key);
    return value ? value->description() : std::string("<none>");
}

// The temporary stream closes at the end of the statement, so the file is complete before a bundle
// reads it.
void writeText(const std::string& path, std::string_view text) { std::ofstream(path) << text; }

// The name goes into the XML as it is, so it must not contain characters such as & or <. No
// principal class is named, which one test below depends on.
std::string infoPlist(std::string_view executable) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleExecutable</key><string>" +
           std::string(executable) + "</string></dict></plist>\n";
}

TEST(Bundle, InfoDictionaryWrittenByTheBuild) {
    Bundle* bundle = testBundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleIdentifier(), "org.quivera.tests.TestBundle");
    EXPECT_EQ(infoString(bundle, "CFBundleName"), "Test Bundle");
    EXPECT_EQ(infoString(bundle, "CFBundleShortVersionString"), "2.5");
    EXPECT_EQ(infoString(bundle, "NSHumanReadableCopyright"), "Copyright © 2026 Quivera & friends");
    EXPECT_EQ(infoString(bundle, "bundleDisplayName"), "Tests");
    EXPECT_EQ(bundle->developmentLocalization(), "English");
    EXPECT_EQ(bundle->executablePath(), bundle->bundlePath() + "/TestBundle.so");
    // The path climbs back out of Resources and ends in a double slash; it must be reduced to the
    // same folder and give the same object, not an equal one.
    EXPECT_EQ(Bundle::bundleWithPath(testBundlePath + "/Resources/..//"), bundle) << "one bundle per folder";
    EXPECT_EQ(Bundle::bundleWithIdentifier("org.quivera.tests.TestBundle"), bundle);
    EXPECT_FALSE(Bundle::bundleWithPath(testBundlePath + "/Info.plist")) << "not a folder";
    EXPECT_FALSE(Bundle::bundleWithPath(testBundlePath + "/missing"));
}

TEST(Bundle, LoadingRegistersTheClassesInOrderAndFindsThePrincipalClass) {
    Bundle* bundle = testBundle();
    ASSERT_TRUE(bundle);
    // These two checks hold only while nothing in the process has loaded TestBundle, so a test
    // that loads it must not be placed before this one.
    EXPECT_FALSE(bundle->isLoaded());
    EXPECT_FALSE(ns::Class::named("QVTestPlugin"));
    // The count is compared by difference, since the program and its libraries have registered
    // classes of their own already.
    std::size_t before = ns::Class::registrationCount();
    std::vector<std::string> announced;
    auto observer = ns::make<ns::Object>();
    // The observer runs while the load is still in progress and writes to locals of this test by
    // reference. An ASSERT inside it leaves only the lambda, not the test.
    ns::NotificationCenter::defaultCenter()->addObserver(
        observer, ns::NSBundleDidLoadNotification, nullptr, [&](ns::Notification* note) {
            EXPECT_EQ(note->object(), bundle);
            EXPECT_TRUE(bundle->isLoaded());
            auto* names = ns::dynamicCast<ns::Array>(note->userInfo()->objectForKey(ns::NSLoadedClasses));
            ASSERT_TRUE(names);
            for (const auto& name : *names) announced.push_back(name->description());
        });

    // Asking for the principal class is what loads the bundle here; there has been no call to
    // load() yet.
    ns::Class* principal = bundle->principalClass();
    ASSERT_TRUE(principal);
    EXPECT_TRUE(bundle->isLoaded());
    EXPECT_EQ(principal->name(), "QVTestPlugin");
    EXPECT_EQ(ns::Class::registrationCount(), before + 2);
    EXPECT_EQ(classNames(bundle->loadedClasses()), (std::vector<std::string>{"QVTestPlugin", "QVTestPluginTool"}));
    EXPECT_EQ(announced, (std::vector<std::string>{"QVTestPlugin", "QVTestPluginTool"}));
    auto all = ns::Class::allClasses();
    // The class registered last must be at the end, so the order of the list follows the order of
    // loading.
    EXPECT_EQ(all.back()->name(), "QVTestPluginTool") << "a bundle's classes come after those loaded before";
    EXPECT_EQ(Bundle::bundleForClass(principal), bundle);
    EXPECT_EQ(Bundle::bundleForClass(ns::Class::named("QVTestPluginTool")), bundle);
    EXPECT_TRUE(principal->createInstance());

    // The second load must succeed without running the registration or the notification again:
    // both counts stay where the first load left them.
    EXPECT_TRUE(bundle->load()) << "loading again is harmless";
    EXPECT_EQ(announced.size(), 2u) << "and announces nothing";
    EXPECT_EQ(ns::Class::registrationCount(), before + 2);
    auto bundles = Bundle::allBundles();
    EXPECT_EQ(bundles.front(), Bundle::mainBundle());
    EXPECT_NE(std::find(bundles.begin(), bundles.end(), bundle), bundles.end());
}

TEST(Bundle, WithoutPrincipalClassTheFirstClassLoadedStandsIn) {
    ScratchFolder dir;
    std::string copy = dir / "Other.qvui";
    ASSERT_TRUE(ns::FileManager::defaultManager()->createDirectoryAtPath(copy, false));
    ASSERT_EQ(symlink((testBundlePath + "/TestBundle.so").c_str(), (copy + "/Module.so").c_str()), 0);
    writeText(copy + "/Info.plist", infoPlist("Module.so"));
    Bundle* bundle = Bundle::bundleWithPath(copy);
    ASSERT_TRUE(bundle);
    ASSERT_TRUE(bundle->principalClass());
    EXPECT_EQ(bundle->principalClass()->name(), "QVTestPlugin");
}

// The loader knows a bundle's module by the descriptor it was checked
// through: its classes are still named by its file, and found by the module
// itself, so that they stay the bundle's when the file moves or goes.
TEST(Bundle, ClassesStayTheirBundlesWhenItsModuleFileGoes) {
    ScratchFolder dir;
    std::string copy = dir / "Moving.qvui";
    // The test deletes the module later, so it works on a copy and leaves the built bundle alone.
    std::filesystem::copy(ns::path::deletingLastComponent(testBundlePath) + "/MovingBundle.qvui", copy,
                          std::filesystem::copy_options::recursive);
    Bundle* bundle = Bundle::bundleWithPath(copy);
    ASSERT_TRUE(bundle);
    std::string module = bundle->executablePath();
    // The real path has to be worked out now: canonical() needs an existing file, and the module
    // is removed further down.
    std::string file = std::filesystem::canonical(module).string();
    std::string error;
    ASSERT_TRUE(bundle->load(&error)) << error;
    ns::Class* thing = ns::Class::named("QVMovingThing");
    ASSERT_TRUE(thing);
    ASSERT_TRUE(thing->loadedImage());
    // The prefix "/proc/self/fd/" is 14 characters long; the descriptor number after it varies and
    // is left out of the comparison.
    EXPECT_EQ(std::string_view(thing->loadedImage()->l_name).substr(0, 14), "/proc/self/fd/")
        << "loaded through the descriptor it was checked through";
    EXPECT_EQ(thing->imagePath(), file) << "named by its file, not by the descriptor";

    // On Linux a mapped module stays usable after its file is unlinked. From here on no lookup can
    // succeed by opening the path, so the answers must come from the module in memory.
    ASSERT_EQ(std::remove(module.c_str()), 0);
    EXPECT_EQ(Bundle::bundleForClass(thing), bundle);
    EXPECT_EQ(Bundle::bundleForClass(ns::Class::named("QVMovingThingPart")), bundle);
    EXPECT_EQ(classNames(bundle->loadedClasses()), (std::vector<std::string>{"QVMovingThing", "QVMovingThingPart"}));
    EXPECT_EQ(bundle->principalClass(), thing);
    // A class from elsewhere must still go to its own bundle, not to the one just loaded.
    EXPECT_EQ(Bundle::bundleForClass(ns::String::classObject()), Bundle::mainBundle());
}

TEST(Bundle, LoadFailuresAreReportedNotFatal) {
    ScratchFolder dir;
    auto* fm = ns::FileManager::defaultManager();
    // Each case gets further than the one before it or fails in another way: no name at all, a
    // name without a file, a file that is no module, and a path that leads out of the bundle.
    struct Case {
        const char* name;
        std::string info;
        std::string expected;
    } cases[] = {
        {"NoExecutable", "<plist version=\"1.0\"><dict/></plist>", "names no executable"},
        {"Missing", infoPlist("Missing.so"), "does not exist"},
        {"NotAModule", infoPlist("Info.plist"), "cannot load"},
        {"Escaping", infoPlist("../../../bin/sh"), "lies outside it"},
    };
    for (const Case& c : cases) {
        std::string folder = dir / c.name;
        fm->createDirectoryAtPath(folder, false);
        writeText(folder + "/Info.plist", c.info);
        Bundle* bundle = Bundle::bundleWithPath(folder);
        ASSERT_TRUE(bundle) << c.name;
        // A fresh capture for each case keeps the messages of one from satisfying the checks of
        // the next.
        ns::LogCapture log;
        std::string error;
        // The failure is provoked twice. load() with an error string hands the reason to the
        // caller and leaves the log alone; principalClass() has nowhere to put a reason, so the
        // same text must then be in the log. The order matters, since the first log check would
        // fail after the second call.
        EXPECT_FALSE(bundle->load(&error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(log.contains(c.expected)) << c.name << ": the caller that takes the reason reports it";
        EXPECT_FALSE(bundle->principalClass()) << c.name;
        EXPECT_TRUE(log.contains(c.expected)) << c.name << ": a caller that does not take it finds it in the log";
        EXPECT_FALSE(bundle->isLoaded()) << c.name;
    }
}

// The loader maps segments as the program headers say and would die with
// SIGBUS on one past the file's end: damaged copies of a real module are
// refused with the reason, and the process goes on.
TEST(Bundle, AModuleCutShortOrForAnotherMachineIsRefusedBeforeLoading) {
    std::ifstream in(testBundlePath + "/TestBundle.so", std::ios::binary);
    const std::string module{std::istreambuf_iterator<char>(in), {}};
    // The file must be well over one page, or the copy cut to 4096 bytes would not be a real cut.
    ASSERT_GT(module.size(), 8192u);
    // Overwrites as many bytes as it is given and leaves the length alone, so that each patched
    // copy differs from the real module in one field only.
    auto patched = [&](std::size_t offset, std::string_view bytes) {
        std::string copy = module;
        copy.replace(offset, bytes.size(), bytes);
        return copy;
    };
    const std::size_t phoffAt = offsetof(ElfW(Ehdr), e_phoff), typeAt = offsetof(ElfW(Ehdr), e_type),
                      machineAt = offsetof(ElfW(Ehdr), e_machine);
    // An offset equal to the file's size is the first one that lies outside it.
    std::uint64_t pastTheEnd = module.size();
    // Where the loaded segments end: what lies after them (symbols, debugging
    // information) may go without harm, so "half" is half of that extent.
    std::size_t segmentsEnd = 0;
    {
        ElfW(Ehdr) header;
        // Copied out rather than cast, because the bytes of a string need not be aligned for these
        // structures.
        std::memcpy(&header, module.data(), sizeof header);
        // Takes the furthest end among the loadable segments. With one at offset 0 of 4096 bytes
        // and another at offset 8192 of 1000 bytes, the result would be 9192.
        for (std::size_t i = 0; i < header.e_phnum; ++i) {
            ElfW(Phdr) segment;
            std::memcpy(&segment, module.data() + header.e_phoff + i * sizeof segment, sizeof segment);
            if (segment.p_type == PT_LOAD)
                segmentsEnd = std::max<std::size_t>(segmentsEnd, segment.p_offset + segment.p_filesz);
        }
    }
    // With this, the half copy is longer than the 4096 bytes of the first-page copy, so the two
    // cuts fall in different places.
    ASSERT_GT(segmentsEnd, 8192u);
    // The two-byte values are given with a length because a plain C string would end at the zero
    // byte. The machine case takes the ARM code 0xb7 unless the module already has it, and then
    // the x86-64 code 0x3e, so it is foreign on either. "#!/bin/sh" and its newline are ten bytes
    // and replace the first ten, which keeps the size unchanged.
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"Half", module.substr(0, segmentsEnd / 2), "past the file's end"},
        {"FirstPage", module.substr(0, 4096), "past the file's end"},
        {"HeaderOnly", module.substr(0, sizeof(ElfW(Ehdr))), "program headers lie past the file's end"},
        {"HeadersMovedPastTheEnd",
         patched(phoffAt, std::string_view(reinterpret_cast<const char*>(&pastTheEnd), sizeof pastTheEnd)),
         "program headers lie past the file's end"},
        {"Executable", patched(typeAt, std::string("\x02\x00", 2)), "not a shared library"},
        {"OtherMachine", patched(machineAt, std::string("\xb7\x00", 2) == module.substr(machineAt, 2)
                                                ? std::string("\x3e\x00", 2)
                                                : std::string("\xb7\x00", 2)),
         "another kind of processor"},
        {"ThirtyTwoBit", patched(EI_CLASS, "\x01"), "32-bit"},
        {"NotElf", "#!/bin/sh\n" + module.substr(10), "no ELF header"},
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        // Each case needs its own folder, because asking again for the same folder gives the
        // Bundle object made before.
        std::string folder = dir / c.name;
        ns::FileManager::defaultManager()->createDirectoryAtPath(folder, false);
        writeText(folder + "/Info.plist", infoPlist("Damaged.so"));
        std::ofstream(folder + "/Damaged.so", std::ios::binary) << c.bytes;
        Bundle* bundle = Bundle::bundleWithPath(folder);
        ASSERT_TRUE(bundle) << c.name;
        std::string error;
        EXPECT_FALSE(bundle->load(&error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(bundle->isLoaded()) << c.name;
    }
}

TEST(Bundle, AClassNameTakenTwiceFailsTheLoadNotTheProcess) {
    Bundle* impostor = Bundle::bundleWithPath(ns::path::deletingLastComponent(testBundlePath) + "/ImpostorBundle.qvui");
    ASSERT_TRUE(impostor);
    ns::LogCapture log;
    std::string error;
    bool announced = false;
    auto observer = ns::make<ns::Object>();
    ns::NotificationCenter::defaultCenter()->addObserver(observer, ns::NSBundleDidLoadNotification, nullptr,
                                                         [&](ns::Notification*) { announced = true; });
    // The module brings a class under the name NSString, which is already taken. The load has to
    // fail before the notification is sent, so that nobody is told of classes that were refused.
    EXPECT_FALSE(impostor->load(&error));
    EXPECT_FALSE(announced);
    EXPECT_NE(error.find("two classes are named NSString"), std::string::npos) << error;
    // This comes before principalClass() below, which takes no error string and so may log the
    // reason itself.
    EXPECT_FALSE(log.contains("ImpostorBundle.qvui")) << "the caller that takes the reason reports it";
    // The name must still lead to the original class, not to the newcomer.
    EXPECT_EQ(ns::Class::named("NSString"), ns::String::classObject());
    EXPECT_FALSE(impostor->principalClass());
    EXPECT_TRUE(testBundle()->load()) << "later bundles still load";
}

// Gives the same object on each call for one name, which the pointer comparisons below rely on.
// The result may be null, so callers check it.
Bundle* siblingBundle(std::string_view name) {
    return Bundle::bundleWithPath(ns::path::deletingLastComponent(testBundlePath) + "/" + std::string(name) + ".qvui");
}

TEST(Bundle, BundlesDefiningTheSameCppClassKeepTheirOwnClasses) {
    struct Case {
        const char* bundle;
        const char* className;
        const char* answer;
    } cases[] = {{"ClashAlpha", "QVClashAlpha", "alpha"}, {"ClashBeta", "QVClashBeta", "beta"}};
    ns::LogCapture log;
    // Both bundles are loaded before either is examined; checking each right after its own load
    // would miss damage done to the first by the second.
    for (const Case& c : cases) {
        Bundle* bundle = siblingBundle(c.bundle);
        ASSERT_TRUE(bundle) << c.bundle;
        std::string error;
        EXPECT_TRUE(bundle->load(&error)) << c.bundle << ": " << error;
    }
    for (const Case& c : cases) {
        ns::Class* cls = ns::Class::named(c.className);
        ASSERT_TRUE(cls) << c.className << " went missing";
        EXPECT_EQ(Bundle::bundleForClass(cls), siblingBundle(c.bundle));
        EXPECT_EQ(siblingBundle(c.bundle)->principalClass(), cls);
        auto instance = cls->createInstance();
        ASSERT_TRUE(instance) << c.className;
        // Three separate ways to reach the wrong module's code are checked: the class the instance
        // reports, the virtual call, and the method looked up by selector.
        EXPECT_EQ(instance->isa(), cls);
        EXPECT_EQ(instance->description(), c.answer) << "the virtual call reaches the bundle's own code";
        auto answer = instance->performSelector("answer");
        EXPECT_EQ(answer ? answer->description() : "<nil>", c.answer) << "the method table is the bundle's own";
    }
    // The capture spans both loops, so neither the loading nor the use of the classes may leave a
    // message.
    EXPECT_TRUE(log.messages().empty());
}

TEST(Bundle, AClassObjectOfAnotherModuleFailsTheLoad) {
    Bundle* interposer = siblingBundle("InterposerBundle");
    ASSERT_TRUE(interposer);
    ns::Class* frameworkThing = ns::Class::named("QVTestFrameworkThing");
    ASSERT_TRUE(frameworkThing);
    ns::LogCapture log;
    std::string error;
    EXPECT_FALSE(interposer->load(&error));
    // The reason has to name both modules and the class, so that whoever reads it can tell which
    // two collide.
    EXPECT_NE(error.find("InterposerBundle.so"), std::string::npos) << error;
    EXPECT_NE(error.find("libTestFramework.so"), std::string::npos) << error;
    EXPECT_NE(error.find("QVTestFrameworkThing"), std::string::npos) << error;
    // A refused load must leave none of its classes in the registry, and the framework must still
    // own the class that was in dispute.
    EXPECT_FALSE(ns::Class::named("QVInterposer"));
    EXPECT_EQ(Bundle::bundleForClass(frameworkThing)->bundleIdentifier(), "org.quivera.tests.TestFramework");
    EXPECT_TRUE(testBundle()->load()) << "later bundles still load";
}

TEST(Bundle, MalformedInfoPlistRaisesWithThePath) {
    ScratchFolder dir;
    // The first text breaks off in the middle of the XML; the second is a well-formed list but not
    // the dictionary that is needed.
    for (std::string_view text : {"<plist><dict><key>a</key>", "(not, a, dictionary)"}) {
        // The text's length serves as the folder name, here 25 and 20. A further text must differ
        // in length, or it would share a folder with one of these.
        std::string folder = dir / std::to_string(text.size());
        ns::FileManager::defaultManager()->createDirectoryAtPath(folder, false);
        writeText(folder + "/Info.plist", text);
        try {
            // The exception has to come from making the bundle, not from a later question to it.
            Bundle::bundleWithPath(folder);
            ADD_FAILURE() << "no exception for " << text;
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), "NSParseErrorException");
            EXPECT_NE(e.reason().find(folder + "/Info.plist"), std::string::npos) << e.reason();
        }
    }
}

TEST(Bundle, ResourcesUnlocalisedFirstThenTheLocalisation) {
    Bundle* bundle = testBundle();
    ASSERT_TRUE(bundle);
    std::string resources = bundle->resourcePath();
    EXPECT_EQ(resources, bundle->bundlePath() + "/Resources");
    EXPECT_EQ(bundle->pathForResource("Notes", "txt"), resources + "/Notes.txt");
    // Help.txt exists only in the language folder, and the next line shows that the extension may
    // be part of the name instead.
    EXPECT_EQ(bundle->pathForResource("Help", "txt"), resources + "/English.lproj/Help.txt");
    EXPECT_EQ(bundle->pathForResource("Help.txt", ""), resources + "/English.lproj/Help.txt");
    EXPECT_EQ(bundle->pathForResource("Second", "qvdoc", "Samples"), resources + "/Samples/Second.qvdoc")
        << "a document package is a folder";
    // Subfolders are not searched unless named: the same document was found just above with
    // "Samples" given.
    EXPECT_FALSE(bundle->pathForResource("Second", "qvdoc"));
    EXPECT_FALSE(bundle->pathForResource("Nothing", "txt"));
    EXPECT_FALSE(bundle->pathForResource("", "txt"));
    EXPECT_EQ(bundle->pathForImageResource("Picture"), resources + "/Picture.png");
    EXPECT_EQ(bundle->pathForImageResource("Picture.png"), resources + "/Picture.png");
    // Notes exists, but as a text file, so a lookup for images must pass it over.
    EXPECT_FALSE(bundle->pathForImageResource("Notes"));

    EXPECT_EQ(bundle->pathsForResourcesOfType("qvdoc"), std::vector<std::string>{resources + "/First.qvdoc"});
    EXPECT_EQ(bundle->pathsForResourcesOfType("qvdoc", "Samples"),
              (std::vector<std::string>{resources + "/Samples/Second.qvdoc", resources + "/Samples/Third.qvdoc"}));
    EXPECT_EQ(bundle->pathsForResourcesOfType("txt"),
              (std::vector<std::string>{resources + "/Notes.txt", resources + "/English.lproj/Help.txt"}))
        << "an unlocalised resource hides a localised one of the same name";
    EXPECT_EQ(bundle->localizations(), std::vector<std::string>{"English"});
    EXPECT_EQ(bundle->preferredLocalizations(), std::vector<std::string>{"English"});
}

TEST(Bundle, ResourceNamesNeverLeaveResources) {
    Bundle* bundle = testBundle();
    ASSERT_TRUE(bundle);
    // The bundle does have an Info.plist one level above Resources, so these answers are null
    // because the name is refused and not because the file is absent.
    EXPECT_FALSE(bundle->pathForResource("../Info", "plist"));
    EXPECT_FALSE(bundle->pathForResource("Info", "plist", ".."));
    EXPECT_FALSE(bundle->pathForResource("/etc/passwd", ""));
    EXPECT_FALSE(bundle->pathForResource("../../TestBundle.qvui/Info", "plist", "English.lproj"));
    EXPECT_TRUE(bundle->pathsForResourcesOfType("plist", "..").empty());
    // Under its plain name the Tools table translates this key as "Drehen", as the next test
    // shows. Getting the key back means that the table was not reached through a path with "..".
    EXPECT_EQ(bundle->localizedStringForKey("Rotate", "", "../Resources/English.lproj/Tools"), "Rotate");
}

TEST(Bundle, StringTablesAnswerTheEntryElseTheValueElseTheKey) {
    Bundle* bundle = testBundle();
    ASSERT_TRUE(bundle);
    // An entry in the table wins over the value passed in, and that value wins over the key:
    // "Missing" with "fallback" gives "fallback", while "Rotate" in a table that does not exist
    // gives "Turn" when that is passed. A missing table is treated like a missing entry.
    struct Case {
        std::string_view key, value, table, expected;
    } cases[] = {
        {"Open All The Above", "", "", "Alles oben öffnen"},
        {"Open All The Above", "", "Localizable", "Alles oben öffnen"},
        {"Rotate", "", "Tools", "Drehen"},
        {"Untranslated", "fallback", "", ""},
        {"Missing", "fallback", "Tools", "fallback"},
        {"Missing", "", "Tools", "Missing"},
        {"Rotate", "", "NoSuchTable", "Rotate"},
        {"Rotate", "Turn", "NoSuchTable", "Turn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bundle->localizedStringForKey(c.key, c.value, c.table), c.expected) << c.key << " in " << c.table;
}

TEST(Bundle, MalformedStringTableIsLoggedOnceAndAnswersTheKeys) {
    Bundle* bundle = testBundle();
    ASSERT_TRUE(bundle);
    // The single message is expected from the first use of this table in the process, so no
    // earlier test may look anything up in "Broken".
    ns::LogCapture log;
    EXPECT_EQ(bundle->localizedStringForKey("Rotate", "", "Broken"), "Rotate");
    // The second lookup must still answer with the value passed in, yet add no second message, so
    // the failed table has to be remembered.
    EXPECT_EQ(bundle->localizedStringForKey("Rotate", "Turn", "Broken"), "Turn");
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_TRUE(log.contains("Broken.strings"));
}

TEST(Bundle, FrameworksAreFoundFromTheirClasses) {
    // The class is present without any load() call here, and the framework is reached through the
    // class rather than by its path.
    ns::Class* thing = ns::Class::named("QVTestFrameworkThing");
    ASSERT_TRUE(thing);
    Bundle* framework = Bundle::bundleForClass(thing);
    ASSERT_TRUE(framework);
    EXPECT_EQ(framework->bundleIdentifier(), "org.quivera.tests.TestFramework");
    EXPECT_EQ(ns::path::pathExtension(framework->bundlePath()), "framework");
    EXPECT_TRUE(framework->isLoaded());
    EXPECT_EQ(framework->localizedStringForKey("Cancel", "", ""), "Abbrechen");
    auto frameworks = Bundle::allFrameworks();
    // Exactly one framework is expected, so linking the test program with another one would change
    // this result.
    EXPECT_EQ(frameworks, std::vector<Bundle*>{framework});
    auto bundles = Bundle::allBundles();
    // Frameworks and bundles are kept in separate lists; one that is in the first must not turn up
    // in the second.
    EXPECT_EQ(std::find(bundles.begin(), bundles.end(), framework), bundles.end());
}

TEST(Bundle, MainBundleIsTheProgramsFolder) {
    Bundle* main = Bundle::mainBundle();
    ASSERT_TRUE(main);
    // The expected folder is derived from the running program's own path, so the test does not
    // depend on where it was built.
    EXPECT_EQ(main->bundlePath(), ns::path::deletingLastComponent(ns::ProcessInfo::processInfo()->executablePath()));
    EXPECT_TRUE(main->isLoaded());
    EXPECT_EQ(main->executablePath(), ns::ProcessInfo::processInfo()->executablePath());
    EXPECT_EQ(Bundle::bundleForClass(ns::String::classObject()), main)
        << "libraries not laid out as frameworks belong to the main bundle";
    EXPECT_EQ(Bundle::bundleWithPath(main->bundlePath()), main);
    // With no translation to be found, the key itself comes back unchanged, including its spaces
    // and dots.
    EXPECT_EQ(main->localizedStringForKey("Loading plugins ...", "", ""), "Loading plugins ...");
}

} // namespace
