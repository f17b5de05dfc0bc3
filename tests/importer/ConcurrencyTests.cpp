#include "DocumentPackage.h"
#include "ImporterBundle.h"

#include "metadata/PlugInInstances.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The metadata server calls one importer instance from several threads: counts
// taken and given back in parallel must balance, and every import must land.
TEST(ImporterThreads, ConcurrentCallsKeepCountsAndResults) {
    constexpr int threads = 8, rounds = 150, packages = 4;
    ImporterBundle bundle;
    ScratchFolder folder;
    std::vector<std::string> paths;
    for (int p = 0; p < packages; ++p)
        paths.push_back(writeDocumentPackage(folder, "Doc" + std::to_string(p) + ".qvdoc",
                                             dictionary({{"ZNRDocumentDescription", ns::String::with("document " + std::to_string(p))}}),
                                             p % 2 ? ns::PropertyListFormat::Binary : ns::PropertyListFormat::XML));
    ImporterInstance* shared = bundle.makeImporter();
    ASSERT_TRUE(shared);
    const auto factoryID = ns::UUID::withString(importerFactoryID);
    const std::size_t instancesBefore = ns::PlugInInstanceCountForFactory(factoryID);

    // Each thread keeps what the importer gave it; the objects are looked at
    // (and freed) on this thread once all have ended, as a host owns its own.
    struct Results {
        std::vector<ns::Ref<ns::MutableDictionary>> attributes;
        std::vector<int> package;
        int failures = 0;
    };
    std::vector<Results> results(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            Results& mine = results[t];
            for (int round = 0; round < rounds; ++round) {
                const int p = (t + round) % packages;
                bundle.addRef()(shared);
                ns::LPVOID answer = nullptr;
                if (bundle.queryInterface()(shared, ns::kMDImporterInterfaceID, &answer) != ns::S_OK) ++mine.failures;
                bundle.release()(answer);
                auto attributes = ns::make<ns::MutableDictionary>();
                auto path = ns::String::with(paths[p]);
                if (!shared->interface->ImporterImportData(shared, attributes, nullptr, path)) ++mine.failures;
                mine.attributes.push_back(attributes);
                mine.package.push_back(p);
                bundle.release()(shared);
                // A short-lived instance of its own, made through the factory.
                auto typeID = ns::UUID::withBytes(ns::kMDImporterTypeID);
                if (void* own = bundle.factory()(nullptr, typeID.get())) bundle.release()(own);
                else ++mine.failures;
            }
        });
    }
    for (std::thread& worker : workers) worker.join();

    EXPECT_EQ(shared->refCount, 1u);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(factoryID), instancesBefore);
    for (const Results& mine : results) {
        EXPECT_EQ(mine.failures, 0);
        ASSERT_EQ(mine.attributes.size(), std::size_t(rounds));
        for (std::size_t i = 0; i < mine.attributes.size(); ++i) {
            ns::Object* description = mine.attributes[i]->objectForKey(ns::kMDItemDescription);
            ASSERT_TRUE(description);
            EXPECT_EQ(description->description(), "document " + std::to_string(mine.package[i]));
        }
    }
    results.clear();
    EXPECT_EQ(bundle.release()(shared), 0u);
}

} // namespace
