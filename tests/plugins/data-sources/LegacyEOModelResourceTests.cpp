// The database-model resource of older documents: archives of early versions
// turn into the model reader's resource, later ones keep their flags; the
// old network library folder is substituted; the framework a model lies in
// is looked for along the linker's folders, loaded only after the user
// agrees, and never unloaded; the access framework itself is reached by
// class name (stood in for here by fakes).
#include "DataSourcePluginsSupport.h"

#include "support/AppHarness.h"
#include "support/ArchiveForgery.h"

#include "foundation/archives/Archiver.h"
#include "foundation/archives/Coder.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace ns;

namespace {

// The class lives in a plug-in bundle and is reached by name throughout, both to look it up and to
// check what a decoded object has become.
constexpr const char* legacyKindName = "ZNREOModelResource";

// Stand-ins for the access framework's classes, registered by the tests that need them.
class EOModel : public Object {
    NS_OBJECT(EOModel, Object)
    static void describeClass(ClassBuilder<EOModel>& b) {
        b.method("initWithContentsOfFile:", +[](EOModel* self, std::string path) -> Ref<Object> {
             if (path.find("Broken") != std::string::npos) raise(NSGenericException, "the model is damaged");
             self->path_ = path;
             return Ref<Object>(self);
         }).method("path", +[](EOModel* self) { return self->path_; });
    }
    // Remembers the file the model was initialised from, so a test can ask the model for "path"
    // and see which file the resource passed on.
    std::string path_;

protected:
    EOModel() = default;
};

class EOModelGroup : public Object {
    NS_OBJECT(EOModelGroup, Object)
    static void describeClass(ClassBuilder<EOModelGroup>& b) {
        // A group that knows no models: it lists none and answers null for a name or a path. The
        // resource can therefore not pick up a model that is already open and has to create one
        // from its file.
        b.classMethod("defaultGroup", +[] { return make<EOModelGroup>(); })
            .method("modelNames", +[](EOModelGroup*) { return make<Array>(); })
            .method("modelNamed:", +[](EOModelGroup*, std::string) { return Ref<Object>(); })
            .method("modelWithPath:", +[](EOModelGroup*, std::string) { return Ref<Object>(); });
    }

protected:
    EOModelGroup() = default;
};

// Defined without being entered in the runtime's class list, so Class::named("EOModel") stays null
// until a test calls registerClass. The test without the access framework depends on that.
NS_DEFINE_CLASS_UNLISTED(EOModel)
NS_DEFINE_CLASS_UNLISTED(EOModelGroup)

// The resource's part of a sequential archive, as any resource writes it.
void writeSequentialBase(Coder* coder, const std::string& name, const std::string& path) {
    // A sequential archive has no keys, so order and type codes are the format: name, path, the
    // local flag as an int, then one more object, null here. A subclass's own values follow these
    // and would be misread if one were left out.
    coder->encodeObject(String::with(name).get());
    coder->encodeObject(String::with(path).get());
    int local = 0;
    coder->encodeValueOfObjCType("i", &local);
    coder->encodeObject(nullptr);
}

void writeKeyedBase(Coder* coder, const std::string& name, const std::string& path, bool isLocal = false) {
    // These three entries alone make an early archive, which is converted on decoding. Tests of
    // later archives add the ZNREOModelResource entries after calling this.
    coder->encodeObject(String::with(name).get(), "ZNRResourceName");
    coder->encodeObject(String::with(path).get(), "ZNRResourcePath");
    coder->encodeBool(isLocal, "ZNRResourceIsLocal");
}

Ref<Object> decodeKeyed(const std::function<void(Coder*)>& write) {
    auto forgery = make<ArchiveForgery>();
    // The forgery is archived under the legacy class's name while the callback writes its body.
    // Unarchiving then runs the real class's decoder on contents that the current class would no
    // longer write itself.
    forgery->as = Class::named(legacyKindName);
    forgery->write = write;
    return KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(forgery.get()).get());
}

// Reads a yes/no property by its selector name, as the tests have no header for the legacy class.
bool flag(Object* resource, const char* name) { return fromObject<bool>(sendByName(resource, name).get()); }

class LegacyEOModelResourceTest : public testing::Test {
protected:
    void SetUp() override {
        loadEnginePlugin(QUIVERA_EOMODEL_PLUGIN_BUNDLE);
        legacy_ = Class::named(legacyKindName);
        ASSERT_NE(legacy_, nullptr);
        // The setting decides which path a decoded resource gets, so it is cleared before each
        // test and once more afterwards; the substitution test ends with "/Volumes/Lib" still set.
        UserDefaults::standardUserDefaults()->removeObjectForKey("ZNRSubstituteHXLibrary");
    }
    void TearDown() override { UserDefaults::standardUserDefaults()->removeObjectForKey("ZNRSubstituteHXLibrary"); }

    ScratchFolder folder_;
    Class* legacy_ = nullptr;
};

TEST_F(LegacyEOModelResourceTest, AnEarlyKeyedArchiveBecomesTheModelReadersResource) {
    // Both values are tried because a conversion that dropped the flag would still pass with the
    // default of false.
    for (bool isLocal : {false, true}) {
        SCOPED_TRACE(isLocal);
        Ref<Object> decoded = decodeKeyed([&](Coder* c) { writeKeyedBase(c, "Shop", "/Models/Shop.eomodeld", isLocal); });
        auto* resource = dynamicCast<ZNRResource>(decoded.get());
        ASSERT_NE(resource, nullptr);
        // The archive names the legacy class, yet another class comes back: the decoder answers a
        // replacement object, which must take over name, path and local flag.
        EXPECT_EQ(resource->isa()->name(), "ZNRKLTEOModelResource");
        EXPECT_EQ(resource->name(), "Shop");
        EXPECT_EQ(resource->resourcePath(), "/Models/Shop.eomodeld");
        EXPECT_EQ(resource->isLocal(), isLocal);
    }
}

// Inside a saved document: the converted resource is the one the document
// holds, under the new kind's type, and answers the document as its own, so
// its undo steps and local files go through that document.
TEST_F(LegacyEOModelResourceTest, AnEarlyArchiveInADocumentIsConvertedAndKeepsItsDocument) {
    ZNRDocument* saved = newDocument();
    ASSERT_NE(saved, nullptr);
    // Starts from a real document's contents and replaces only the resources, so everything else
    // the loader expects is there.
    auto contents = dynamicCast<MutableDictionary>(saved->contentsForArchiving()->mutableCopy());
    auto forgery = make<ArchiveForgery>();
    forgery->as = legacy_;
    forgery->write = [](Coder* c) { writeKeyedBase(c, "Shop", "/Models/Shop.eomodeld", true); };
    contents->setObjectForKey(Array::with(std::vector<Ref<Object>>{forgery}).get(), "resources");
    // The round trip through the archiver is what turns the forgery into a converted resource; the
    // dictionary read back already holds the new kind.
    auto read = dynamicCast<Dictionary>(
        KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(contents.get()).get()));
    ASSERT_NE(read, nullptr);

    // A second document does the loading, so the owner checked below cannot be left over from the
    // document that supplied the contents.
    ZNRDocument* opened = newDocument();
    opened->loadContents(read.get());
    ZNRResource::Meta* kind = resourceKind("ZNRKLTEOModelResource");
    ASSERT_NE(kind, nullptr);
    ZNRResource* resource = opened->resourceWithNameOfType("Shop", kind->resourceTypeKey());
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->isa()->name(), "ZNRKLTEOModelResource");
    EXPECT_EQ(resource->document(), opened);
    EXPECT_EQ(resource->resourcePath(), "/Models/Shop.eomodeld");
    EXPECT_TRUE(resource->isLocal());
    // Undo steps must land in the opened document's manager. A converted resource that was never
    // attached to its document would have no such manager to answer with.
    EXPECT_EQ(resource->undoManager().get(), static_cast<Object*>(opened->undoManager()));
    // Exactly one: the conversion must not leave a second copy of the resource under the new kind.
    EXPECT_EQ(opened->resourcesOfType(kind->resourceTypeKey()).size(), 1u);
}

TEST_F(LegacyEOModelResourceTest, LaterArchivesStayAndReadTheirFlagsByVersion) {
    Ref<Object> keyed = decodeKeyed([](Coder* c) {
        writeKeyedBase(c, "Shop", "/Models/Shop.eomodeld");
        // This entry and the version mark the archive as a later one, so the object keeps its
        // legacy class and reads the two flags that follow.
        c->encodeBool(true, "ZNREOModelResource");
        c->encodeInt(4, "ZNREOModelResource.version");
        c->encodeBool(true, "ZNR.loadFramework");
        c->encodeBool(true, "ZNR.runLoginPanel");
    });
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->isa()->name(), legacyKindName);
    EXPECT_TRUE(flag(keyed.get(), "loadFramework"));
    EXPECT_TRUE(flag(keyed.get(), "runLoginPanel"));

    struct Case {
        int classVersion;
        std::vector<char> chars;
        bool loadFramework, runLoginPanel;
    };
    // Version 2 stores one char, the load-framework flag. Version 3 stores two, with the login
    // panel first: {1, 0} gives runLoginPanel true and loadFramework false, and {0, 1} the
    // reverse. Version 1 stores neither, so both are false.
    for (const Case& c : {Case{2, {1}, true, false}, Case{3, {1, 0}, false, true}, Case{3, {0, 1}, true, false},
                          Case{1, {}, false, false}}) {
        SCOPED_TRACE(c.classVersion);
        // The archiver records the class's version at the moment of writing, so setting it here
        // makes the archive look as if it came from that version.
        legacy_->setVersion(c.classVersion);
        auto forgery = make<ArchiveForgery>();
        forgery->as = legacy_;
        forgery->write = [&](Coder* coder) {
            writeSequentialBase(coder, "Shop", "/Models/Shop.eomodeld");
            for (char ch : c.chars) coder->encodeValueOfObjCType("c", &ch);
        };
        Ref<Data> data = Archiver::archivedDataWithRootObject(forgery.get());
        // Put back to 4 before reading, so the decoder can only learn the old version from the
        // archive and not from the class. It also leaves the class at 4 for the tests that follow.
        legacy_->setVersion(4);
        Ref<Object> decoded = Unarchiver::unarchiveObjectWithData(data.get());
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->isa()->name(), legacyKindName);
        EXPECT_EQ(flag(decoded.get(), "loadFramework"), c.loadFramework);
        EXPECT_EQ(flag(decoded.get(), "runLoginPanel"), c.runLoginPanel);
    }
}

TEST_F(LegacyEOModelResourceTest, AWronglyTypedEntryMarksTheResourceFailedAndStillDecodes) {
    Ref<Object> decoded = decodeKeyed([](Coder* c) {
        writeKeyedBase(c, "Shop", "/Models/Shop.eomodeld");
        // A string stands where the decoder expects an integer.
        c->encodeObject(String::with("four").get(), "ZNREOModelResource.version");
    });
    auto* resource = dynamicCast<ZNRResource>(decoded.get());
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->isa()->name(), legacyKindName);
    // The error is kept in the resource instead of being raised, so one bad entry does not stop
    // the whole document from opening. Once marked as failed, load() answers false.
    EXPECT_TRUE(resource->loadAttemptFailed());
    EXPECT_FALSE(resource->loadError().empty());
    EXPECT_FALSE(resource->load());
}

TEST_F(LegacyEOModelResourceTest, TheOldNetworkLibraryFolderIsSubstitutedByTheDefault) {
    struct Case {
        const char* setting; // nullptr: absent
        const char* expected;
    };
    // The old prefix "O:/HXLibrary" is replaced by the setting and the rest is appended as it is.
    // With no setting the default ends in a slash of its own, which gives the double slash in
    // "/Network/Library//Models"; "/Volumes/Lib" gives a single one. "<None>" switches the
    // substitution off.
    for (const Case& c : {Case{nullptr, "/Network/Library//Models/Shop.eomodeld"},
                          Case{"<None>", "O:/HXLibrary/Models/Shop.eomodeld"},
                          Case{"", "O:/HXLibrary/Models/Shop.eomodeld"},
                          Case{"/Volumes/Lib", "/Volumes/Lib/Models/Shop.eomodeld"}}) {
        SCOPED_TRACE(c.setting ? c.setting : "(absent)");
        // The setting has to be in place before the archive is decoded, and the absent case needs
        // an actual removal because the loop runs in one process.
        if (c.setting)
            UserDefaults::standardUserDefaults()->setObjectForKey(String::with(c.setting).get(), "ZNRSubstituteHXLibrary");
        else
            UserDefaults::standardUserDefaults()->removeObjectForKey("ZNRSubstituteHXLibrary");
        Ref<Object> decoded = decodeKeyed([](Coder* coder) {
            writeKeyedBase(coder, "Shop", "O:/HXLibrary/Models/Shop.eomodeld");
            coder->encodeBool(true, "ZNREOModelResource");
            coder->encodeInt(4, "ZNREOModelResource.version");
        });
        ASSERT_NE(dynamicCast<ZNRResource>(decoded.get()), nullptr);
        EXPECT_EQ(dynamicCast<ZNRResource>(decoded.get())->resourcePath(), c.expected);
    }
}

TEST_F(LegacyEOModelResourceTest, TheFrameworkIsLookedForAlongTheLinkerFoldersInOrder) {
    auto makeFramework = [&](const std::string& folder) {
        std::filesystem::create_directories(folder + "/Shop.framework/Resources");
        return folder + "/Shop.framework";
    };
    std::string first = folder_ / "first", second = folder_ / "second", fallback = folder_ / "fallback";
    // The first folder exists but holds no framework yet, so the search must pass over it and go
    // on to the next one.
    std::filesystem::create_directories(first);
    makeFramework(fallback);
    std::string inSecond = makeFramework(second);
    ::setenv("DYLD_FRAMEWORK_PATH", (first + ":" + second).c_str(), 1);
    ::setenv("DYLD_FALLBACK_FRAMEWORK_PATH", fallback.c_str(), 1);
    auto resource = newPluginResource(legacyKindName, "Shop", "/Models/Shop.eomodeld", false);
    // Asks the resource afresh on each call, so the checks below follow changes in the folders and
    // in the environment; an empty text means that no bundle was found.
    auto found = [&] {
        Ref<Object> bundle = sendByName(resource.get(), "_frameworkBySearchingDyldPathsForFrameworkName:",
                                        {String::with("Shop.framework").get()});
        auto* b = dynamicCast<Bundle>(bundle.get());
        return b ? b->bundlePath() : std::string();
    };
    EXPECT_EQ(found(), inSecond);
    // Adding the framework to the earlier folder changes the answer for the same resource, which
    // shows both the order of the search and that the earlier result was not kept.
    std::string inFirst = makeFramework(first);
    EXPECT_EQ(found(), inFirst);
    ::unsetenv("DYLD_FRAMEWORK_PATH");
    // With the main list gone only the fallback folder is left; until now it had been passed over
    // although it held the framework all along.
    EXPECT_EQ(found(), fallback + "/Shop.framework");

    // The method answers through these two strings: the path up to and including the ".framework"
    // folder, and that folder's name. For "/A/Shop.framework/Resources/Shop.eomodeld" they are
    // "/A/Shop.framework" and "Shop.framework".
    Ref<MutableString> frameworkPath = make<MutableString>(), frameworkName = make<MutableString>();
    sendByName(resource.get(), "_getFrameworkPath:andName:forResourcePath:",
               {frameworkPath.get(), frameworkName.get(), String::with("/A/Shop.framework/Resources/Shop.eomodeld").get()});
    EXPECT_EQ(frameworkPath->description() + " " + frameworkName->description(), "/A/Shop.framework Shop.framework");
    try {
        // No part of this path ends in ".framework", so the method raises; the strings to fill can
        // be null because it never gets as far as writing to them.
        sendByName(resource.get(), "_getFrameworkPath:andName:forResourcePath:",
                   {nullptr, nullptr, String::with("/Models/Shop.eomodeld").get()});
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.reason(), "Can't determine the framework in '/Models/Shop.eomodeld'");
    }
}

TEST_F(LegacyEOModelResourceTest, FlagsAreUndoableAndAFrameworkIsNeverUnloaded) {
    ZNRDocument* document = newDocument();
    ASSERT_NE(document, nullptr);
    auto resource = newPluginResource(legacyKindName, "Shop", "/Models/Shop.eomodeld", false);
    // The flags register their undo steps with the document's undo manager, so the resource needs
    // a document before they are set.
    resource->setDocument(document);
    UndoManager* undo = document->undoManager();
    ASSERT_NE(undo, nullptr);
    sendByName(resource.get(), "setLoadFramework:", {toObject(true).get()});
    EXPECT_TRUE(flag(resource.get(), "loadFramework"));
    // The action name contains the resource's own name, Shop, so the user can see which resource
    // an undo will touch.
    EXPECT_EQ(undo->undoActionName(), "set Shop load framework");
    undo->undo();
    EXPECT_FALSE(flag(resource.get(), "loadFramework"));
    sendByName(resource.get(), "setRunLoginPanel:", {toObject(true).get()});
    EXPECT_EQ(undo->undoActionName(), "set Shop run Login Panel");

    sendByName(resource.get(), "setFrameworkLoaded:", {toObject(true).get()});
    EXPECT_TRUE(flag(resource.get(), "frameworkLoaded"));
    // Once a framework is loaded the flag is final. Setting it again raises with either value,
    // even true, which would change nothing.
    for (bool value : {true, false}) {
        try {
            sendByName(resource.get(), "setFrameworkLoaded:", {toObject(value).get()});
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), NSInvalidArgumentException);
            EXPECT_EQ(e.reason(), "You cannot unload a framework");
        }
    }
}

TEST_F(LegacyEOModelResourceTest, WithoutTheAccessFrameworkLoadingFailsClearly) {
    ASSERT_EQ(Class::named("EOModel"), nullptr);
    auto resource = newPluginResource(legacyKindName, "Shop", "/Models/Shop.eomodeld", false);
    try {
        resource->load();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
        // Only the start and the end of the reason are compared, which leaves the text describing
        // the resource in between open.
        EXPECT_TRUE(e.reason().starts_with("Attempt to load EOModel resource ")) << e.reason();
        EXPECT_TRUE(e.reason().ends_with(" when not linked against EOAccess")) << e.reason();
    }
    // The failure is recorded although load() left by an exception; the C++ call and the selector
    // must agree on it.
    EXPECT_TRUE(resource->loadAttemptFailed());
    EXPECT_TRUE(flag(resource.get(), "loadAttemptFailed"));
}

TEST_F(LegacyEOModelResourceTest, ADocumentsFrameworkFlagLoadsNothingUntilTheUserAgrees) {
    registerClass<EOModel>();
    registerClass<EOModelGroup>();
    AppHarness harness;
    // The model lies inside a ".framework" folder, which is what gives the resource a framework to
    // ask about.
    std::string modelPath = folder_ / "Shop.framework/Resources/Shop.eomodeld";
    std::filesystem::create_directories(modelPath);
    std::ofstream(modelPath + "/index.eomodeld") << "{ adaptorName = JDBC; entities = (); }";
    ZNRDocument* document = newDocument();
    Ref<Object> decoded = decodeKeyed([&](Coder* c) {
        writeKeyedBase(c, "Shop", modelPath);
        c->encodeBool(true, "ZNREOModelResource");
        c->encodeInt(4, "ZNREOModelResource.version");
        // The archive asks for the framework to be loaded. That wish comes from the document and
        // must not be carried out without the user's consent.
        c->encodeBool(true, "ZNR.loadFramework");
    });
    auto* resource = dynamicCast<ZNRResource>(decoded.get());
    ASSERT_NE(resource, nullptr);
    resource->setDocument(document);
    std::string asked;
    // The answer is queued before the model is asked for, because the alert appears in the middle
    // of that call. The callback also copies the alert's text, which stays empty if no alert is
    // shown.
    harness.thenUser([&](Window* alert) {
        asked = AppHarness::fieldTextStartingWith(alert, "The EOModel");
        harness.pressButton(alert, "Don't Load");
    });
    Ref<Object> model = sendByName(resource, "eomodel");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->isa()->name(), "EOModel");
    EXPECT_EQ(fromObject<std::string>(sendByName(model.get(), "path").get()), modelPath);
    EXPECT_EQ(asked, "The EOModel Shop is in a framework\nDo you want to load the framework?");
    // The user's refusal clears the flag that the archive had set to true, while the model itself
    // still counts as loaded.
    EXPECT_FALSE(flag(resource, "loadFramework"));
    EXPECT_FALSE(flag(resource, "frameworkLoaded"));
    EXPECT_TRUE(resource->isLoaded());
    // The queued answer has been used up, so the alert really was put to the user.
    EXPECT_EQ(harness.answersLeft(), 0u);
}

} // namespace
