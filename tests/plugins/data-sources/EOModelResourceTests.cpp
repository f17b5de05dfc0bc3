// A database model as a document resource: read once on demand, a missing
// file remembered as failed (logged twice, then quiet) until the path is
// updated, resources without a document refused, and report groups bound to
// the model with rows held in memory, else read from the database the model
// names.
#include "DataSourcePluginsSupport.h"

#include "tools/sqlite_fixture.h"

#include "QuiveraEngineReporting/ZNRInMemoryDataSource.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace ns;

namespace {

constexpr const char* eoModelKindName = "ZNRKLTEOModelResource";

// Gives each test a fresh document and its own copy of the Rentals model, so a test may rename or
// delete the model without touching the fixture in the source tree.
class EOModelResourceTest : public testing::Test {
protected:
    void SetUp() override {
        loadEnginePlugin(QUIVERA_EOMODEL_PLUGIN_BUNDLE);
        kind_ = resourceKind(eoModelKindName);
        ASSERT_NE(kind_, nullptr);
        document_ = newDocument();
        ASSERT_NE(document_, nullptr);
        modelPath_ = folder_ / "Rentals.eomodeld";
        // Without options, copy takes the files directly inside the model folder but not the
        // contents of subfolders.
        std::filesystem::copy(rentalsModelPath(), modelPath_);
    }
    // The path doubles as the resource's name. Attaching reads nothing yet, which is why the
    // missing-file test can attach first and capture the log afterwards.
    ZNRResource* attach(const std::string& path) {
        return document_->resourceWithNameOfTypeCreate(path, kind_->resourceTypeKey(), true, true);
    }
    // Asking for the model is what sets off the read; null means it failed. The Ref from
    // sendByName is gone on return, so the raw pointer is good only as long as the resource itself
    // holds the model.
    static KLTModel* modelOf(ZNRResource* resource) {
        return dynamicCast<KLTModel>(sendByName(resource, "model").get());
    }

    ScratchFolder folder_;
    std::string modelPath_;
    ZNRResource::Meta* kind_ = nullptr;
    ZNRDocument* document_ = nullptr;
};

TEST_F(EOModelResourceTest, TheKindIsOfferedToNewDocumentsAndDescribesItself) {
    EXPECT_EQ(kind_->displayName(), "EO Model (Light)");
    EXPECT_EQ(kind_->resourceTypeKey(), "ZNRDocumentResourceEOModelKey");
    EXPECT_EQ(kind_->reportGroupClassName(), "ZNREOModelReportGroup");
    EXPECT_FALSE(kind_->allowsMultiple());
    EXPECT_EQ(kind_->resourceFileTypes(), std::vector<std::string>{"eomodeld"});
    // The resource pane makes the editor of that name (the report design framework has it).
    EXPECT_EQ(kind_->resourceEditorClassName(), "QVKLTEOModelResourceEditor");
    EXPECT_EQ(Class::named(eoModelKindName)->version(), 1);
    // The older kind comes with the plug-in but is never offered.
    const auto& accepted = document_->acceptedResourceClasses();
    EXPECT_NE(std::find(accepted.begin(), accepted.end(), Class::named(eoModelKindName)), accepted.end());
    EXPECT_EQ(std::find(accepted.begin(), accepted.end(), Class::named("ZNREOModelResource")), accepted.end());

    // Asked before and after attaching, so the answer is seen to change with the document's
    // resources.
    EXPECT_FALSE(fromObject<bool>(sendByName(document_, "hasKLTEOModelResource").get()));
    ZNRResource* resource = attach(modelPath_);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(sendByName(document_, "KLTEOModelResource").get(), resource);
    EXPECT_TRUE(fromObject<bool>(sendByName(document_, "hasKLTEOModelResource").get()));
    auto description = dynamicCast<Dictionary>(sendByName(resource, "structuredDescription"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(fromObject<std::string>(description->objectForKey("Other")), "Lightweight");
}

TEST_F(EOModelResourceTest, AReferencedModelIsReadOnceAndTheSameModelAnsweredAfter) {
    ZNRResource* resource = attach(modelPath_);
    KLTModel* first = modelOf(resource);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(resource->isLoaded());
    EXPECT_NE(first->entityNamed("Movie"), nullptr);
    // Gone from disk, the model held still answers: it is not read again.
    std::filesystem::remove_all(modelPath_);
    // Compares pointers, not contents: a second read would have to build another model, and with
    // the folder removed it could not succeed.
    EXPECT_EQ(modelOf(resource), first);
}

TEST_F(EOModelResourceTest, AMissingFileFailsOnceWithTwoLogLinesAndANewPathReadsAtOnce) {
    std::string moved = folder_ / "Moved.eomodeld";
    // Renamed before attaching, so modelPath_ names nothing on disk while the same model waits
    // under the other name.
    std::filesystem::rename(modelPath_, moved);
    ZNRResource* resource = attach(modelPath_);
    {
        // Each block has its own capture, so the second starts empty and shows that a repeated
        // request logs nothing.
        LogCapture log;
        EXPECT_EQ(modelOf(resource), nullptr);
        // The whole list is compared, so order and count matter too. The second line ends in a
        // space with no reason after it.
        EXPECT_EQ(log.messages(),
                  (std::vector<std::string>{
                      "_setLoadAttemptFailed:because: " + modelPath_ + " ref: No data from file '" + modelPath_ + "'",
                      "_setLoadAttemptFailed:because: " + modelPath_ + " "}));
        EXPECT_TRUE(resource->loadAttemptFailed());
        EXPECT_NE(resource->loadError().find(modelPath_), std::string::npos) << resource->loadError();
    }
    {
        LogCapture log;
        EXPECT_EQ(modelOf(resource), nullptr);
        EXPECT_TRUE(log.messages().empty());
    }
    // The user names the moved file once; it is read at once.
    EXPECT_TRUE(resource->updateResourcePath(moved));
    // Checked before the model is asked for again, which shows that updateResourcePath did the
    // reading itself and also cleared the earlier failure.
    EXPECT_TRUE(resource->isLoaded());
    ASSERT_NE(modelOf(resource), nullptr);
    EXPECT_NE(modelOf(resource)->entityNamed("Rental"), nullptr);
}

TEST_F(EOModelResourceTest, AResourceWithoutDocumentRefusesToLoadByItsLocality) {
    struct Case {
        bool isLocal;
        const char* message;
    };
    // Only the start and the end of the reason are compared; whatever load puts between them is
    // left open.
    for (const Case& c : {Case{true, "Attempt to load local EO Model (Light) "},
                          Case{false, "Attempt to load external EO Model (Light) "}}) {
        SCOPED_TRACE(c.isLocal);
        // Made directly from its class and not through a document, which is the state load has to
        // refuse.
        auto resource = newPluginResource(eoModelKindName, "Rentals", modelPath_, c.isLocal);
        LogCapture log;
        try {
            resource->load();
            // Reached only if load returns normally. Without it, a load that stopped throwing
            // would skip the checks in the handler unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), NSInternalInconsistencyException);
            EXPECT_TRUE(e.reason().starts_with(c.message)) << e.reason();
            EXPECT_TRUE(e.reason().ends_with(" with no Quivera document")) << e.reason();
        }
        EXPECT_TRUE(resource->loadAttemptFailed());
        EXPECT_FALSE(resource->isLoaded());
        // The log words the refusal differently for each locality, "local: No document" against
        // "ref: no document", capital letter included.
        EXPECT_TRUE(log.contains(c.isLocal ? "local: No document" : "ref: no document"));
    }
}

TEST_F(EOModelResourceTest, AModelThatIsNotWellFormedIsRecordedAndRaisedAgain) {
    std::string broken = folder_ / "Broken.eomodeld";
    std::filesystem::create_directories(broken);
    // The brackets balance, so the fault lies in the content: the single entity, Ghost, has a name
    // and no other key, and loading it throws.
    std::ofstream(broken + "/index.eomodeld") << "{ entities = ( {name = Ghost; } ); }";
    ZNRResource* resource = attach(broken);
    LogCapture log;
    // Only the first load throws. The later call returns false, since the recorded failure keeps
    // it from trying again, so a caller has to handle both outcomes.
    EXPECT_THROW(resource->load(), Exception);
    EXPECT_TRUE(resource->loadAttemptFailed());
    EXPECT_TRUE(log.contains("ref: ")) << (log.messages().empty() ? "" : log.messages().front());
    // Failed, it is not read again until the path changes.
    EXPECT_FALSE(resource->load());
}

TEST_F(EOModelResourceTest, AReportGroupBindsToTheModelAndReportsItsRowsFromMemory) {
    ZNRResource* resource = attach(modelPath_);
    ZNRBaseReportGroup* group = addPluginMasterGroup(document_, kind_, "Studio");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->isa()->name(), "ZNREOModelReportGroup");
    EXPECT_EQ(group->isa()->version(), 1);
    EXPECT_EQ(group->model(), modelOf(resource));
    // A plain string is accepted although the group's entity is Studio, so this check does not tie
    // objects to the entity.
    EXPECT_TRUE(group->areValidObjects(Array::with(std::vector<Ref<Object>>{String::with("any")}).get()));

    auto studio = [](const char* name) {
        auto row = make<MutableDictionary>();
        row->setObjectForKey(String::with(name), "name");
        return Ref<Object>(row);
    };
    // No database is written in this test, so the two rows counted below can come only from this
    // array, through the data source and through the group alike.
    dynamicCast<ZNRInMemoryReportGroup>(group)->setObjectArray({studio("Lumen"), studio("Arcade")});
    auto source = dynamicCast<ZNRInMemoryDataSource>(group->masterDataSource());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->entityName(), "Studio");
    EXPECT_EQ(source->fetchObjects().size(), 2u);
    EXPECT_EQ(group->fetchRecords().size(), 2u);
}

// The rows of the Rentals fixture's database, through the master group of a
// new document referencing a copy of the model.
class EOModelDatabaseTest : public EOModelResourceTest {
protected:
    // QUIVERA_SOURCE_DIR must be set, since a path cannot be built from the null getenv would
    // return.
    static std::filesystem::path fixture(const char* name) {
        return std::filesystem::path(std::getenv("QUIVERA_SOURCE_DIR")) / "tests/fixtures/eomodel" / name;
    }
    // A copy of the model in a folder of its own, where its database goes.
    std::filesystem::path modelCopy(const std::string& folder) {
        const auto model = std::filesystem::path(folder_ / folder) / "Rentals.eomodeld";
        // Creates the parent folder as well, which copy would not do; copying into the folder that
        // now exists is allowed.
        std::filesystem::create_directories(model);
        std::filesystem::copy(rentalsModelPath(), model);
        return model;
    }
    static bool writeDatabase(const std::filesystem::path& model, const std::filesystem::path& sql) {
        std::string error;
        // The database goes beside the model folder, not inside it: "server/Rentals.eomodeld"
        // would pair with "server/Rentals.sqlite". The name has to match the relative one in the
        // model's "jdbc:sqlite:Rentals.sqlite".
        const bool written = sqlite_fixture::writeDatabase(model.parent_path() / "Rentals.sqlite", sql, &error);
        // EXPECT and not ASSERT, because a fatal assertion cannot return from a function with a
        // result. The bool lets the caller stop.
        EXPECT_TRUE(written) << error;
        return written;
    }
    // Makes a document of its own instead of using document_, so the cases of a loop do not share
    // resources or report groups.
    static ZNRBaseReportGroup* masterGroupOf(const std::filesystem::path& model, const std::string& entity) {
        ZNRDocument* document = newDocument();
        ZNRResource::Meta* kind = resourceKind(eoModelKindName);
        document->resourceWithNameOfTypeCreate(model.string(), kind->resourceTypeKey(), true, true);
        return addPluginMasterGroup(document, kind, entity);
    }
    static std::string text(Object* row, const char* key) {
        Object* value = dynamicCast<Dictionary>(row)->objectForKey(key);
        return value ? format("%@", value) : "<none>";
    }
};

TEST_F(EOModelDatabaseTest, AGroupGivenNoRowsReportsTheTableOfItsEntityInKeyOrder) {
    ASSERT_TRUE(writeDatabase(modelPath_, fixture("Rentals.sql")));
    auto* group = dynamicCast<ZNRInMemoryReportGroup>(masterGroupOf(modelPath_, "Movie"));
    ASSERT_NE(group, nullptr);
    const std::vector<Ref<Object>> movies = group->fetchRecords();
    // Fatal, because movies[0] is read further down.
    ASSERT_EQ(movies.size(), 5u);
    std::vector<std::string> titles, fees, studios;
    for (const auto& movie : movies) {
        titles.push_back(text(movie.get(), "title"));
        fees.push_back(text(movie.get(), "rentalFee"));
        studios.push_back(text(movie.get(), "studioName"));
    }
    // Compared element by element, so the order of the rows is tested along with their values.
    EXPECT_EQ(titles, (std::vector<std::string>{"The Quiet Harbour", "\xC3\x85ngstr\xC3\xB6m Days",
                                                "Night Train to Lisbon", "Paper Moons", "Silent Reel"}));
    // Numbers stay numbers; a null is no value at all.
    EXPECT_EQ(fees, (std::vector<std::string>{"2.99", "4.25", "3.5", "<none>", "1.5"}));
    // The flattened studio name through the studio's join; a movie without
    // a studio keeps its row.
    EXPECT_EQ(studios, (std::vector<std::string>{"Lumen Pictures", "Lumen Pictures", "Arcade Films", "Arcade Films",
                                                 "<none>"}));
    // Checked by type because text() would print a number and a string of the same digits alike.
    EXPECT_NE(dynamicCast<Number>(dynamicCast<Dictionary>(movies[0].get())->objectForKey("movieId")), nullptr);
    // Rows given to the group are its rows, whatever the database holds.
    auto given = make<MutableDictionary>();
    given->setObjectForKey(String::with("Given"), "title");
    group->setObjectArray({given});
    // Five rows came from the table before; one now shows that the given array replaces them and
    // is not added to them.
    EXPECT_EQ(group->fetchRecords().size(), 1u);
}

TEST_F(EOModelDatabaseTest, ADatabaseThatCannotBeReadGivesNoRowsAndTheLogSaysWhy) {
    struct Case {
        const char* folder;
        // Runs on the fresh copy before any document refers to it, so the model and database are
        // in their final state when first read.
        std::function<void(const std::filesystem::path& model)> arrange;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"missing", [](const std::filesystem::path&) {}, "cannot open the database"},
        {"no-table",
         [this](const std::filesystem::path& model) {
             // The database opens properly but holds only STUDIO, so the failure comes at the
             // later step of reading MOVIE.
             std::ofstream(folder_ / "Studios.sql") << "CREATE TABLE STUDIO (STUDIO_ID INTEGER, NAME TEXT);";
             writeDatabase(model, folder_ / "Studios.sql");
         },
         "cannot read the table MOVIE"},
        {"server",
         [](const std::filesystem::path& model) {
             std::ifstream in(model / "index.eomodeld");
             std::string index((std::istreambuf_iterator<char>(in)), {});
             const std::string file = "jdbc:sqlite:Rentals.sqlite";
             // If the fixture no longer held this address, find would give npos and replace would
             // throw, so the case cannot quietly run with an unchanged model.
             index.replace(index.find(file), file.size(), "jdbc:postgresql://localhost/rentals");
             // Opening truncates the file that was read above, which is fine because its whole
             // text is already in index.
             std::ofstream(model / "index.eomodeld") << index;
         },
         "names no database file"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.folder);
        const std::filesystem::path model = modelCopy(each.folder);
        each.arrange(model);
        // Started before the document exists, so messages from attaching and binding are captured
        // as well as those from the fetch.
        LogCapture log;
        ZNRBaseReportGroup* group = masterGroupOf(model, "Movie");
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->fetchRecords().empty());
        EXPECT_TRUE(log.contains(each.logged)) << (log.messages().empty() ? "nothing logged" : log.messages().front());
        // Told once: every redraw of a chart fetches again.
        const std::size_t told = log.messages().size();
        EXPECT_TRUE(group->fetchRecords().empty());
        // Compares with the count after the first fetch instead of a fixed number, so the test
        // does not depend on how many lines a failure logs.
        EXPECT_EQ(log.messages().size(), told);
    }
}

} // namespace
