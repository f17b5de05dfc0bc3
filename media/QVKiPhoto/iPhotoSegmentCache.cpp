/*
 * Opens a thumbnail cache from a file or from memory and finds items by photo key. Both ways in
 * hand a bounded read function to readLayout, which checks the header and sizes and builds the key
 * index. Items are fetched later from whichever source was kept, file_ or data_. A cache that
 * fails any check is dropped and nil returned.
 */
#include "QVKiPhoto/iPhotoSegmentCache.h"

#include "foundation/runtime/ClassBuilder.h"

#include <cstring>

NS_DEFINE_CLASS(iPhotoSegmentCache)

namespace {
constexpr std::string_view signature = "iPhotoSegmentCache";
constexpr std::size_t headerSize = 4096;
// Caches of a large library run to a few gigabytes; the index is read whole.
constexpr ns::RegularFileOptions cacheFileOptions{.maxSize = std::uint64_t(1) << 40};

std::uint32_t littleEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
} // namespace

ns::Ref<iPhotoSegmentCache> iPhotoSegmentCache::initWithContentsOfFile(const std::string& path) {
    auto file = ns::RegularFile::open(path, cacheFileOptions);
    if (!file) return nullptr;
    auto cache = ns::make<iPhotoSegmentCache>();
    const ns::RegularFile& source = *file;
    if (!cache->readLayout(file->size(), [&](std::uint64_t offset, std::uint8_t* out, std::size_t length) {
            return source.readAt(offset, out, length);
        }))
        return nullptr;
    // The file is moved in only after the layout is accepted, since the read function above still
    // refers to it.
    cache->file_ = std::move(file);
    return cache;
}

ns::Ref<iPhotoSegmentCache> iPhotoSegmentCache::initWithData(ns::Data* data) {
    if (!data) return nullptr;
    auto cache = ns::make<iPhotoSegmentCache>();
    // Takes its own copy, so later changes to the caller's data cannot disturb offsets already
    // checked.
    cache->data_ = ns::make<ns::Data>(std::vector<std::uint8_t>(data->span().begin(), data->span().end()));
    std::span<const std::uint8_t> bytes = cache->data_->span();
    if (!cache->readLayout(bytes.size(), [&](std::uint64_t offset, std::uint8_t* out, std::size_t length) {
            // Comparing against the remaining length avoids offset + length, which could wrap.
            if (offset > bytes.size() || length > bytes.size() - offset) return false;
            std::memcpy(out, bytes.data() + offset, length);
            return true;
        }))
        return nullptr;
    return cache;
}

bool iPhotoSegmentCache::readLayout(std::uint64_t size,
                                    const std::function<bool(std::uint64_t, std::uint8_t*, std::size_t)>& read) {
    std::vector<std::uint8_t> header(headerSize);
    if (size < headerSize || !read(0, header.data(), headerSize) ||
        std::memcmp(header.data(), signature.data(), signature.size()) != 0)
        return false;
    // Both values are widened to 64 bits before multiplying. Even two 32-bit maxima plus the
    // header stay below 2^64, so indexOffset cannot wrap.
    std::uint64_t itemSize = littleEndian32(header.data() + 132);
    std::uint64_t count = littleEndian32(header.data() + 136);
    std::uint64_t indexOffset = headerSize + count * itemSize;
    // The first test must come first, or the subtraction could wrap. With 3 items of 100 bytes the
    // index starts at 4096 + 300 = 4396 and needs 48 bytes, so anything shorter than 4444 is
    // refused.
    if (indexOffset > size || count * sizeof(_segmentCacheIndex) > size - indexOffset) return false;
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(count) * sizeof(_segmentCacheIndex));
    if (!entries.empty() && !read(indexOffset, entries.data(), entries.size())) return false;
    itemSize_ = static_cast<std::uint32_t>(itemSize);
    numberOfItems_ = static_cast<std::uint32_t>(count);
    index_.resize(numberOfItems_);
    firstEntryOfKey_.reserve(numberOfItems_);
    for (std::uint32_t i = 0; i < numberOfItems_; ++i) {
        const std::uint8_t* entry = entries.data() + std::size_t(i) * sizeof(_segmentCacheIndex);
        index_[i] = {littleEndian32(entry), littleEndian32(entry + 4), littleEndian32(entry + 8), littleEndian32(entry + 12)};
        // try_emplace leaves an existing key alone, so the lowest index wins among duplicates.
        // Entries not in use stay in index_ but cannot be found by key.
        if (index_[i].inUse != 0) firstEntryOfKey_.try_emplace(index_[i].key, i);
    }
    return true;
}

std::uint32_t iPhotoSegmentCache::itemIndexForKey(std::uint32_t key) const {
    auto found = firstEntryOfKey_.find(key);
    return found == firstEntryOfKey_.end() ? notFound : found->second;
}

ns::Ref<ns::Data> iPhotoSegmentCache::itemBytesAtIndex(std::uint32_t index) const {
    if (index >= numberOfItems_) return nullptr;
    std::uint64_t offset = headerSize + std::uint64_t(index) * itemSize_;
    // Needs no bounds check: readLayout has shown that all items end at or before the index, and
    // data_ is never changed.
    if (data_) return ns::make<ns::Data>(std::vector<std::uint8_t>(data_->span().begin() + static_cast<std::ptrdiff_t>(offset),
                                                                   data_->span().begin() + static_cast<std::ptrdiff_t>(offset + itemSize_)));
    std::vector<std::uint8_t> item(itemSize_);
    // The file may have shrunk since it was opened, so this read can fail although the index was
    // valid.
    if (!file_ || !file_->readAt(offset, item.data(), item.size())) return nullptr;
    return ns::make<ns::Data>(std::move(item));
}

ns::Ref<ns::Data> iPhotoSegmentCache::itemBytesForKey(std::uint32_t key) const {
    std::uint32_t index = itemIndexForKey(key);
    return index == notFound ? nullptr : itemBytesAtIndex(index);
}
