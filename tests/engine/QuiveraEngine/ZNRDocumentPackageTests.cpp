// Packages: save and open round-trip every graphic and style class exactly,
// damaged and foreign packages open nothing, a failed save keeps the old one.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace ns;

namespace {

// An archive's property list: equal lists mean equal archived state.
Ref<Dictionary> archived(Object* object) {
    Ref<KeyedArchiver> archiver = make<KeyedArchiver>();
    archiver->encodeRootObject(object);
    // The property list is complete only once encoding has finished. The returned Ref keeps it
    // alive after the archiver goes.
    archiver->finishEncoding();
    return Ref<Dictionary>(archiver->propertyList());
}

// Lists the base class and the classes found under it without filtering any out. Callers drop
// those whose createInstance gives no object of the wanted type.
std::vector<Class*> packageConcreteSubclasses(Class* base) {
    std::vector<Class*> classes{base};
    for (Class* cls : Class::subclassesOf(base)) classes.push_back(cls);
    return classes;
}

// A file that cannot be opened reads as an empty string, so an absent file and an empty one look
// alike to the callers.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(ZNRDocumentPackage, SaveAndOpenRoundTripEveryGraphicAndStyleClassExactly) {
    ScratchFolder folder;
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->setDocumentDescription("Spring catalogue");
    document->setNotes("print on heavy paper");
    document->setSystemInfoValueForKey(String::with("kept").get(), "ZNRTestKey");
    document->setGridVisible(true);
    document->setMainWindowZoom(1.5f);
    // One instance of each style class that can be created. Every graphic below gets the whole
    // list, so each style is archived with each kind of graphic.
    std::vector<Ref<ZNRGraphicStyle>> styles;
    for (Class* cls : packageConcreteSubclasses(ZNRGraphicStyle::classObject()))
        if (auto style = dynamicCast<ZNRGraphicStyle>(cls->createInstance())) styles.push_back(style);
    // Guards the loops: with no classes registered they would run over nothing and the test would
    // pass without checking anything.
    ASSERT_GE(styles.size(), 5u);
    ZNRPage* page = document->selectedPage();
    std::size_t graphicClasses = 0;
    for (Class* cls : packageConcreteSubclasses(ZNRGraphic::classObject())) {
        auto graphic = dynamicCast<ZNRGraphic>(cls->createInstance());
        if (!graphic) continue;
        // Each graphic sits 10 further right than the one before, so the third has x = 20 and the
        // archived states differ in more than the class.
        graphic->setBounds({{10.0f * graphicClasses, 20}, {30, 40}});
        graphic->setStyles(styles);
        graphic->setRotation(15);
        page->addGraphic(graphic.get());
        ++graphicClasses;
    }
    ASSERT_GE(graphicClasses, 2u);
    // The added page becomes the selected one, which is why the reopened document is expected to
    // show page 2.
    document->addPage();

    std::string path = folder / "Catalogue.qvdoc";
    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, &error)) << error;
    // A successful save also resets the document's edited state.
    EXPECT_FALSE(document->isDocumentEdited());

    Ref<ZNRDocument> reopened = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), path, &error)) << error;
    ASSERT_EQ(reopened->numberOfPages(), 2u);
    EXPECT_EQ(reopened->selectedPageNumber(), 2u);
    EXPECT_TRUE(reopened->gridVisible());
    EXPECT_EQ(reopened->mainWindowZoom(), 1.5f);
    EXPECT_EQ(reopened->documentDescription(), "Spring catalogue");
    auto* kept = dynamicCast<String>(reopened->systemInfoObjectForKey("ZNRTestKey"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->string(), "kept");
    ZNRGraphicList before = document->pageAtIndex(0)->allGraphics();
    ZNRGraphicList after = reopened->pageAtIndex(0)->allGraphics();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i]->isa(), before[i]->isa());
        // Comparing archives covers whatever each class stores without code for the single
        // classes. State that a class does not archive goes unnoticed here.
        EXPECT_TRUE(archived(after[i].get())->isEqual(archived(before[i].get()).get())) << before[i]->isa()->name();
        // The links up are rebuilt on reading and must lead to the new document, not to the one
        // that was saved.
        EXPECT_EQ(after[i]->document(), reopened.get());
    }
}

TEST(ZNRDocumentPackage, InfoPlistCarriesTheFiveKeysOtherProgramsRead) {
    ScratchFolder folder;
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->setDocumentDescription("Menu");
    document->setNotes("lunch");
    document->addPage();
    std::string path = folder / "Menu.qvdoc";
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
    std::string bytes = readFile(path + "/Info.plist");
    // The span only points into bytes, so the string has to stay alive while the list is parsed.
    auto info = dynamicCast<Dictionary>(PropertyListSerialization::propertyListWithData(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(dynamicCast<String>(info->objectForKey("ZNRDocumentDescription"))->string(), "Menu");
    EXPECT_EQ(dynamicCast<Number>(info->objectForKey("ZNRDocumentNumberOfPages"))->intValue(), 2);
    // The paper size is the first page's size written as text, even when the document has more
    // pages.
    EXPECT_EQ(dynamicCast<String>(info->objectForKey("ZNRDocumentPaperSize"))->string(),
              StringFromSize(document->firstPage()->size()));
    EXPECT_EQ(dynamicCast<String>(info->objectForKey("notes"))->string(), "lunch");
    // Who saved last depends on the machine, so only the presence of a string is checked.
    EXPECT_NE(dynamicCast<String>(info->objectForKey("ZNRDocumentLastSavedBy")), nullptr);
}

TEST(ZNRDocumentPackage, AFailedSaveLeavesTheOldPackageWhole) {
    ScratchFolder folder;
    std::string path = folder / "Kept.qvdoc";
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
    std::string oldContents = readFile(path + "/Contents.archive");
    // Makes the document differ from what is on disk, so a second save that got through would
    // change the archive's bytes.
    document->addPage();
    // An object that cannot be archived makes the encoding fail.
    static_cast<MutableDictionary*>(document->systemInfo())->setObjectForKey(make<Object>().get(), "unarchivable");
    std::string error;
    EXPECT_FALSE(ZNRDocumentPackage::write(document.get(), path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(path + "/Contents.archive"), oldContents);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename(), "Kept.qvdoc") << "no staged copy is left behind";
}

// The archive goes into its file as it is made, in chunks: the file holds
// exactly the bytes the archiver makes in memory, across many chunks.
TEST(ZNRDocumentPackage, TheSavedArchiveHoldsTheArchiversBytesAcrossWriteChunks) {
    ScratchFolder folder;
    std::string path = folder / "Large.qvdoc";
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    // Fifty rectangles to a row, in eighty rows. For g = 137 the column is 37 and the row 2,
    // giving x = 370 and y = 20, and the height is 8 + 137 % 3 = 10.
    for (int g = 0; g < 4000; ++g) {
        auto graphic = dynamicCast<ZNRGraphic>(Class::named("ZNRRectangle")->createInstance());
        graphic->setBounds({{float(g % 50) * 10, float(g / 50) * 10}, {8, 8 + float(g % 3)}});
        graphic->setStyles({dynamicCast<ZNRGraphicStyle>(Class::named("ZNRGraphicFillStyle")->createInstance()),
                            dynamicCast<ZNRGraphicStyle>(Class::named("ZNRGraphicLineStyle")->createInstance())});
        page->addGraphic(graphic.get());
    }
    // Made from the same contents that the save will archive. The comparison needs encoding to
    // give the same bytes each time, so nothing may change the document between this line and the
    // save.
    Ref<Data> expected = KeyedArchiver::archivedDataWithRootObject(document->contentsForArchiving().get());
    // Demands more than 524288 bytes, since a small archive could go out in a single write and
    // would show nothing about chunks.
    ASSERT_GT(expected->length(), std::size_t{1} << 19);
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
    // A plain true or false keeps a failure from printing two archives of this size.
    EXPECT_TRUE(readFile(path + "/Contents.archive") == expected->view());
    Ref<ZNRDocument> opened = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(opened.get(), path, nullptr));
    EXPECT_EQ(opened->selectedPage()->allGraphics().size(), 4000u);
}

TEST(ZNRDocumentPackage, DamagedAndForeignPackagesOpenNothingWithAReason) {
    ScratchFolder folder;
    Ref<ZNRDocument> good = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::write(good.get(), folder / "Good.qvdoc", nullptr));
    std::string archive = readFile(folder / "Good.qvdoc/Contents.archive");
    std::string info = readFile(folder / "Good.qvdoc/Info.plist");
    // An empty string in either field means that the file is not written at all, not that it is
    // written empty. The reason only has to occur somewhere in the error text.
    struct Case {
        const char* name;
        std::string infoBytes;
        std::string contentsBytes;
        const char* reason;
    };
    // The first two cases carry a good archive, so their refusal must come from Info.plist. The
    // other three carry a good Info.plist, so theirs must come from the contents.
    const Case cases[] = {
        {"no Info.plist", "", archive, "not a document package"},
        {"foreign Info.plist", "<plist><dict><key>CFBundleName</key><string>x</string></dict></plist>", archive,
         "not a document package of this program"},
        {"truncated archive", info, archive.substr(0, archive.size() / 2), "damaged"},
        {"archive of something else", info,
         std::string(reinterpret_cast<const char*>(KeyedArchiver::archivedDataWithRootObject(String::with("x").get())->bytes()),
                     KeyedArchiver::archivedDataWithRootObject(String::with("x").get())->length()),
         "no document"},
        {"no contents", info, "", "cannot be read"},
    };
    for (const auto& c : cases) {
        // The case's name is also the package's name on disk. The controller check after the loop
        // opens "truncated archive.qvdoc", so that case has to keep its name.
        std::string name = std::string(c.name) + ".qvdoc";
        std::filesystem::create_directories(folder / name);
        if (!c.infoBytes.empty()) folder.write(name + "/Info.plist", c.infoBytes);
        if (!c.contentsBytes.empty()) folder.write(name + "/Contents.archive", c.contentsBytes);
        std::string error;
        // Each case reads into a document of its own, so nothing can carry over from the one
        // before.
        Ref<ZNRDocument> document = make<ZNRDocument>();
        EXPECT_FALSE(ZNRDocumentPackage::read(document.get(), folder / name, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    ZNRDocumentController* controller = ZNRDocumentController::sharedDocumentController();
    controller->setShouldCreateUI(false);
    EXPECT_EQ(controller->openDocumentWithContentsOfFile(folder / "truncated archive.qvdoc", false), nullptr);
    // A failed open must not leave a half-read document in the list. The controller is shared by
    // the whole process, so this also expects that no earlier test left one open in it.
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_FALSE(controller->lastOpenError().empty());
}

TEST(ZNRDocumentController, OpensEachPackageOnceAndRemembersWhatWasOpen) {
    ScratchFolder folder;
    ZNRDocumentController* controller = ZNRDocumentController::sharedDocumentController();
    controller->setShouldCreateUI(false);
    // The controller keeps the document and hands out a plain pointer, so the test does not own
    // it.
    ZNRDocument* untitled = controller->openUntitledDocumentOfType("", false);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(controller->currentDocument(), untitled);
    // Saving also gives the document its file name. That is how documentForFileName finds the
    // untitled document under this path further down.
    ASSERT_TRUE(ZNRDocumentPackage::write(untitled, folder / "One.qvdoc", nullptr));
    // This document only serves to put a package on disk. The controller does not know it, so
    // opening the path below makes a document of its own.
    Ref<ZNRDocument> other = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::write(other.get(), folder / "Two.qvdoc", nullptr));
    ZNRDocument* two = controller->openDocumentWithContentsOfFile(folder / "Two.qvdoc", false);
    ASSERT_NE(two, nullptr);
    // The extra "./" names the same package, so the open document comes back instead of a second
    // one.
    EXPECT_EQ(controller->openDocumentWithContentsOfFile(folder / "./Two.qvdoc", false), two);
    // Named from the working folder, it is the same document too.
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    ZNRDocument* relative = controller->openDocumentWithContentsOfFile("Two.qvdoc", false);
    // The working folder belongs to the whole process. It is put back at once, before the scratch
    // folder goes away and before later code uses relative paths.
    std::filesystem::current_path(working);
    EXPECT_EQ(relative, two) << "a relative name opened the document a second time";
    EXPECT_EQ(controller->documentForFileName(folder / "One.qvdoc"), untitled);
    // Only the untitled document and Two count. Opening Two again under other names added nothing.
    EXPECT_EQ(controller->documents().size(), 2u);
    controller->rememberPreviousOpenDocumentPaths();
    EXPECT_EQ(controller->previousOpenDocumentPaths(),
              (std::vector<std::string>{folder / "One.qvdoc", folder / "Two.qvdoc"}));
    // A list naming one file many times, under other spellings too, gives each document once.
    std::vector<std::string> repeated;
    // This makes 2000 entries for two packages, a quarter of them empty strings. Empty ones are
    // dropped and the rest keep the order of first appearance, so Two now comes before One, the
    // reverse of the remembered list.
    for (int i = 0; i < 500; ++i)
        for (std::string path : {folder / "Two.qvdoc", folder / "./Two.qvdoc", folder / "One.qvdoc", std::string()})
            repeated.push_back(path);
    // The list goes straight into the user defaults, past the controller, so the answer below
    // shows that the paths are read from there.
    ns::UserDefaults::standardUserDefaults()->setObjectForKey(ns::Array::withStrings(repeated).get(),
                                                             ZNRPreviousOpenDocumentPaths);
    EXPECT_EQ(controller->previousOpenDocumentPaths(),
              (std::vector<std::string>{folder / "Two.qvdoc", folder / "One.qvdoc"}));
}

namespace {
int windowControllerRequests = 0;
// Counts how often the controller asks for window controllers and makes none.
void makeNoWindowControllers(ZNRDocument*) { ++windowControllerRequests; }
} // namespace

TEST(ZNRDocumentController, TheUILayersCategoryMakesTheWindowControllersUnlessUIIsOff) {
    Category<ZNRDocument>().method("makeWindowControllers", &makeNoWindowControllers);
    ZNRDocumentController* controller = ZNRDocumentController::sharedDocumentController();
    controller->setShouldCreateUI(true);
    ASSERT_NE(controller->openUntitledDocumentOfType("", false), nullptr);
    EXPECT_EQ(windowControllerRequests, 1);
    // The counter is not reset between the two halves, so it must stay at 1 once the UI is off.
    controller->setShouldCreateUI(false);
    ASSERT_NE(controller->openUntitledDocumentOfType("", false), nullptr);
    EXPECT_EQ(windowControllerRequests, 1);
}

namespace {

class TestChartResource : public ZNRResource {
    NS_OBJECT(TestChartResource, ZNRResource)
};
// The class is defined without being listed, so the test registers it by hand before use.
NS_DEFINE_CLASS_UNLISTED(TestChartResource)

class TestResourcePlugin : public ZNRPlugin {
    NS_OBJECT(TestResourcePlugin, ZNRPlugin)
    struct Meta : ZNRPlugin::Meta {
        // The plugin answers through its class, so no instance of it is made to learn which
        // resource classes it brings.
        std::vector<Class*> resourceClasses() const override { return {TestChartResource::classObject()}; }
    };
};
NS_DEFINE_CLASS_UNLISTED(TestResourcePlugin)

} // namespace

TEST(ZNRPlugin, PluginResourceClassesServeEveryNewDocumentFromTheStart) {
    registerClass<TestChartResource>();
    registerClass<TestResourcePlugin>();
    // Added before the document is created, because the plugin's classes must already be accepted
    // when the new document announces itself. Nothing in this test takes the plugin out again.
    ZNRPlugin::addPluginClass(TestResourcePlugin::classObject());
    bool acceptedBeforeInitialized = false;
    Ref<Object> observer = make<Object>();
    // No sender is named, since the document that will post does not exist yet.
    NotificationCenter::defaultCenter()->addObserver(
        observer.get(), ZNRDocumentDidInitializeNotification, nullptr, [&](Notification* n) {
            auto* document = dynamicCast<ZNRDocument>(n->object());
            // Exactly one class is expected, so the count holds only while no other plugin adds
            // resource classes.
            acceptedBeforeInitialized = document && document->acceptedResourceClasses().size() == 1;
        });
    ZNRDocumentController* controller = ZNRDocumentController::sharedDocumentController();
    controller->setShouldCreateUI(false);
    ZNRDocument* document = controller->openUntitledDocumentOfType("", false);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(acceptedBeforeInitialized);
    EXPECT_EQ(document->acceptedResourceClasses(), (std::vector<Class*>{TestChartResource::classObject()}));
    // The class is found by its name, and asking for creation makes the resource because none
    // called Sales exists yet.
    EXPECT_NE(document->resourceWithNameOfTypeCreate("Sales", "TestChartResource", true), nullptr);
}

TEST(ZNRDocumentResources, NamesStayUniqueChangesUndoAndTheTableTravelsInThePackage) {
    ScratchFolder folder;
    Ref<ZNRDocument> document = make<ZNRDocument>();
    const std::string images = "ZNRImageResource";
    ZNRResource* logo = document->resourceWithNameOfTypeCreate("Logo", images, true);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(document->resourceWithNameOfTypeCreate("Logo", images, true), logo) << "found, not made again";
    // An unknown type gives null even when creation is asked for.
    EXPECT_EQ(document->resourceWithNameOfTypeCreate("Chart", "ZNRNoSuchResource", true), nullptr);
    // Takes the class from the existing resource, so both are of the same type and their names
    // compete.
    Ref<ZNRResource> second = dynamicCast<ZNRResource>(logo->isa()->createInstance());
    second->initWithResourceNamePathIsLocal("Logo", "", true);
    ASSERT_TRUE(document->addResource(second.get()));
    // Adding under a taken name succeeds and moves on to the next free name, unlike renaming,
    // which is refused below.
    EXPECT_EQ(second->name(), "Logo 2");
    EXPECT_FALSE(document->renameResourceWithNameOfType("Logo 2", images, "Logo")) << "the name is taken";
    EXPECT_TRUE(document->renameResourceWithNameOfType("Logo 2", images, "Banner"));
    EXPECT_TRUE(document->removeResourceOfType("Logo", images));
    // The adds, the rename and the removal share one step, so undo empties the table and redo
    // brings back its final state: Logo gone and only Banner left.
    document->undoManager()->undo();
    EXPECT_TRUE(document->imageResources().empty());
    document->undoManager()->redo();
    ASSERT_EQ(document->imageResources().size(), 1u);
    EXPECT_EQ(document->imageResources()[0]->name(), "Banner");

    std::string path = folder / "Resources.qvdoc";
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
    Ref<ZNRDocument> reopened = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), path, nullptr));
    ZNRResource* banner = reopened->resourceWithNameOfType("Banner", images);
    ASSERT_NE(banner, nullptr);
    // A resource read from a package must be linked to the document that read it.
    EXPECT_EQ(banner->document(), reopened.get());
    EXPECT_TRUE(archived(banner)->isEqual(archived(document->imageResources()[0].get()).get()));
    // A stored path that would leave the package names nothing.
    banner->setResourcePath("../../outside.png");
    EXPECT_EQ(reopened->pathForResource(banner), "");
}

namespace {

// Keeps only the nine permission bits, since stat also reports the file type in the same field. If
// stat fails, the check is recorded and the zeroed status gives 0.
mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

} // namespace

// A save keeps the modes of the package and of each file it replaces; what is
// new follows the umask. A private package stays private.
TEST(ZNRDocumentPackage, ASaveKeepsTheModesOfWhatItReplaces) {
    ScratchFolder folder;
    struct Case {
        mode_t package, files;
    };
    for (const Case c : {Case{0700, 0600}, Case{0750, 0640}, Case{0755, 0644}}) {
        // The mode is written in decimal, so 0700 gives "Private448.qvdoc". The number only keeps
        // the three packages apart.
        std::string path = folder / ("Private" + std::to_string(c.package) + ".qvdoc");
        Ref<ZNRDocument> document = make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
        // write takes a path relative to the scratch folder, so the folder's path and the slash
        // after it are cut off. The document itself knows nothing of this photo, yet the next save
        // has to carry it over with its mode.
        folder.write(path.substr(folder.path().size() + 1) + "/Resources/photo.jpg", "jpeg");
        for (const char* file : {"Info.plist", "Contents.archive", "Resources/photo.jpg"})
            ::chmod((path + "/" + file).c_str(), c.files);
        ::chmod((path + "/Resources").c_str(), c.package);
        ::chmod(path.c_str(), c.package);
        document->addPage();
        std::string error;
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, &error)) << error;
        EXPECT_EQ(modeOf(path), c.package);
        EXPECT_EQ(modeOf(path + "/Resources"), c.package);
        for (const char* file : {"Info.plist", "Contents.archive", "Resources/photo.jpg"})
            EXPECT_EQ(modeOf(path + "/" + file), c.files) << file;
    }
    // A mask of 027 takes write from the group and everything from others: 0777 becomes 0750 for
    // the folder and 0666 becomes 0640 for the file.
    mode_t mask = ::umask(027);
    std::string fresh = folder / "Fresh.qvdoc";
    Ref<ZNRDocument> document = make<ZNRDocument>();
    // An ASSERT would leave the test on failure before the mask is put back, and the mask applies
    // to the whole process.
    EXPECT_TRUE(ZNRDocumentPackage::write(document.get(), fresh, nullptr));
    ::umask(mask);
    EXPECT_EQ(modeOf(fresh), 0750u);
    EXPECT_EQ(modeOf(fresh + "/Contents.archive"), 0640u);
}

// A large sparse resource travels without its holes being written out.
TEST(ZNRDocumentPackage, ASparseResourceStaysSparse) {
    ScratchFolder folder;
    std::string path = folder / "Sparse.qvdoc";
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
    folder.write("Sparse.qvdoc/Resources/movie.bin", "start");
    std::string movie = path + "/Resources/movie.bin";
    // Stretches the five-byte file to 64 MiB, or 67108864 bytes. The added part is a hole that
    // takes up no blocks on file systems that support it.
    ASSERT_EQ(::truncate(movie.c_str(), off_t(64) << 20), 0);
    // This second save carries the existing movie over into the new package, which is the copy
    // under test.
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
    struct stat status {};
    ASSERT_EQ(::stat(movie.c_str(), &status), 0);
    EXPECT_EQ(status.st_size, off_t(64) << 20);
    // st_blocks counts units of 512 bytes. The limit of 1 MiB leaves room for the file system's
    // own block sizes but not for 64 MiB of written zeros.
    EXPECT_LT(status.st_blocks * 512, 1 << 20) << "the holes were written";
    char start[5] = {};
    std::ifstream(movie, std::ios::binary).read(start, sizeof start);
    // The buffer has no terminating zero, so the length has to be given.
    EXPECT_EQ(std::string(start, sizeof start), "start");
}

// A save killed half-way leaves its staging folder; the next save or open of
// that package removes it, unless it is young or a save still holds it.
TEST(ZNRDocumentPackage, StagingFoldersOfKilledSavesGoOnTheNextSaveOrOpen) {
    ScratchFolder folder;
    std::string path = folder / "Kept.qvdoc";
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
    // Makes a folder such as a killed save leaves behind. An old one is dated 300 seconds back,
    // and only after its file is written, because creating the file renews the folder's time.
    auto stage = [&](const std::string& name, bool old) {
        folder.write(name + "/Contents.archive", "half");
        if (old) {
            timeval times[2] = {{::time(nullptr) - 300, 0}, {::time(nullptr) - 300, 0}};
            ::utimes((folder / name).c_str(), times);
        }
        return folder / name;
    };
    auto exists = [](const std::string& p) { return std::filesystem::exists(p); };
    // The name is a dot, the package's name, ".saving-" and six more characters. The package's
    // name in it is what keeps a save of Kept away from the folder of Other.
    std::string killed = stage(".Kept.qvdoc.saving-a1b2c3", true);
    std::string young = stage(".Kept.qvdoc.saving-d4e5f6", false);
    std::string held = stage(".Kept.qvdoc.saving-g7h8i9", true);
    std::string other = stage(".Other.qvdoc.saving-j0k1l2", true);
    // The lock belongs to this open descriptor, so it stands against the save below even though
    // both run in one process. Closing the descriptor releases it.
    int lock = ::open(held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));
    EXPECT_FALSE(exists(killed));
    EXPECT_TRUE(exists(young)) << "may belong to a save under way";
    EXPECT_TRUE(exists(held)) << "a save holds it";
    EXPECT_TRUE(exists(other)) << "another package's";
    ::close(lock);
    // By now held is both old and unlocked, so it counts as left behind just like this new one,
    // and both must go.
    std::string killedAgain = stage(".Kept.qvdoc.saving-m3n4o5", true);
    Ref<ZNRDocument> reopened = make<ZNRDocument>();
    // Reading alone has to clear the folders, with no save in between.
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), path, nullptr));
    EXPECT_FALSE(exists(killedAgain));
    EXPECT_FALSE(exists(held));
}

// Numbers a hostile archive may hold where the document keeps sizes and its
// version: the whole value counts, not what an int or a float makes of it.
TEST(ZNRDocument, VersionsAndPageSizesBeyondTheirBoundsAreRefused) {
    Ref<ZNRDocument> source = make<ZNRDocument>();
    struct Version {
        const char* name;
        Ref<Number> number;
        bool opens;
    };
    // Several of these would pass if cut down to a smaller type: 2^32 + 1 becomes 1 in 32 bits,
    // and 1.5 becomes 1 as a whole number. The two largest become -1 in 32 bits, which a check for
    // an upper bound alone would let through.
    const Version versions[] = {
        {"1", Number::withInt(1), true},
        {"0", Number::withInt(0), true},
        {"2^32 + 1", Number::withInt((1LL << 32) + 1), false},
        {"2^63 - 1", Number::withInt(INT64_MAX), false},
        {"2^64 - 1", Number::withUnsigned(UINT64_MAX), false},
        {"1.5", Number::withDouble(1.5), false},
        {"NaN", Number::withDouble(NAN), false},
    };
    for (const auto& v : versions) {
        // Works on a copy of good contents with only the version replaced, so a refusal can come
        // from nothing else.
        Ref<MutableDictionary> contents =
            dynamicCast<MutableDictionary>(source->contentsForArchiving()->mutableCopy());
        contents->setObjectForKey(v.number.get(), "ZNRDocumentVersion");
        Ref<ZNRDocument> document = make<ZNRDocument>();
        if (v.opens)
            EXPECT_NO_THROW(document->loadContents(contents.get())) << v.name;
        else
            EXPECT_THROW(document->loadContents(contents.get()), Exception) << v.name;
    }
    // Covers sides that are finite but far too large, infinite, and zero. The other side stays at
    // an ordinary 792, so one bad side must be enough.
    for (float side : {1e38f, 1e7f, INFINITY, 0.0f}) {
        // The constructor takes the size as it is, which lets a bad page get into an archive. The
        // refusal is then due when the page is unarchived, and setSize has to refuse the same
        // sizes on a page in use.
        Ref<ZNRPage> page = make<ZNRPage>(Size{side, 792});
        Ref<Data> bytes = KeyedArchiver::archivedDataWithRootObject(page.get());
        EXPECT_THROW(KeyedUnarchiver::unarchiveObjectWithData(bytes.get()), Exception) << side;
        EXPECT_THROW(ZNRPage::blankPageWithSize({612, 792})->setSize({side, 792}), Exception) << side;
    }
    Ref<ZNRPage> poster = make<ZNRPage>(Size{612, 792});
    // Places the upper limit somewhere from 1e5 up to below 1e7. At 72 points to the inch, 1e5 is
    // about 1389 inches, or 35 metres.
    EXPECT_NO_THROW(poster->setSize({1e5f, 1e5f})) << "a large poster is fine";
}
