// The music library as a document's data resource: found by name once its
// plug-in loads, read from a library file (or refusing a missing or damaged
// one clearly), described by a model its records answer, merged from, and
// kept in the document's package by reference.
#include "DataResourceTestSupport.h"

#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <filesystem>

using namespace ns;

namespace {

// Writes small property-list libraries to disk, attaches them to a document and follows them
// through loading, merging, undo and saving. track and playlist build the XML pieces that
// smallLibrary puts together, writeLibrary stores a library under its fixed file name, and attach
// makes the resource the tests question. Merges go through addMasterGroup and mergedText, so a
// test has to attach the library and add the group before it can expect any printed text.
constexpr const char* libraryKindName = "ZNRiTunesLibraryResource";
constexpr const char* libraryName = "iTunes Music Library.xml";

// One entry of the library's Tracks dictionary. The id is written twice, as the entry's key and as
// its Track ID, and playlists refer to that number. The texts go into the XML unescaped, so a name
// holding & or < would break the file. Every track gets the genre Jazz, which gives the Genre
// entity a record.
std::string track(int id, const char* name, const char* artist, const char* album, int milliseconds) {
    return "<key>" + std::to_string(id) + "</key><dict><key>Track ID</key><integer>" + std::to_string(id) +
           "</integer><key>Name</key><string>" + name + "</string><key>Artist</key><string>" + artist +
           "</string><key>Album</key><string>" + album + "</string><key>Genre</key><string>Jazz</string>" +
           "<key>Total Time</key><integer>" + std::to_string(milliseconds) + "</integer></dict>";
}

// The Master key is written only for the library playlist and left out altogether for others, not
// written as false.
std::string playlist(int id, const char* name, std::initializer_list<int> tracks, bool master = false) {
    std::string xml = "<dict><key>Name</key><string>" + std::string(name) + "</string>" +
                      (master ? "<key>Master</key><true/>" : "") + "<key>Playlist ID</key><integer>" +
                      std::to_string(id) + "</integer><key>Playlist Items</key><array>";
    // Items keep the order they are given in, so {3, 1} lists track 3 before track 1.
    for (int trackId : tracks) xml += "<dict><key>Track ID</key><integer>" + std::to_string(trackId) + "</integer></dict>";
    return xml + "</array></dict>";
}

// Three tracks by two artists, the library playlist and one of the user's.
std::string smallLibrary() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Application Version</key><string>4.9</string><key>Tracks</key><dict>" +
           track(1, "Blue Train", "John Coltrane", "Blue Train", 643000) +
           track(2, "Alabama", "John Coltrane", "Live at Birdland", 300000) +
           track(3, "So What", "Miles Davis", "Kind of Blue", 562000) + "</dict><key>Playlists</key><array>" +
           playlist(100, "Library", {1, 2, 3}, true) + playlist(101, "Evening", {3, 1}) + "</array></dict></plist>\n";
}

// Googletest builds a new fixture for each test, so files, document and attached library start
// afresh every time.
class ITunesLibraryResourceTest : public testing::Test {
protected:
    void SetUp() override {
        loadEnginePlugin(QUIVERA_ITUNES_RESOURCE_BUNDLE);
        kind_ = resourceKind(libraryKindName);
        ASSERT_NE(kind_, nullptr);
        document_ = newDocument();
        ASSERT_NE(document_, nullptr);
    }
    // The file name is the same each time, so two libraries can exist side by side only in
    // different folders. Writing to the same folder again replaces the earlier file.
    std::string writeLibrary(std::string_view xml, const std::string& folder) {
        std::filesystem::create_directories(folder);
        std::string path = folder + "/" + libraryName;
        writeFile(path, xml);
        return path;
    }
    // Null means that the document refused the file or that the resource is no data resource; the
    // test of a second library relies on the first of these.
    ZNRDataResource* attach(const std::string& path) {
        return dynamicCast<ZNRDataResource>(document_->resourceWithNameOfTypeCreate(path, kind_->resourceTypeKey(), true));
    }

    ScratchFolder folder_;
    ZNRResource::Meta* kind_ = nullptr;
    ZNRDocument* document_ = nullptr;
};

TEST_F(ITunesLibraryResourceTest, ThePluginOffersTheKindToNewDocumentsAndItIsFoundByName) {
    EXPECT_EQ(kind_->displayName(), "iTunes Library");
    EXPECT_FALSE(kind_->allowsMultiple());
    EXPECT_EQ(kind_->resourceFileTypes(), std::vector<std::string>{"xml"});
    EXPECT_EQ(kind_->defaultResourceFilenames(), std::vector<std::string>{libraryName});
    // The editor class is compared as text and not looked up, unlike the report group class below.
    EXPECT_EQ(kind_->resourceEditorClassName(), "QViTunesLibraryResourceEditor");
    // The report-group class it names exists and reports on its records.
    Class* groupClass = Class::named(kind_->reportGroupClassName());
    ASSERT_NE(groupClass, nullptr);
    EXPECT_TRUE(groupClass->isSubclassOfClass(ZNRDataResourceReportGroup::classObject()));
    // Callers by name see the class side too.
    auto names = dynamicCast<Array>(Class::named(libraryKindName)->performSelector(SEL("defaultResourceFilenames")));
    // Checked before stringsOf, which is handed the bare pointer.
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(stringsOf(names.get()), std::vector<std::string>{libraryName});

    // Asked before attaching, so the true answer below must come from the attached file.
    EXPECT_FALSE(fromObject<bool>(document_->performSelector(SEL("hasITunesLibraryResource")).get()));
    std::string path = writeLibrary(smallLibrary(), folder_.path());
    ZNRDataResource* resource = attach(path);
    ASSERT_NE(resource, nullptr);
    // Pointers are compared: the selector has to hand out the very resource that was attached, not
    // an equal one.
    EXPECT_EQ(document_->performSelector(SEL("iTunesLibraryResource")).get(), resource);
    EXPECT_TRUE(fromObject<bool>(document_->performSelector(SEL("hasITunesLibraryResource")).get()));
    // A dropped file is referenced where it lies, never copied into the document.
    EXPECT_FALSE(resource->isLocal());
    EXPECT_EQ(resource->resourcePath(), path);
    // One library per document: a second file is refused.
    EXPECT_EQ(attach(writeLibrary(smallLibrary(), folder_ / "other")), nullptr);
    // The refused file must leave no trace, so the count stays at one.
    EXPECT_EQ(document_->resourcesOfType(kind_->resourceTypeKey()).size(), 1u);
    EXPECT_EQ(document_->firstResourceOfClassNamed("ZNRAddressBookResource"), nullptr);
}

TEST_F(ITunesLibraryResourceTest, TheModelDescribesTheLibraryAndItsRecordsAnswerEveryKey) {
    ZNRDataResource* resource = attach(writeLibrary(smallLibrary(), folder_.path()));
    ASSERT_NE(resource, nullptr);
    KLTModel* model = resource->model();
    ASSERT_NE(model, nullptr);
    // Vectors compare in order, so adding or moving an entity in the model has to be matched here.
    EXPECT_EQ(model->entityNames(), (std::vector<std::string>{"Track", "Playlist", "Album", "Artist", "Genre"}));
    // The model can be found by its name alone and is the same object the resource holds, not a
    // second copy.
    EXPECT_EQ(KLTModel::modelNamed("iTunes"), model) << "class descriptions find its entities";
    KLTRelationship* tracks = model->entityNamed("Playlist")->relationshipNamed("tracks");
    ASSERT_NE(tracks, nullptr);
    EXPECT_TRUE(tracks->isToMany());
    EXPECT_EQ(tracks->destinationEntity(), model->entityNamed("Track"));

    ASSERT_TRUE(resource->load()) << resource->loadError();
    EXPECT_EQ(resource->recordsForEntityName("Track").size(), 3u);
    EXPECT_EQ(resource->recordsForEntityName("Playlist").size(), 2u);
    // An entity the model doesn't know gives an empty list and no error.
    EXPECT_TRUE(resource->recordsForEntityName("Nothing").empty());
    // This also requires at least one record per entity. The file has no section for albums,
    // artists or genres, so their records have to come from the fields of the three tracks.
    expectRecordsAnswerTheModel(resource, model);
}

TEST_F(ITunesLibraryResourceTest, AMergeOverTheLibraryPrintsItsTracksInReportOrder) {
    ZNRDataResource* resource = attach(writeLibrary(smallLibrary(), folder_.path()));
    ASSERT_NE(resource, nullptr);
    ZNRBaseReportGroup* group = addMasterGroup(document_, kind_, "Track", "name");
    ASSERT_NE(group, nullptr);
    // The model is asked for twice, by selector and then through the base class pointer, since
    // callers use both ways and must get the same object.
    EXPECT_EQ(dynamicCast<KLTModel>(group->performSelector(SEL("model"))).get(), resource->model());
    // The group's own answers stand in for any report group's.
    EXPECT_EQ(group->model(), resource->model());
    EXPECT_NE(group->masterDataSource(), nullptr);
    // The file holds Blue Train, Alabama, So What in that order; the lines come out sorted by
    // name, the key given to addMasterGroup.
    EXPECT_EQ(mergedText(document_, "Track", {"name", "artist", "album"}),
              "Alabama | John Coltrane | Live at Birdland\n"
              "Blue Train | John Coltrane | Blue Train\n"
              "So What | Miles Davis | Kind of Blue\n");
    // The records are read at each merge, never stored in the group.
    EXPECT_TRUE(dynamicCast<ZNRInMemoryReportGroup>(group)->objectArray().empty());
}

TEST_F(ITunesLibraryResourceTest, AMissingOrDamagedLibraryIsRefusedClearlyAndTheDocumentGoesOn) {
    struct Case {
        const char* what;
        std::string contents;  // empty: no file at all
        const char* reason;
    };
    // The cut-short text ends inside the first track's entry, so its XML is never closed. The last
    // case is well-formed XML whose top value is an array where a dictionary is needed. All three
    // damaged files must give the same reason, and a missing file a different one.
    const Case cases[] = {
        {"missing", "", "could not be found"},
        {"not XML", "\x01\x02garbage that is no library", "is not an iTunes Library"},
        {"cut short", smallLibrary().substr(0, 300), "is not an iTunes Library"},
        {"no dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", "is not an iTunes Library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A document takes a single library, so each case needs a new one.
        ZNRDocument* document = newDocument();
        std::string folder = folder_ / c.what;
        // The folder is made for the missing case too, so that only the file itself is absent.
        std::filesystem::create_directories(folder);
        std::string path = folder + "/" + libraryName;
        if (!c.contents.empty()) writeFile(path, c.contents);
        auto* resource = dynamicCast<ZNRDataResource>(
            document->resourceWithNameOfTypeCreate(path, kind_->resourceTypeKey(), true));
        ASSERT_NE(resource, nullptr) << "a resource is made even before its file can be read";
        EXPECT_FALSE(resource->load());
        EXPECT_TRUE(resource->loadAttemptFailed());
        EXPECT_NE(resource->loadError().find(c.reason), std::string::npos) << resource->loadError();
        EXPECT_NE(resource->loadError().find(path), std::string::npos) << "the error names the file";
        // A failed load gives no records and doesn't throw, which lets the merge below run to its
        // end.
        EXPECT_TRUE(resource->recordsForEntityName("Track").empty());

        // A merge over it tells the document why and prints no records.
        std::string message;
        // A plain object serves as the observer: the block does the work, and the object is what
        // the registration is removed by.
        Ref<Object> observer = make<Object>();
        // Passing the document limits the block to messages about this case's document.
        NotificationCenter::defaultCenter()->addObserver(
            observer.get(), ZNRDocumentMessageNotification, document, [&](Notification* n) {
                if (auto* text = dynamicCast<String>(n->userInfo()->objectForKey(ZNRDocumentMessageKey)))
                    message = text->string();
            });
        ASSERT_NE(addMasterGroup(document, kind_, "Track", "name"), nullptr);
        // Empty text means no page set at all, since mergedText ends a line for each one it meets.
        EXPECT_EQ(mergedText(document, "Track", {"name"}), "");
        EXPECT_EQ(message, resource->loadError());
        // The block holds a reference to message, which ends with this pass of the loop, so the
        // registration has to go first.
        NotificationCenter::defaultCenter()->removeObserver(observer.get());

        // Given a good file, the same resource reads it.
        EXPECT_TRUE(resource->updateResourcePath(writeLibrary(smallLibrary(), folder + "/good")));
        // The failure isn't kept: after the path changes, the same resource and the same report
        // group print the good file.
        EXPECT_EQ(mergedText(document, "Track", {"name"}), "Alabama\nBlue Train\nSo What\n");
    }
}

TEST_F(ITunesLibraryResourceTest, FollowingTheCurrentLibraryIsUndoableAndThePackageKeepsThePathAndTheFlag) {
    // The two libraries hold different numbers of tracks, three here and one in the current
    // library, so a count of records tells which of them was read.
    std::string ownPath = writeLibrary(smallLibrary(), folder_ / "own");
    // The user's current library, where the music player keeps it.
    std::string current = writeLibrary(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Tracks</key><dict>" +
            track(7, "Naima", "John Coltrane", "Giant Steps", 260000) + "</dict></dict></plist>",
        homeDirectory() + "/Music/iTunes");
    auto* resource = attach(ownPath);
    ASSERT_NE(resource, nullptr);
    // Reading the records now means the single track seen after the switch proves that the file
    // was read again and not for the first time.
    ASSERT_EQ(resource->recordsForEntityName("Track").size(), 3u);
    EXPECT_EQ(kind_->defaultResourceDirectory(), homeDirectory() + "/Music/iTunes");
    auto possible = dynamicCast<Array>(Class::named(libraryKindName)->performSelector(SEL("possibleResourceFilenames")));
    ASSERT_NE(possible, nullptr);
    // The class side answers with the full path of the library, not just its file name.
    EXPECT_EQ(stringsOf(possible.get()), std::vector<std::string>{current});

    // The event that attached the library ends; following the current one is a step of its own.
    UndoManager* undo = document_->undoManager();
    while (undo->groupingLevel() > 0) undo->endUndoGrouping();
    // Attaching has been closed off as its own undo step. If its group were still open, the undo
    // below would take the attachment back as well.
    resource->performSelector(SEL("setUseRecentLibraryPath"));
    EXPECT_EQ(resource->performSelector(SEL("libraryPath"))->description(), current);
    EXPECT_EQ(resource->recordsForEntityName("Track").size(), 1u) << "read again from the current library";
    undo->undo();
    // Undo brings back the records of the earlier file as well as its path.
    EXPECT_EQ(resource->recordsForEntityName("Track").size(), 3u);
    EXPECT_EQ(document_->firstResourceOfClassNamed(libraryKindName), resource)
        << "undoing the step leaves the library attached";

    // Added before the package is written, so that the saved document has a group to merge with
    // after it is read again.
    ASSERT_NE(addMasterGroup(document_, kind_, "Track", "name"), nullptr);

    std::string package = folder_ / "Music.qvdoc";
    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::write(document_, package, &error)) << error;
    ZNRDocument* reopened = newDocument();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened, package, &error)) << error;
    ZNRResource* kept = reopened->firstResourceOfClassNamed(libraryKindName);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->resourcePath(), ownPath);
    EXPECT_FALSE(kept->isLocal());
    // The step was undone before saving, so the flag goes into the package as off.
    EXPECT_FALSE(fromObject<bool>(kept->performSelector(SEL("useRecentLibraryPath")).get()));
    // The report group comes back by its class's name and reads the library again.
    EXPECT_EQ(mergedText(reopened, "Track", {"name"}), "Alabama\nBlue Train\nSo What\n");
    // Now the other setting: the switch is made again and the same package is written a second
    // time, then read into another new document.
    resource->performSelector(SEL("setUseRecentLibraryPath"));
    ASSERT_TRUE(ZNRDocumentPackage::write(document_, package, &error)) << error;
    ZNRDocument* following = newDocument();
    ASSERT_TRUE(ZNRDocumentPackage::read(following, package, &error)) << error;
    ASSERT_NE(following->firstResourceOfClassNamed(libraryKindName), nullptr);
    EXPECT_TRUE(fromObject<bool>(
        following->firstResourceOfClassNamed(libraryKindName)->performSelector(SEL("useRecentLibraryPath")).get()));
    // Naima is the current library's one track, so the reopened document goes on following that
    // library and not the file first attached.
    EXPECT_EQ(mergedText(following, "Track", {"name"}), "Naima\n");
    std::filesystem::remove_all(homeDirectory() + "/Music");
}

TEST_F(ITunesLibraryResourceTest, GivenObjectsWithTheDefaultFetchOffAreExactlyWhatIsPrinted) {
    ZNRDataResource* resource = attach(writeLibrary(smallLibrary(), folder_.path()));
    ASSERT_NE(resource, nullptr);
    // Loaded up front, because the test takes records out of the resource and hands them to the
    // group itself.
    ASSERT_TRUE(resource->load()) << resource->loadError();
    auto* group = dynamicCast<ZNRInMemoryReportGroup>(addMasterGroup(document_, kind_, "Track", "name"));
    ASSERT_NE(group, nullptr);
    auto tracks = resource->recordsForEntityName("Track");
    // Guards the indexes 0 and 2 used next.
    ASSERT_EQ(tracks.size(), 3u);
    // Two of the three, handed over as the music-library browser does before printing.
    group->setObjectArray({tracks[2], tracks[0]});
    // Merges with the default fetch on or off and returns one track name per line. Each call makes
    // new parameters, so a setting can't carry over from one merge to the next.
    auto merged = [&](bool defaultFetch) {
        auto parameters = ZNRMergePrintParameters::parameters();
        // Set by key with a boxed value, then read back through the typed accessor, so both ways
        // must reach the same setting.
        parameters->setValueForKey(ns::toObject(defaultFetch).get(), "mergeShouldExecuteDefaultFetchSpecification");
        EXPECT_EQ(parameters->mergeShouldExecuteDefaultFetchSpecification(), defaultFetch);
        std::string text;
        ZNRDocumentMergeRunWithParameters(document_, parameters.get())->enumeratePageSets([&](const ZNRMergePageSet& set) {
            text += set.stringForMergeToken(ZNRMergeToken::mergeToken("Track", "name", ZNRValueClassNameString).get()) + "\n";
            return true;
        });
        return text;
    };
    // So What was handed over before Blue Train; the report's sort by name still applies to given
    // objects.
    EXPECT_EQ(merged(false), "Blue Train\nSo What\n") << "the given tracks, in report order";
    // Merging must not use up or replace the objects the group was given.
    EXPECT_EQ(merged(false), "Blue Train\nSo What\n") << "a second merge keeps them";
    // By default the group reads its resource again, as every print did before.
    EXPECT_EQ(merged(true), "Alabama\nBlue Train\nSo What\n");
    // New parameters have the default fetch on, whatever was set on earlier ones.
    EXPECT_TRUE(ZNRMergePrintParameters::parameters()->mergeShouldExecuteDefaultFetchSpecification());
}

} // namespace
