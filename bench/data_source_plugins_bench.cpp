// The data-source plug-ins beside their readers, in the same run: the first
// `model` of a 40-entity database model against the model reader alone, a
// later `model` (held), and a fetch of 10,000 photos' metadata rows against
// the library reader's own query of the same records.
#include "QuiveraEngineReporting/ZNRInMemoryDataSource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/resources/ZNRResource.h"

#include "QVKDataModeling/KLTEOFModel.h"
#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "QVKiPhoto/KLTiPhotoUserData.h"

#include "foundation/files/Bundle.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include "tools/iphoto_fixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// The work sits in the initialiser of a static local, so it runs on the first call only; later
// calls find it done. The benchmarks that look a class up by name call this first, since such a
// class can be found only once its bundle has been loaded.
void loadPluginsOnce() {
    static const bool loaded = [] {
        // Replaced before the bundles load and not put back, so log messages sent through the sink
        // cost the timed loops no output for the rest of the run.
        ns::setLogSink([](const std::string&) {});
        for (const char* path : {QUIVERA_EOMODEL_PLUGIN_BUNDLE, QUIVERA_IPHOTO_PLUGIN_BUNDLE})
            if (ns::Bundle* bundle = ns::Bundle::bundleWithPath(path)) bundle->load();
        return true;
    }();
    (void)loaded;
}

// 40 entities of eight attributes and a to-one relationship each.
const std::string& modelFolder() {
    // The first caller writes the folder and later ones get the same path. Both kinds of stream
    // are locals of the initialiser, so they are flushed and closed before the path is handed out
    // and no reader meets a half-written file.
    static const std::string folder = [] {
        std::string path = ns::temporaryDirectory() + "/Bench40.eomodeld";
        std::filesystem::create_directories(path);
        std::ofstream index(path + "/index.eomodeld");
        index << "{ EOModelVersion = \"2.1\"; adaptorName = JDBC; entities = (";
        for (int i = 0; i < 40; ++i) index << (i ? ", " : "") << "{className = EOGenericRecord; name = E" << i << "; }";
        index << "); }";
        // One file for each entity, named after the entity's name in the index: E7 is listed there
        // and described in E7.plist.
        for (int i = 0; i < 40; ++i) {
            std::ofstream entity(path + "/E" + std::to_string(i) + ".plist");
            entity << "{ name = E" << i << "; className = EOGenericRecord; attributes = (";
            for (int a = 0; a < 8; ++a)
                entity << (a ? ", " : "") << "{name = a" << a << "; columnName = A" << a
                       << "; valueClassName = NSString; }";
            // The remainder closes the relationships into a ring: E0 leads to E1, and E39 to (39 +
            // 1) % 40 = E0, so no destination names an entity that does not exist. The join ends
            // on a0, the destination's primary key.
            entity << "); primaryKeyAttributes = (a0); relationships = ({name = next; destination = E" << (i + 1) % 40
                   << "; joins = ({sourceAttribute = a1; destinationAttribute = a0; }); }); }";
        }
        return path;
    }();
    return folder;
}

// Finds the class by name at run time, so the plug-ins have to be loaded before this is called.
ns::Ref<ZNRResource> newModelResource(ZNRDocument* document) {
    auto resource = ns::dynamicCast<ZNRResource>(ns::Class::named("ZNRKLTEOModelResource")->createInstance());
    resource->initWithResourceNamePathIsLocal("Bench40", modelFolder(), false);
    resource->setDocument(document);
    return resource;
}

void BM_ModelReaderAlone40Entities(benchmark::State& state) {
    // Fetched ahead of the loop, so that writing the 41 files is not timed.
    const std::string& folder = modelFolder();
    for (auto _ : state) benchmark::DoNotOptimize(ns::make<KLTEOFModel>()->initWithContentsOfFile(folder));
}
BENCHMARK(BM_ModelReaderAlone40Entities)->Unit(benchmark::kMicrosecond);

void BM_ResourceFirstModel40Entities(benchmark::State& state) {
    loadPluginsOnce();
    auto document = ns::make<ZNRDocument>();
    for (auto _ : state) {
        state.PauseTiming();
        // A resource keeps its model once asked, so each pass needs a new one to time the first
        // request. Making it happens with the clock paused; letting go of it at the end of the
        // pass is timed, as it is for the reader above.
        ns::Ref<ZNRResource> resource = newModelResource(document.get());
        state.ResumeTiming();
        benchmark::DoNotOptimize(resource->performSelector(ns::SEL("model")));
    }
}
BENCHMARK(BM_ResourceFirstModel40Entities)->Unit(benchmark::kMicrosecond);

void BM_ResourceLaterModel(benchmark::State& state) {
    loadPluginsOnce();
    auto document = ns::make<ZNRDocument>();
    ns::Ref<ZNRResource> resource = newModelResource(document.get());
    // The first request builds the model here, outside the loop, which then meets only the held
    // one.
    resource->performSelector(ns::SEL("model"));
    for (auto _ : state) benchmark::DoNotOptimize(resource->performSelector(ns::SEL("model")));
}
BENCHMARK(BM_ResourceLaterModel)->Unit(benchmark::kNanosecond);

// The folder is written once, but each call opens a new database on it, so the two benchmarks
// share files and not a reader.
ns::Ref<KLTiPhotoDatabase> photoLibrary() {
    static const std::string folder = [] {
        std::string path = ns::temporaryDirectory() + "/Bench Metadata Library";
        iphoto_fixtures::Library library = iphoto_fixtures::sampleLibrary(60, 10000, 50);
        library.withMasterList = false;
        iphoto_fixtures::writeLibraryFolder(path, library);
        return path;
    }();
    return KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
}

// The reference: the reader's photos and each one's metadata record, the rows
// the data source hands out.
void BM_ReaderMetadataQuery10000(benchmark::State& state) {
    loadPluginsOnce();
    auto database = photoLibrary();
    for (auto _ : state) {
        // Part of the timed work: the reference pays for the check for changes as well as for
        // collecting the rows.
        database->reloadIfChanged();
        std::vector<ns::Ref<ns::Object>> rows;
        for (const auto& photo : *database->photos())
            rows.emplace_back(static_cast<ImageRecRef*>(photo.get())->exifData());
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ReaderMetadataQuery10000)->Unit(benchmark::kMillisecond);

void BM_DataSourceMetadataFetch10000(benchmark::State& state) {
    loadPluginsOnce();
    auto database = photoLibrary();
    // Looked up by name like the model resource, so the load above has to come first.
    ns::Class* sourceClass = ns::Class::named("KLTiPhotoDataSource");
    ns::Ref<ns::Object> source = sourceClass->performSelector(ns::SEL("initWithDatabase:entityName:"), database.get(),
                                                               ns::String::with("PhotoMetadata").get());
    // A plain pointer for the typed call below; the Ref in source is what keeps the object alive
    // through the loop.
    auto* dataSource = ns::dynamicCast<ZNRInMemoryDataSource>(source.get());
    for (auto _ : state) benchmark::DoNotOptimize(dataSource->fetchObjects());
}
BENCHMARK(BM_DataSourceMetadataFetch10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
