/*
 * Loads the data source bundles once for the whole test program, then gives each test an open
 * document that accepts the four resource classes and is shown by the inspector panel. Fixture
 * files are copied into the test's scratch folder and put on the pasteboard by path, for the
 * handlers that handlerNamed finds to judge. The shared managers outlive a test, so closeDocument
 * must make them let go of the document before the fixture does.
 */
#include "DataSourcePanes.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/files/Bundle.h"
#include "foundation/values/Array.h"

#include <filesystem>
#include <fstream>

using namespace ns;

namespace {

class DataSourceBundles : public testing::Environment {
public:
    // Runs before the first test. A bundle that is missing or won't load ends the set-up at once,
    // with its path and error in the message.
    void SetUp() override {
        for (const char* path : {QUIVERA_ITUNES_RESOURCE_BUNDLE, QUIVERA_ADDRESSBOOK_RESOURCE_BUNDLE,
                                 QUIVERA_EOMODEL_DATA_SOURCE_PLUGIN, QUIVERA_IPHOTO_DATA_SOURCE_PLUGIN}) {
            Bundle* bundle = Bundle::bundleWithPath(path);
            std::string error;
            ASSERT_TRUE(bundle && bundle->load(&error)) << path << ": " << error;
            // The bundles of this first group also have their principal class registered as an
            // engine plug-in. Those of the second group are only loaded.
            ZNRPlugin::addPluginClass(bundle->principalClass());
        }
        for (const char* path : {QUIVERA_ITUNES_DATA_SOURCE_PLUGIN, QUIVERA_ADDRESSBOOK_DATA_SOURCE_PLUGIN,
                                 QUIVERA_CHARTS_DATABASE_PLUGIN}) {
            Bundle* bundle = Bundle::bundleWithPath(path);
            std::string error;
            ASSERT_TRUE(bundle && bundle->load(&error)) << path << ": " << error;
        }
    }
};

// The initializer registers the environment before main starts. Googletest takes ownership of the
// object, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const dataSourceBundles =
    testing::AddGlobalTestEnvironment(new DataSourceBundles);

// Makes the folders in between, so a relative name such as "two/iTunes Music Library.xml" works
// without preparation. Copying to the same name again overwrites the file.
std::string copyFixture(const std::string& from, const std::string& to) {
    std::filesystem::create_directories(std::filesystem::path(to).parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    return to;
}

} // namespace

DataSourcePanes::DataSourcePanes() {
    document->acceptResourcesOfClass(Class::named("ZNRiTunesLibraryResource"));
    document->acceptResourcesOfClass(Class::named("ZNRAddressBookResource"));
    document->acceptResourcesOfClass(Class::named("ZNRKLTEOModelResource"));
    document->acceptResourcesOfClass(Class::named("ZNRiPhotoDatabaseResource"));
    // The document the panels show, as when its window is the main one.
    ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
    QVInspectorManager::sharedInspectorManager()->updateInspectorPanelFromDocument(document.get());
}

DataSourcePanes::~DataSourcePanes() {
    // A test may have closed the document itself, which leaves the pointer null and nothing to do
    // here.
    if (document) closeDocument();
}

// The document is still needed for removeDocument, so the pointers are cleared last. The two calls
// with nullptr turn the inspector and token managers away from the document before it goes.
void DataSourcePanes::closeDocument() {
    ZNRDocumentController::sharedDocumentController()->removeDocument(document.get());
    QVInspectorManager::sharedInspectorManager()->updateInspectorPanelFromDocument(nullptr);
    QVMergeTokenManager::sharedMergeTokenManager()->validMergeTokenSourcesForDocument(nullptr);
    documentView->removeFromSuperview();
    documentView = nullptr;
    document = nullptr;
}

ZNRDataResource::Meta* DataSourcePanes::kind(const char* name) {
    return metaclassCast<ZNRDataResource>(Class::named(name));
}

QVDragOperationHandler* DataSourcePanes::handlerNamed(const std::string& name) {
    for (const auto& each : QVDragOperationManager::dragOperationManager()->dragOperationHandlers())
        if (each->name() == name) return each.get();
    // The pointer returned belongs to the drag manager. An unknown name gives null, so callers
    // assert on the result before using it.
    return nullptr;
}

std::string DataSourcePanes::libraryFile(const std::string& relative) {
    return copyFixture("fixtures/itunes/iTunes Music Library.xml", folder.path() + "/" + relative);
}

std::string DataSourcePanes::vCardFile(const std::string& relative) {
    return copyFixture("fixtures/vcard/desktop-3.0.vcf", folder.path() + "/" + relative);
}

void DataSourcePanes::offerFiles(const std::vector<std::string>& paths) {
    // The type is declared first because a pasteboard takes data only for types it has been told
    // of. Declaring also drops what an earlier case offered.
    pasteboard->declareTypes({NSFilenamesPboardType}, nullptr);
    pasteboard->setPropertyList(Array::withStrings(paths).get(), NSFilenamesPboardType);
}

bool DataSourcePanes::offersInspector(const std::string& name) {
    QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
    for (const auto& inspector : manager->inspectors())
        if (inspector->inspectorName() == name) return inspector->isValidInspectorForDocument(document.get());
    // A misspelt name is reported as a failure. Returning false alone would satisfy a test that
    // expects the inspector not to be offered.
    ADD_FAILURE() << "no inspector " << name;
    return false;
}

bool DataSourcePanes::offersTokenSource(const std::string& name) {
    // Asking for the valid sources also makes the manager look at the document as it is now. A
    // name that isn't found just counts as not offered.
    for (const auto& source : QVMergeTokenManager::sharedMergeTokenManager()->validMergeTokenSourcesForDocument(document.get()))
        if (source->mergeTokenSourceName() == name) return true;
    return false;
}
