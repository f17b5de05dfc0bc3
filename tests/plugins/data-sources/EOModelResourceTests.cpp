// A database model as a document resource: read once on demand, a missing
// file remembered as failed (logged twice, then quiet) until the path is
// updated, resources without a document refused, and report groups bound to
// the model with rows held in memory.
#include "DataSourcePluginsSupport.h"

#include "QuiveraEngineReporting/ZNRInMemoryDataSource.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace ns;

namespace {

constexpr const char* eoModelKindName = "ZNRKLTEOModelResource";

class EOModelResourceTest : public testing::Test {
protected:
    void SetUp() override {
        loadEnginePlugin(QUIVERA_EOMODEL_PLUGIN_BUNDLE);
        kind_ = resourceKind(eoModelKindName);
        ASSERT_NE(kind_, nullptr);
        document_ = newDocument();
        ASSERT_NE(document_, nullptr);
        modelPath_ = folder_ / "Rentals.eomodeld";
        std::filesystem::copy(rentalsModelPath(), modelPath_);
    }
    ZNRResource* attach(const std::string& path) {
        return document_->resourceWithNameOfTypeCreate(path, kind_->resourceTypeKey(), true, true);
    }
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
    EXPECT_EQ(modelOf(resource), first);
}

TEST_F(EOModelResourceTest, AMissingFileFailsOnceWithTwoLogLinesAndANewPathReadsAtOnce) {
    std::string moved = folder_ / "Moved.eomodeld";
    std::filesystem::rename(modelPath_, moved);
    ZNRResource* resource = attach(modelPath_);
    {
        LogCapture log;
        EXPECT_EQ(modelOf(resource), nullptr);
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
    EXPECT_TRUE(resource->isLoaded());
    ASSERT_NE(modelOf(resource), nullptr);
    EXPECT_NE(modelOf(resource)->entityNamed("Rental"), nullptr);
}

TEST_F(EOModelResourceTest, AResourceWithoutDocumentRefusesToLoadByItsLocality) {
    struct Case {
        bool isLocal;
        const char* message;
    };
    for (const Case& c : {Case{true, "Attempt to load local EO Model (Light) "},
                          Case{false, "Attempt to load external EO Model (Light) "}}) {
        SCOPED_TRACE(c.isLocal);
        auto resource = newPluginResource(eoModelKindName, "Rentals", modelPath_, c.isLocal);
        LogCapture log;
        try {
            resource->load();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), NSInternalInconsistencyException);
            EXPECT_TRUE(e.reason().starts_with(c.message)) << e.reason();
            EXPECT_TRUE(e.reason().ends_with(" with no Quivera document")) << e.reason();
        }
        EXPECT_TRUE(resource->loadAttemptFailed());
        EXPECT_FALSE(resource->isLoaded());
        EXPECT_TRUE(log.contains(c.isLocal ? "local: No document" : "ref: no document"));
    }
}

TEST_F(EOModelResourceTest, AModelThatIsNotWellFormedIsRecordedAndRaisedAgain) {
    std::string broken = folder_ / "Broken.eomodeld";
    std::filesystem::create_directories(broken);
    std::ofstream(broken + "/index.eomodeld") << "{ entities = ( {name = Ghost; } ); }";
    ZNRResource* resource = attach(broken);
    LogCapture log;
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
    EXPECT_TRUE(group->areValidObjects(Array::with(std::vector<Ref<Object>>{String::with("any")}).get()));

    auto studio = [](const char* name) {
        auto row = make<MutableDictionary>();
        row->setObjectForKey(String::with(name), "name");
        return Ref<Object>(row);
    };
    dynamicCast<ZNRInMemoryReportGroup>(group)->setObjectArray({studio("Lumen"), studio("Arcade")});
    auto source = dynamicCast<ZNRInMemoryDataSource>(group->masterDataSource());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->entityName(), "Studio");
    EXPECT_EQ(source->fetchObjects().size(), 2u);
    EXPECT_EQ(group->fetchRecords().size(), 2u);
}

} // namespace
