#pragma once
// The COM-style calling convention of the platform's plug-in model: result
// codes, reference counts and the IUnknown slots every interface starts with.
// An interface pointer points at an object whose first word is its table.
#include "metadata/UUID.h"

#include <cstdint>

namespace ns {

using Boolean = unsigned char;
using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using LPVOID = void*;
// Interface identifiers travel by value in their 16-byte form.
using REFIID = UUIDBytes;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80000004u);

inline constexpr UUIDBytes IUnknownUUID = UUIDBytesLiteral("00000000-0000-0000-C000-000000000046");

// The three slots that open every interface table, after a reserved word.
struct NS_EXPORT IUnknownVTbl {
    void* reserved;
    HRESULT (*QueryInterface)(void* thisPointer, REFIID iid, LPVOID* ppv);
    ULONG (*AddRef)(void* thisPointer);
    ULONG (*Release)(void* thisPointer);
};

// A bundle's factory: answers a new instance (holding one reference) of the
// requested plug-in type, or NULL when it does not make that type.
// The allocator is always the default one (NULL).
using PlugInFactoryFunction = void* (*)(const void* allocator, UUID* typeID);

} // namespace ns
