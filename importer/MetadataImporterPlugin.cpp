// The plug-in side of the importer: factory, instance life and interfaces.
#include "MetadataImporter.h"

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

void* MetadataImporterPluginFactory(const void*, ns::UUID* typeID) {
    if (!typeID || typeID->bytes() != ns::kMDImporterTypeID) return nullptr;
    ns::Ref<ns::UUID> factoryID = ns::UUID::withString(importerFactoryID);
    return AllocMetadataImporterPluginType(factoryID.get());
}

MetadataImporterPluginType* AllocMetadataImporterPluginType(ns::UUID* inFactoryID) {
    auto* instance = static_cast<MetadataImporterPluginType*>(std::malloc(sizeof(MetadataImporterPluginType)));
    if (!instance) return nullptr;
    instance->conduitInterface = &importerInterfaceFunctionTable;
    instance->factoryID = inFactoryID;
    if (inFactoryID) inFactoryID->retain();
    ns::PlugInAddInstanceForFactory(inFactoryID);
    instance->refCount = 1;
    return instance;
}

void DeallocMetadataImporterPluginType(MetadataImporterPluginType* thisInstance) {
    if (!thisInstance) return;
    ns::UUID* factoryID = thisInstance->factoryID;
    std::free(thisInstance);
    if (factoryID) {
        ns::PlugInRemoveInstanceForFactory(factoryID);
        factoryID->release();
    }
}

ns::HRESULT MetadataImporterQueryInterface(void* thisInstance, ns::REFIID iid, ns::LPVOID* ppv) {
    ns::Ref<ns::UUID> interfaceID = ns::UUID::withBytes(iid);
    if (interfaceID->bytes() == ns::kMDImporterInterfaceID || interfaceID->bytes() == ns::IUnknownUUID) {
        auto* instance = static_cast<MetadataImporterPluginType*>(thisInstance);
        instance->conduitInterface->AddRef(thisInstance);
        *ppv = thisInstance;
        return ns::S_OK;
    }
    *ppv = nullptr;
    return ns::E_NOINTERFACE;
}

ns::ULONG MetadataImporterPluginAddRef(void* thisInstance) {
    auto* instance = static_cast<MetadataImporterPluginType*>(thisInstance);
    return ++instance->refCount;
}

ns::ULONG MetadataImporterPluginRelease(void* thisInstance) {
    auto* instance = static_cast<MetadataImporterPluginType*>(thisInstance);
    const ns::ULONG count = --instance->refCount;
    if (count == 0) DeallocMetadataImporterPluginType(instance);
    return count;
}
