#pragma once
// The thumbnail cache of a library: a 4096-byte header with the signature
// "iPhotoSegmentCache", the item size and count (little-endian), the items,
// then an index of one 16-byte entry per item giving the photo key.
// A file is mapped, never copied; data handed in is kept as a copy.
#include "QVKiPhoto/KLTMappedFile.h"
#include "foundation/values/Data.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

struct NS_EXPORT _segmentCacheIndex {
    std::uint32_t inUse;
    std::uint32_t reserved1;
    std::uint32_t key;
    std::uint32_t reserved2;
};

class NS_EXPORT iPhotoSegmentCache : public ns::Object {
    NS_OBJECT(iPhotoSegmentCache, ns::Object)
    static constexpr std::uint32_t notFound = 0x7fffffff;

    // nil when the file cannot be read or its contents are not a whole cache.
    static ns::Ref<iPhotoSegmentCache> initWithContentsOfFile(const std::string& path);
    static ns::Ref<iPhotoSegmentCache> initWithData(ns::Data* data);

    std::uint32_t numberOfItems() const { return numberOfItems_; }
    std::uint32_t itemSize() const { return itemSize_; }
    std::span<const _segmentCacheIndex> itemIndex() const { return index_; }
    std::uint32_t itemIndexForKey(std::uint32_t key) const;
    // Valid while the cache lives; nullptr past the last item or on a miss.
    const std::uint8_t* itemBytesAtIndex(std::uint32_t index) const;
    const std::uint8_t* itemBytesForKey(std::uint32_t key) const;

protected:
    iPhotoSegmentCache() = default;

private:
    bool setBytes(std::span<const std::uint8_t> bytes);

    std::unique_ptr<KLTMappedFile> mapped_;
    ns::Ref<ns::Data> data_;
    std::span<const std::uint8_t> bytes_;
    std::uint32_t itemSize_ = 0;
    std::uint32_t numberOfItems_ = 0;
    std::span<const _segmentCacheIndex> index_;
    // Key to the first valid entry with that key: the same answer as a scan
    // in index order, without the scan.
    std::unordered_map<std::uint32_t, std::uint32_t> firstEntryOfKey_;
};
