#pragma once
// The metadata server's importer interface: the plug-in type an importer
// bundle's factory makes, the interface it hands out and the attribute names
// an importer fills. The server passes the attributes as a mutable dictionary;
// an attribute set to the null object (ns::Null) is cleared from the index.
#include "foundation/values/Dictionary.h"
#include "foundation/text/String.h"
#include "metadata/PlugInCOM.h"

#include <string_view>

namespace ns {

inline constexpr UUIDBytes kMDImporterTypeID = UUIDBytesLiteral("8B08C4BF-415B-11D8-B3F9-0003936726FC");
inline constexpr UUIDBytes kMDImporterInterfaceID = UUIDBytesLiteral("6EBC27C4-899C-11D8-84AE-0003936726FC");

// The importer interface: the IUnknown slots followed by the import function,
// which answers whether the file could be read.
struct NS_EXPORT MDImporterInterfaceStruct {
    void* reserved;
    HRESULT (*QueryInterface)(void* thisPointer, REFIID iid, LPVOID* ppv);
    ULONG (*AddRef)(void* thisPointer);
    ULONG (*Release)(void* thisPointer);
    Boolean (*ImporterImportData)(void* thisPointer, MutableDictionary* attributes, String* contentTypeUTI,
                                  String* pathToFile);
};

inline constexpr std::string_view kMDItemDescription = "kMDItemDescription";
inline constexpr std::string_view kMDItemAuthors = "kMDItemAuthors";
inline constexpr std::string_view kMDItemNumberOfPages = "kMDItemNumberOfPages";
inline constexpr std::string_view kMDItemPageWidth = "kMDItemPageWidth";
inline constexpr std::string_view kMDItemPageHeight = "kMDItemPageHeight";

} // namespace ns
