// A photo library as a document resource: rows chosen by the entity's class,
// metadata records one per photo, the library read again when it changed on
// disk, and fetches that cannot be answered raising with a reason that ends
// a merge print without leaving a PDF.
#include "DataSourcePluginsSupport.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRPrintMerge.h"
#include "QuiveraEngineReporting/ZNRInMemoryDataSource.h"

#include "QVKiPhoto/KLTiPhotoDatabase.h"

#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include "tools/iphoto_fixtures.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string_view>

using namespace ns;
using namespace iphoto_fixtures;

namespace {

// The stat calls made on paths under one folder, counted by the program's
// own `stat` and `lstat` below, which every library of the process reaches
// before the C library's.
std::mutex watchedFolderLock;
// Read and written with watchedFolderLock held, since any thread may call stat. While it is empty
// nothing is counted.
std::string watchedFolder;
// Atomic because the test reads the total without taking the lock.
std::atomic<int> statsOfWatchedFolder{0};

// The match is on the text of the path alone, so relative paths and other spellings of the same
// folder are not counted. A null path is passed over before a string_view is made of it, which
// would be undefined.
void countIfWatched(const char* path) {
    std::lock_guard<std::mutex> hold(watchedFolderLock);
    if (!watchedFolder.empty() && path && std::string_view(path).starts_with(watchedFolder)) ++statsOfWatchedFolder;
}

template <class Stat>
Stat nextStatFunction(const char* name) {
    // RTLD_NEXT searches the libraries after this one in load order, so it finds the next
    // definition. An ordinary lookup by name could find the functions below, which would then call
    // themselves without end.
    return reinterpret_cast<Stat>(dlsym(RTLD_NEXT, name));
}

} // namespace

// C linkage gives the function the plain symbol name that callers in other libraries are bound to.
// The signature has to match the C library's.
extern "C" int stat(const char* path, struct stat* buffer) noexcept {
    using Stat = int (*)(const char*, struct stat*);
    // Looked up on the first call and kept; the initialisation of a local static is done once even
    // when several threads arrive together.
    static const Stat next = nextStatFunction<Stat>("stat");
    // Counted before the call is passed on, so a path that does not exist costs one as well, and
    // errno is left as the real call set it.
    countIfWatched(path);
    return next(path, buffer);
}

// Adds to the same total as stat, so a look at a file costs one whichever of the two a library
// uses.
extern "C" int lstat(const char* path, struct stat* buffer) noexcept {
    using Stat = int (*)(const char*, struct stat*);
    static const Stat next = nextStatFunction<Stat>("lstat");
    countIfWatched(path);
    return next(path, buffer);
}

namespace {

constexpr const char* photoKindName = "ZNRiPhotoDatabaseResource";

// A null value and an empty text both come back as "", so a check against "" accepts either.
std::string valueText(Object* record, const std::string& key) {
    Ref<Object> value = record->valueForKey(key);
    return value ? value->description() : std::string();
}

// Every file of the folder dated later, as a library the user changed.
void touchLibrary(const std::string& folder) {
    // The five seconds are added to the date a file already has, so even one rewritten within the
    // same second as the earlier read gets a clearly later date. Folders keep theirs.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            std::filesystem::last_write_time(entry.path(),
                                             std::filesystem::last_write_time(entry.path()) + std::chrono::seconds(5));
}

// Gives each test a new document and a library of three photos written to a scratch folder, but
// attaches nothing. The tests call attach() themselves, which lets some of them look at a document
// that has no library yet.
class iPhotoDataSourceTest : public testing::Test {
protected:
    // A fatal failure in here makes the test framework skip the test body, so the bodies use kind_
    // and document_ without checking them again.
    void SetUp() override {
        loadEnginePlugin(QUIVERA_IPHOTO_PLUGIN_BUNDLE);
        kind_ = resourceKind(photoKindName);
        ASSERT_NE(kind_, nullptr);
        document_ = newDocument();
        ASSERT_NE(document_, nullptr);
        libraryPath_ = folder_ / "iPhoto Library";
        library_ = sampleLibrary(60, 3, 1);
        library_.withMasterList = false;
        // Leaves the second of the three photos without metadata; the metadata test expects its
        // blank row between two filled ones.
        library_.photos[1].userData.clear();
        // Written last, because the folder gets the library as it stands at this moment; later
        // changes to library_ would need another write.
        writeLibraryFolder(libraryPath_, library_);
    }
    ZNRResource* attach(const std::string& path) {
        return document_->resourceWithNameOfTypeCreate(path, kind_->resourceTypeKey(), true, true);
    }
    // Adds a new master group on each call, so successive calls share the document's library
    // resource but not a data source. Without a group or an in-memory source the result is empty,
    // which callers notice as a wrong row count.
    std::vector<Ref<Object>> rowsOf(const std::string& entity) {
        ZNRBaseReportGroup* group = addPluginMasterGroup(document_, kind_, entity);
        if (!group) return {};
        auto source = dynamicCast<ZNRInMemoryDataSource>(group->masterDataSource());
        return source ? source->fetchObjects() : std::vector<Ref<Object>>{};
    }

    ScratchFolder folder_;
    std::string libraryPath_;
    Library library_;
    ZNRResource::Meta* kind_ = nullptr;
    ZNRDocument* document_ = nullptr;
};

// The database is asked for before and after the library is attached: null first, then the loaded
// object.
TEST_F(iPhotoDataSourceTest, TheKindDescribesItselfAndItsDocumentAnswersForIt) {
    EXPECT_EQ(kind_->displayName(), "iPhoto Library");
    EXPECT_EQ(kind_->resourceTypeKey(), "ZNRDocumentResourceiPhotoDatabaseKey");
    EXPECT_EQ(kind_->reportGroupClassName(), "ZNRiPhotoReportGroup");
    EXPECT_FALSE(kind_->allowsMultiple());
    EXPECT_EQ(kind_->resourceFileTypes(), (std::vector<std::string>{"'iPlb'", "'fold'", "'****'"}));
    EXPECT_EQ(kind_->defaultResourceDirectory(), homeDirectory() + "/Pictures/iPhoto Library");
    // The resource pane makes the editor of that name (the report design framework has it).
    EXPECT_EQ(kind_->resourceEditorClassName(), "QViPhotoDatabaseResourceEditor");

    EXPECT_EQ(sendByName(document_, "iPhotoDatabase"), nullptr);
    ZNRResource* resource = attach(libraryPath_);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(sendByName(document_, "iPhotoDatabaseResource").get(), resource);
    EXPECT_TRUE(fromObject<bool>(sendByName(document_, "hasIPhotoDatabaseResource").get()));
    Ref<Object> database = sendByName(document_, "iPhotoDatabase");
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->isa()->name(), "KLTiPhotoDatabase");
    EXPECT_TRUE(resource->isLoaded());
    auto* model = dynamicCast<KLTModel>(sendByName(resource, "model").get());
    ASSERT_NE(model, nullptr);
    // Compares pointers: the resource must answer the model registered under that name, not an
    // equal copy.
    EXPECT_EQ(model, KLTModel::modelNamed("KLTiPhoto"));
    // A copy inside the document is refused: the library is read in place.
    std::string why;
    EXPECT_FALSE(resource->makeLocal(&why));
    EXPECT_FALSE(why.empty());
}

// Rows are compared by identity and order with the database's own arrays, so copied or re-sorted
// objects would fail. "Roll" and "FilmRoll" are two entity names for the same rows.
TEST_F(iPhotoDataSourceTest, TheEntitysClassChoosesTheRows) {
    attach(libraryPath_);
    auto* database = dynamicCast<KLTiPhotoDatabase>(sendByName(document_, "iPhotoDatabase").get());
    ASSERT_NE(database, nullptr);
    struct Case {
        const char* entity;
        ns::Array* expected;
    };
    for (const Case& c : {Case{"PhotoAlbum", database->albums()}, Case{"Roll", database->rolls()},
                          Case{"FilmRoll", database->rolls()}, Case{"Photo", database->photos()},
                          Case{"Keyword", database->keywords()}}) {
        SCOPED_TRACE(c.entity);
        ASSERT_NE(c.expected, nullptr);
        std::vector<Ref<Object>> rows = rowsOf(c.entity);
        ASSERT_EQ(rows.size(), c.expected->count());
        ASSERT_FALSE(rows.empty());
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].get(), c.expected->objectAtIndex(i));
    }
    // The library entity has a single row, the database object itself.
    std::vector<Ref<Object>> library = rowsOf("Library");
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0].get(), database);
    EXPECT_EQ(valueText(rowsOf("PhotoAlbum").front().get(), "albumName"), "Holidays");
}

// The number of rows follows the photos, not the metadata found: three photos, one of them without
// any, still give three rows, so row i belongs to photo i.
TEST_F(iPhotoDataSourceTest, MetadataRowsAreOnePerPhotoAndEmptyWhereAPhotoHasNone) {
    attach(libraryPath_);
    std::vector<Ref<Object>> rows = rowsOf("PhotoMetadata");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->isa()->name(), "KLTiPhotoUserData");
    EXPECT_EQ(valueText(rows[0].get(), "cameraMaker"), "Canon");
    EXPECT_EQ(valueText(rows[1].get(), "cameraMaker"), "");
    EXPECT_EQ(valueText(rows[1].get(), "cameraModel"), "");
    EXPECT_EQ(valueText(rows[2].get(), "cameraMaker"), "Canon");
}

// The resource stays attached while the files under it are replaced. The first fetch finds 3
// photos, the next 5, and the row at index 4 is the added "Photo 5".
TEST_F(iPhotoDataSourceTest, AChangedLibraryShowsItsNewPhotosAtTheNextFetch) {
    attach(libraryPath_);
    EXPECT_EQ(rowsOf("Photo").size(), 3u);
    Library grown = sampleLibrary(60, 5, 1);
    grown.withMasterList = false;
    writeLibraryFolder(libraryPath_, grown);
    touchLibrary(libraryPath_);
    std::vector<Ref<Object>> rows = rowsOf("Photo");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(valueText(rows[4].get(), "caption"), "Photo 5");
}

// Both failures come from one group: first there is no library, then there is one but the entity
// is unknown. The reasons are compared word for word.
TEST_F(iPhotoDataSourceTest, FetchesThatCannotBeAnsweredRaiseWithTheirReason) {
    // No library resource: the data source has no library.
    ZNRBaseReportGroup* group = addPluginMasterGroup(document_, kind_, "Photo");
    ASSERT_NE(group, nullptr);
    try {
        group->masterDataSource()->fetchObjects();
        // Reached only when the fetch returned normally; the handler below checks the exception
        // that was expected instead.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "KLTiPhotoDataSource can't fetchObjects without a loaded iPhoto database");
    }
    // An entity the model does not know.
    attach(libraryPath_);
    // Changed on the existing group after the library was attached, so the missing library can no
    // longer be the cause of the second failure.
    group->setEntityName("Negative");
    try {
        group->masterDataSource()->fetchObjects();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInvalidArgumentException);
        EXPECT_EQ(e.reason(), "KLTiPhotoDataSource fetchObjects for  entity name Negative fails");
    }
}

// A failed load is remembered: the second request for the photos answers null again without adding
// a log message, which a second attempt to read would do.
TEST_F(iPhotoDataSourceTest, AMissingOrDamagedLibraryFailsClearlyAndIsNotReadAgain) {
    struct Case {
        const char* name;
        // Run on a complete library: one removes the folder, the other keeps it and overwrites the
        // library file with eight bytes.
        std::function<void(const std::string&)> damage;
        const char* reason;
    };
    for (const Case& c :
         {Case{"gone", [](const std::string& f) { std::filesystem::remove_all(f); }, "ref: No data from file '"},
          Case{"damaged",
               [](const std::string& f) { writeFile(f + "/Library6.iPhoto", {'d', 'b', 'V', 'S', 0, 0, 0, 4}); },
               "ref: KLTiPhotoDatabase returned nil"}}) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        std::string path = scratch / "iPhoto Library";
        writeLibraryFolder(path, library_);
        c.damage(path);
        // Each case has its own document, so the failure remembered by one resource cannot answer
        // for the next.
        ZNRDocument* document = newDocument();
        ZNRResource* resource = document->resourceWithNameOfTypeCreate(path, kind_->resourceTypeKey(), true, true);
        ASSERT_NE(resource, nullptr);
        // Set up before the first request, because that request makes the attempt whose message is
        // looked for.
        LogCapture log;
        EXPECT_EQ(sendByName(resource, "photos"), nullptr);
        EXPECT_TRUE(resource->loadAttemptFailed());
        EXPECT_TRUE(log.contains(c.reason));
        EXPECT_NE(resource->loadError().find(path), std::string::npos) << resource->loadError();
        std::size_t logged = log.messages().size();
        EXPECT_EQ(sendByName(resource, "photos"), nullptr);
        EXPECT_EQ(log.messages().size(), logged);
    }
}

// The exception must not leave the print call: it turns into a failed result, with the same text
// in the error argument and in the parameters' failure reason.
TEST_F(iPhotoDataSourceTest, AMergeWhoseFetchRaisesEndsWithTheLibrarysNameAndLeavesNoPDF) {
    ZNRResource* resource = attach(libraryPath_);
    addPluginMasterGroup(document_, kind_, "Negative");
    std::string pdf = folder_ / "merged.pdf";
    auto parameters = ZNRMergePrintParameters::parameters();
    std::string error;
    EXPECT_EQ(ZNRDocumentPrintMergedWithParametersToPath(document_, parameters.get(), pdf, &error),
              ZNRMergePrinter::Result::failed);
    EXPECT_NE(error.find(resource->name()), std::string::npos) << error;
    EXPECT_NE(error.find("iPhoto Library"), std::string::npos) << error;
    EXPECT_EQ(parameters->failureReason(), error);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Whether the library changed is asked before every fetch: of a library that
// did not change, only the library file that was read and the folder table
// are looked at, whichever file name the library's version reads; versions
// that keep no folder table are not read again for an old one beside them.
TEST_F(iPhotoDataSourceTest, AFetchFromAnUnchangedLibraryCostsTwoStatCallsAtMost) {
    const struct {
        int version;
        int statsPerFetch;
    } cases[] = {{40, 2}, {60, 2}, {110, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const int version = c.version;
        std::string path = folder_ / ("Library " + std::to_string(version));
        Library library = sampleLibrary(version, 3, 1);
        writeLibraryFolder(path, library);
        attach(path);
        ZNRBaseReportGroup* group = addPluginMasterGroup(document_, kind_, "Photo");
        auto source = group ? dynamicCast<ZNRInMemoryDataSource>(group->masterDataSource()) : nullptr;
        ASSERT_NE(source, nullptr);
        const std::size_t photos = source->fetchObjects().size();
        ASSERT_GT(photos, 0u) << "the first fetch reads the library";
        {
            // Watching starts after the first fetch, so the stat calls made to read the library
            // stay out of the total. Folder and counter are set under one lock.
            std::lock_guard<std::mutex> hold(watchedFolderLock);
            watchedFolder = path;
            statsOfWatchedFolder = 0;
        }
        // Three fetches make a cost per fetch visible: version 60 has to reach exactly 3 * 2 = 6
        // calls and version 110 exactly 3 * 1 = 3.
        for (int fetch = 0; fetch < 3; ++fetch) EXPECT_EQ(source->fetchObjects().size(), photos);
        {
            std::lock_guard<std::mutex> hold(watchedFolderLock);
            // Emptied before the total is read, so calls made after the fetches, such as those of
            // removing the resource, are not counted.
            watchedFolder.clear();
        }
        EXPECT_EQ(statsOfWatchedFolder.load(), 3 * c.statsPerFetch);
        // The kind does not allow several libraries in one document, so this one goes before the
        // next case attaches its own.
        document_->removeResourceOfType(path, kind_->resourceTypeKey());
    }
}

} // namespace
