#pragma once
// The built importer bundle, loaded the way the metadata server loads it, and
// its seven entry points looked up by their exported names.
#include "foundation/values/Dictionary.h"
#include "foundation/text/String.h"
#include "metadata/MDImporter.h"
#include "metadata/PlugIn.h"

#include <gtest/gtest.h>

#include <cstdint>

inline constexpr const char* importerFactoryID = "8AED83B3-C412-11D8-85A3-000393D59866";

// The importer's instance record as the bundle lays it out.
struct ImporterInstance {
    ns::MDImporterInterfaceStruct* interface;
    ns::UUID* factoryID;
    std::uint32_t refCount;
};

struct ImporterBundle {
    ns::Ref<ns::PlugIn> plugIn = ns::PlugIn::withBundlePath(QUIVERA_IMPORTER_BUNDLE);

    template <class Function>
    Function* function(const char* name) const {
        auto* pointer = reinterpret_cast<Function*>(plugIn->functionPointerForName(name));
        EXPECT_TRUE(pointer) << name << " is not exported";
        return pointer;
    }

    decltype(auto) factory() const {
        return function<void*(const void*, ns::UUID*)>("MetadataImporterPluginFactory");
    }
    decltype(auto) alloc() const { return function<void*(ns::UUID*)>("AllocMetadataImporterPluginType"); }
    decltype(auto) dealloc() const { return function<void(void*)>("DeallocMetadataImporterPluginType"); }
    decltype(auto) queryInterface() const {
        return function<ns::HRESULT(void*, ns::REFIID, ns::LPVOID*)>("MetadataImporterQueryInterface");
    }
    decltype(auto) addRef() const { return function<ns::ULONG(void*)>("MetadataImporterPluginAddRef"); }
    decltype(auto) release() const { return function<ns::ULONG(void*)>("MetadataImporterPluginRelease"); }
    decltype(auto) getMetadataForFile() const {
        return function<ns::Boolean(void*, ns::MutableDictionary*, ns::String*, ns::String*)>("GetMetadataForFile");
    }

    // A new importer from the factory, holding one reference.
    ImporterInstance* makeImporter() const {
        return static_cast<ImporterInstance*>(factory()(nullptr, ns::UUID::withBytes(ns::kMDImporterTypeID).get()));
    }
};
