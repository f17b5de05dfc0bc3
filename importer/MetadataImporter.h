#pragma once
// The importer's exported functions, under the unmangled names the metadata
// server's plug-in model looks up (the factory by the name in Info.plist).
#include "metadata/MDImporter.h"

// The identifier of this importer's factory; its instances are registered under it.
inline constexpr const char* importerFactoryID = "8AED83B3-C412-11D8-85A3-000393D59866";

// One importer instance: a plain record in system memory whose first word is
// the interface table, so that a pointer to it is the interface pointer.
struct MetadataImporterPluginType {
    ns::MDImporterInterfaceStruct* conduitInterface;
    ns::UUID* factoryID; // retained
    std::uint32_t refCount;
};

#define QUIVERA_IMPORTER_EXPORT extern "C" __attribute__((visibility("default")))

QUIVERA_IMPORTER_EXPORT void* MetadataImporterPluginFactory(const void* allocator, ns::UUID* typeID);
QUIVERA_IMPORTER_EXPORT MetadataImporterPluginType* AllocMetadataImporterPluginType(ns::UUID* inFactoryID);
QUIVERA_IMPORTER_EXPORT void DeallocMetadataImporterPluginType(MetadataImporterPluginType* thisInstance);
QUIVERA_IMPORTER_EXPORT ns::HRESULT MetadataImporterQueryInterface(void* thisInstance, ns::REFIID iid, ns::LPVOID* ppv);
QUIVERA_IMPORTER_EXPORT ns::ULONG MetadataImporterPluginAddRef(void* thisInstance);
QUIVERA_IMPORTER_EXPORT ns::ULONG MetadataImporterPluginRelease(void* thisInstance);
QUIVERA_IMPORTER_EXPORT ns::Boolean GetMetadataForFile(void* thisInterface, ns::MutableDictionary* attributes,
                                                       ns::String* contentTypeUTI, ns::String* pathToFile);
