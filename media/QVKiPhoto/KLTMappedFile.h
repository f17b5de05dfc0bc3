#pragma once
// A read-only memory map of a whole file, so that a cache of hundreds of
// megabytes costs address space rather than a copy in memory.
#include "foundation/runtime/Export.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class NS_EXPORT KLTMappedFile {
public:
    // Nothing when the file cannot be opened or mapped. An empty file maps to an empty span.
    static std::unique_ptr<KLTMappedFile> mapFile(const std::string& path);
    ~KLTMappedFile();
    KLTMappedFile(const KLTMappedFile&) = delete;
    KLTMappedFile& operator=(const KLTMappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {address_, length_}; }

private:
    KLTMappedFile(const std::uint8_t* address, std::size_t length) : address_(address), length_(length) {}
    const std::uint8_t* address_;
    std::size_t length_;
};
