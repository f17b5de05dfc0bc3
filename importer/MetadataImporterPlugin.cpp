// The plug-in side of the importer: factory, instance life and interfaces.
#include "MetadataImporter.h"

#include "ImporterEntry.h"

#include "metadata/PlugInInstances.h"

#include <cstdlib>

namespace {

ns::MDImporterInterfaceStruct importerInterfaceFunctionTable = {
    nullptr,
    MetadataImporterQueryInterface,
    MetadataImporterPluginAddRef,
    MetadataImporterPluginRelease,
    GetMetadataForFile,
};

} // namespace

std::recursive_mutex& importerLock() {
    static std::recursive_mutex lock;
    return lock;
}

void* MetadataImporterPluginFactory(const void*, ns::UUID* typeID) {
    return enterImporter("MetadataImporterPluginFactory", static_cast<void*>(nullptr), [&]() -> void* {
        if (!typeID || typeID->bytes() != ns::kMDImporterTypeID) return nullptr;
        ns::Ref<ns::UUID> factoryID = ns::UUID::withString(importerFactoryID);
        return AllocMetadataImporterPluginType(factoryID.get());
    });
}

MetadataImporterPluginType* AllocMetadataImporterPluginType(ns::UUID* inFactoryID) {
    return enterImporter(
        "AllocMetadataImporterPluginType", static_cast<MetadataImporterPluginType*>(nullptr),
        [&]() -> MetadataImporterPluginType* {
            auto* instance = static_cast<MetadataImporterPluginType*>(std::malloc(sizeof(MetadataImporterPluginType)));
            if (!instance) return nullptr;
            instance->conduitInterface = &importerInterfaceFunctionTable;
            instance->factoryID = inFactoryID;
            if (inFactoryID) inFactoryID->retain();
            ns::PlugInAddInstanceForFactory(inFactoryID);
            instance->refCount = 1;
            return instance;
        });
}

void DeallocMetadataImporterPluginType(MetadataImporterPluginType* thisInstance) {
    enterImporter("DeallocMetadataImporterPluginType", [&] {
        if (!thisInstance) return;
        ns::UUID* factoryID = thisInstance->factoryID;
        std::free(thisInstance);
        if (factoryID) {
            ns::PlugInRemoveInstanceForFactory(factoryID);
            factoryID->release();
        }
    });
}

ns::HRESULT MetadataImporterQueryInterface(void* thisInstance, ns::REFIID iid, ns::LPVOID* ppv) {
    return enterImporter("MetadataImporterQueryInterface", ns::E_NOINTERFACE, [&] {
        if (!ppv) return ns::E_NOINTERFACE;
        *ppv = nullptr;
        ns::Ref<ns::UUID> interfaceID = ns::UUID::withBytes(iid);
        if (interfaceID->bytes() == ns::kMDImporterInterfaceID || interfaceID->bytes() == ns::IUnknownUUID) {
            auto* instance = static_cast<MetadataImporterPluginType*>(thisInstance);
            instance->conduitInterface->AddRef(thisInstance);
            *ppv = thisInstance;
            return ns::S_OK;
        }
        return ns::E_NOINTERFACE;
    });
}

ns::ULONG MetadataImporterPluginAddRef(void* thisInstance) {
    return enterImporter("MetadataImporterPluginAddRef", ns::ULONG{0}, [&] {
        auto* instance = static_cast<MetadataImporterPluginType*>(thisInstance);
        return ++instance->refCount;
    });
}

ns::ULONG MetadataImporterPluginRelease(void* thisInstance) {
    return enterImporter("MetadataImporterPluginRelease", ns::ULONG{0}, [&] {
        auto* instance = static_cast<MetadataImporterPluginType*>(thisInstance);
        const ns::ULONG count = --instance->refCount;
        if (count == 0) DeallocMetadataImporterPluginType(instance);
        return count;
    });
}
