#pragma once
// The thumbnail cache of a library: a 4096-byte header with the signature
// "iPhotoSegmentCache", the item size and count (little-endian), the items,
// then an index of one 16-byte entry per item giving the photo key.
// The header and index are read when the cache opens; items are read from the
// file when asked for. The file is never mapped: another program may shorten
// it while we hold it, and a read then merely fails.
#include "foundation/files/RegularFile.h"
#include "foundation/values/Data.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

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
    // A copy of the item's bytes; nil past the last item, on a miss, or when
    // the file no longer holds the item.
    ns::Ref<ns::Data> itemBytesAtIndex(std::uint32_t index) const;
    ns::Ref<ns::Data> itemBytesForKey(std::uint32_t key) const;

protected:
    iPhotoSegmentCache() = default;

private:
    bool readLayout(std::uint64_t size, const std::function<bool(std::uint64_t, std::uint8_t*, std::size_t)>& read);

    std::optional<ns::RegularFile> file_;
    ns::Ref<ns::Data> data_;
    std::uint32_t itemSize_ = 0;
    std::uint32_t numberOfItems_ = 0;
    std::vector<_segmentCacheIndex> index_;
    // Key to the first valid entry with that key: the same answer as a scan
    // in index order, without the scan.
    std::unordered_map<std::uint32_t, std::uint32_t> firstEntryOfKey_;
};
