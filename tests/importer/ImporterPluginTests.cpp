#include "ImporterBundle.h"
#include "metadata/PlugInInstances.h"

#include <gtest/gtest.h>

namespace {

ns::Ref<ns::UUID> factoryID() { return ns::UUID::withString(importerFactoryID); }

TEST(ImporterPlugin, BundleListsItsFactoryForTheImporterTypeOnly) {
    ImporterBundle bundle;
    auto factories = bundle.plugIn->factoriesForPlugInType(ns::kMDImporterTypeID);
    ASSERT_EQ(factories.size(), 1u);
    EXPECT_TRUE(factories[0]->isEqual(factoryID()));
    EXPECT_TRUE(bundle.plugIn->factoriesForPlugInType(ns::kMDImporterInterfaceID).empty());

    void* instance = bundle.plugIn->instanceCreate(factories[0], ns::kMDImporterTypeID);
    ASSERT_TRUE(instance);
    EXPECT_EQ(bundle.release()(instance), 0u);
    EXPECT_FALSE(bundle.plugIn->instanceCreate(ns::UUID::withBytes(ns::IUnknownUUID), ns::kMDImporterTypeID));
}

TEST(ImporterPlugin, FactoryAnswersOnlyTheImporterType) {
    ImporterBundle bundle;
    for (const ns::UUIDBytes& other : {ns::kMDImporterInterfaceID, ns::IUnknownUUID, factoryID()->bytes()})
        EXPECT_FALSE(bundle.factory()(nullptr, ns::UUID::withBytes(other).get()));
    EXPECT_FALSE(bundle.factory()(nullptr, nullptr));
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(factoryID()), 0u);

    ImporterInstance* importer = bundle.makeImporter();
    ASSERT_TRUE(importer);
    EXPECT_TRUE(importer->factoryID->isEqual(factoryID()));
    EXPECT_EQ(importer->refCount, 1u);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(factoryID()), 1u);
    bundle.release()(importer);
}

TEST(ImporterPlugin, InterfaceTableHoldsTheSlotsInOrder) {
    ImporterBundle bundle;
    ImporterInstance* importer = bundle.makeImporter();
    ASSERT_TRUE(importer);
    const ns::MDImporterInterfaceStruct* table = importer->interface;
    EXPECT_EQ(table->reserved, nullptr);
    EXPECT_EQ(table->QueryInterface, bundle.queryInterface());
    EXPECT_EQ(table->AddRef, bundle.addRef());
    EXPECT_EQ(table->Release, bundle.release());
    EXPECT_EQ(table->ImporterImportData, bundle.getMetadataForFile());
    ImporterInstance* other = bundle.makeImporter();
    EXPECT_EQ(other->interface, table) << "one table shared by every instance";
    bundle.release()(other);
    bundle.release()(importer);
}

TEST(ImporterPlugin, QueryInterfaceAnswersBothInterfacesAndRefusesOthers) {
    ImporterBundle bundle;
    ImporterInstance* importer = bundle.makeImporter();
    ASSERT_TRUE(importer);
    for (const ns::UUIDBytes& known : {ns::kMDImporterInterfaceID, ns::IUnknownUUID}) {
        ns::LPVOID answer = nullptr;
        const ns::ULONG before = importer->refCount;
        EXPECT_EQ(bundle.queryInterface()(importer, known, &answer), ns::S_OK);
        EXPECT_EQ(answer, importer);
        EXPECT_EQ(importer->refCount, before + 1);
    }
    for (const ns::UUIDBytes& unknown : {ns::kMDImporterTypeID, factoryID()->bytes(), ns::UUIDBytes{}}) {
        int sentinel = 0;
        ns::LPVOID answer = &sentinel;
        EXPECT_EQ(bundle.queryInterface()(importer, unknown, &answer), static_cast<ns::HRESULT>(0x80000004u));
        EXPECT_EQ(answer, nullptr);
        EXPECT_EQ(importer->refCount, 3u);
    }
    EXPECT_EQ(bundle.release()(importer), 2u);
    EXPECT_EQ(bundle.release()(importer), 1u);
    EXPECT_EQ(bundle.release()(importer), 0u);
}

// The instance holds its own reference to the factory identifier and one
// registration, and gives both back when the last reference goes.
TEST(ImporterPlugin, ReferenceCountsAndRegistryBalance) {
    ImporterBundle bundle;
    ImporterInstance* importer = bundle.makeImporter();
    ASSERT_TRUE(importer);
    ns::LPVOID unknown = nullptr;
    ASSERT_EQ(bundle.queryInterface()(importer, ns::IUnknownUUID, &unknown), ns::S_OK);
    EXPECT_EQ(importer->refCount, 2u);
    EXPECT_EQ(bundle.addRef()(importer), 3u);
    EXPECT_EQ(bundle.release()(importer), 2u);
    EXPECT_EQ(bundle.release()(importer), 1u);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(factoryID()), 1u);
    EXPECT_EQ(bundle.release()(importer), 0u);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(factoryID()), 0u);

    auto ownFactory = ns::UUID::withString("0F0F0F0F-1111-2222-3333-444444444444");
    const auto retainsBefore = ownFactory->retainCount();
    void* first = bundle.alloc()(ownFactory);
    void* second = bundle.alloc()(ownFactory);
    EXPECT_EQ(ownFactory->retainCount(), retainsBefore + 2);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(ownFactory), 2u);
    bundle.dealloc()(first);
    bundle.dealloc()(second);
    EXPECT_EQ(ownFactory->retainCount(), retainsBefore);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(ownFactory), 0u);
}

} // namespace
