/*
 * Loads two plug-ins and writes one document for each, every document holding a resource, a master
 * report group and a list table. The resource and group classes are known here only by name, so
 * the plug-ins must be loaded before any of them is created. Each writer builds its document in
 * memory, saves the package, and only then puts the data into the package's Resources folder. The
 * steps run in a fixed order and the first failure ends them, with a message in the caller's
 * string, which must not be null.
 */
#include "DataSourceSamples.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"

#include "appkit/MutableAttributedString.h"
#include "foundation/files/Bundle.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include "tools/iphoto_fixtures.h"

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One column of a list: its title, the record key it reads, the class of the value and the width
// in points. The key must match what the records hold, as "price" does in product().
struct SampleColumn {
    const char* header;
    const char* key;
    const char* valueClass;
    float width;
};

// A heading and, below it, a table of the entity's rows: one row per record.
void addListPage(ZNRDocument* document, ZNRBaseReportGroup* group, const char* heading,
                 const std::vector<SampleColumn>& columns) {
    // Needs a document that already has a page; a new document is used here with its first one.
    ZNRPage* page = document->pages().front().get();
    auto title = ns::make<ZNRParagraphText>();
    title->setAttributedString(ns::AttributedString::with(heading).get());
    title->setAutosizeToText(false);
    // The title covers y 700 to 740 and the table below covers 380 to 680, which leaves a gap of
    // 20 between them.
    title->setBounds({{72, 700}, {460, 40}});
    page->addGraphic(title.get());
    auto table = ns::make<ZNRTable>();
    for (const SampleColumn& c : columns) {
        // The token takes its entity from the group, so the group's entity name must be set before
        // this call, as newGroup() does.
        auto token = ZNRDatabaseMergeToken::databaseMergeToken(group->entityName(), c.key, c.valueClass);
        auto column = ZNRTableColumn::tableColumnWithMergeTokenWidth(token.get(), c.width);
        column->header()->setAttributedString(ns::AttributedString::with(c.header).get());
        table->addColumn(column.get());
    }
    // The width is read back after the columns are in and kept; only the position and the height
    // are fixed here.
    table->setBounds({{72, 380}, {table->bounds().size.width, 300}});
    // The table draws its records from this group, the same one whose entity the column tokens
    // name.
    table->setMergeDataSource(group);
    page->addGraphic(table.get());
}

// Makes a master group of a class found by name at run time. The result is null when no such class
// is registered or when it is not a report group; callers test for that.
ns::Ref<ZNRBaseReportGroup> newGroup(const char* className, const char* name, const char* entity) {
    ns::Class* cls = ns::Class::named(className);
    auto group = cls ? ns::dynamicCast<ZNRBaseReportGroup>(cls->createInstance()) : nullptr;
    if (!group) return nullptr;
    group->setName(name);
    group->setEntityName(entity);
    group->setIsMaster(true);
    return group;
}

// Makes a resource by class name in the same way as newGroup(), null when the class is unknown or
// is not a resource. A local resource is given a path relative to the package's resources, as
// "Shop.eomodeld" is; the photo library passes its full path with isLocal false.
ns::Ref<ZNRResource> newResource(const char* className, const std::string& name, const std::string& path,
                                 bool isLocal) {
    ns::Class* cls = ns::Class::named(className);
    auto resource = cls ? ns::dynamicCast<ZNRResource>(cls->createInstance()) : nullptr;
    if (resource) resource->initWithResourceNamePathIsLocal(name, path, isLocal);
    return resource;
}

// Builds one record as a dictionary. Its keys are the ones the product columns ask for, and the
// price is stored as a number to agree with that column's value class.
ns::Ref<ns::Object> product(const char* name, const char* category, double price) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(name).get(), "name");
    record->setObjectForKey(ns::String::with(category).get(), "category");
    record->setObjectForKey(ns::Number::withDouble(price).get(), "price");
    return record;
}

// Returns false with a message when there is no bundle at the path; otherwise the bundle's own
// load reports the outcome. Once loaded, the plug-in's classes can be found by name.
bool loadPlugin(const std::string& path, std::string* error) {
    ns::Bundle* bundle = ns::Bundle::bundleWithPath(path);
    if (!bundle) {
        *error = "no plug-in at " + path;
        return false;
    }
    return bundle->load(error);
}

// The database model travels inside the package as a local resource.
bool writeProductsSample(const std::string& path, std::string* error) {
    auto document = ns::make<ZNRDocument>();
    document->setDocumentDescription("Products of a database model kept in the document");
    ns::Class* kind = ns::Class::named("ZNRKLTEOModelResource");
    // The document is told to accept this class before a resource of it is added.
    document->acceptResourcesOfClass(kind);
    auto model = newResource("ZNRKLTEOModelResource", "Shop", "Shop.eomodeld", true);
    auto group = newGroup("ZNREOModelReportGroup", "Products", "Product");
    // A null model or group stops here, before either is used; a resource the document refuses
    // ends the same way, and nothing has been written yet.
    if (!model || !group || !document->addResource(model.get())) {
        *error = "the database-model plug-in's classes are missing";
        return false;
    }
    // The rows are set through the in-memory interface, since newGroup() returns the base type.
    // The five records live in the group itself.
    ns::dynamicCast<ZNRInMemoryReportGroup>(group.get())
        ->setObjectArray({product("Atlas", "Books", 42.5), product("Fountain pen", "Pens", 18),
                          product("Ink, blue", "Pens", 6.25), product("Sketch pad", "Paper", 9.5),
                          product("Wall map", "Books", 24)});
    ZNRDocumentAddReportGroup(document.get(), group.get());
    // This must be the entity name given to the group above, "Product", which the column tokens
    // carry too.
    ZNRDocumentSetMasterEntityName(document.get(), "Product");
    addListPage(document.get(), group.get(), "Products of the Shop model",
                {{"Product", "name", ZNRValueClassNameString, 160},
                 {"Category", "category", ZNRValueClassNameString, 120},
                 {"Price", "price", ZNRValueClassNameNumber, 80}});
    // The package is written before the model is copied into it.
    if (!ZNRDocumentPackage::write(document.get(), path, error)) return false;
    std::error_code failed;
    fs::create_directories(fs::path(path) / "Resources", failed);
    // The target name must equal the path given to the resource above, or the document would not
    // find its model. A model is a folder, hence the recursive copy, and overwriting lets the
    // sample be made again over an earlier one.
    fs::copy(fs::path(QUIVERA_SAMPLE_MODEL), fs::path(path) / "Resources" / "Shop.eomodeld",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, failed);
    if (failed) *error = "cannot copy the sample model: " + failed.message();
    // On a failed copy the package itself stays on disk; only the result and the message tell the
    // caller.
    return !failed;
}

// The photo library is built inside the package, where it travels with it.
bool writePhotosSample(const std::string& path, std::string* error) {
    // This path serves twice: the resource records it, and the library is written to it at the
    // end.
    std::string library = (fs::path(path) / "Resources" / "Photo Library").string();
    auto document = ns::make<ZNRDocument>();
    document->setDocumentDescription("Photos of a small photo library");
    document->acceptResourcesOfClass(ns::Class::named("ZNRiPhotoDatabaseResource"));
    auto photos = newResource("ZNRiPhotoDatabaseResource", "Photo Library", library, false);
    auto group = newGroup("ZNRiPhotoReportGroup", "Photos", "Photo");
    if (!photos || !group || !document->addResource(photos.get())) {
        *error = "the photo-library plug-in's classes are missing";
        return false;
    }
    ZNRDocumentAddReportGroup(document.get(), group.get());
    ZNRDocumentSetMasterEntityName(document.get(), "Photo");
    // The keys name fields of the library's photos, and no records are set here, unlike the
    // products. The widths add up to 500.
    addListPage(document.get(), group.get(), "Photos of the sample library",
                {{"Caption", "caption", ZNRValueClassNameString, 120},
                 {"File", "filename", ZNRValueClassNameString, 120},
                 {"Width", "imageWidth", ZNRValueClassNameNumber, 130},
                 {"Height", "imageHeight", ZNRValueClassNameNumber, 130}});
    if (!ZNRDocumentPackage::write(document.get(), path, error)) return false;
    iphoto_fixtures::Library sample = iphoto_fixtures::sampleLibrary(60, 4, 1);
    sample.withMasterList = false;
    // The fixture writer reports failure by throwing; the exception becomes a message and false,
    // like the other errors here.
    try {
        iphoto_fixtures::writeLibraryFolder(library, sample);
    } catch (const std::exception& e) {
        *error = std::string("cannot write the sample photo library: ") + e.what();
        return false;
    }
    return true;
}

} // namespace

// The && chain keeps the order: both plug-ins load before either document is built, and the photo
// document is not tried when the product one fails.
bool writeDataSourceSamples(const std::string& folder, const std::string& pluginFolder, std::string* error) {
    return loadPlugin(pluginFolder + "/EOModelDataSourcePlugin.qvengine", error) &&
           loadPlugin(pluginFolder + "/iPhotoDataSourcePlugin.qvengine", error) &&
           writeProductsSample(folder + "/Products.qvdoc", error) && writePhotosSample(folder + "/Photos.qvdoc", error);
}
