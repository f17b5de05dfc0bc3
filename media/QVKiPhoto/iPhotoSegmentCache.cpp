#include "QVKiPhoto/iPhotoSegmentCache.h"

#include "foundation/runtime/ClassBuilder.h"

#include <cstring>

NS_DEFINE_CLASS(iPhotoSegmentCache)

namespace {
constexpr std::string_view signature = "iPhotoSegmentCache";
constexpr std::size_t headerSize = 4096;

std::uint32_t littleEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
} // namespace

ns::Ref<iPhotoSegmentCache> iPhotoSegmentCache::initWithContentsOfFile(const std::string& path) {
    auto mapped = KLTMappedFile::mapFile(path);
    if (!mapped) return nullptr;
    auto cache = ns::make<iPhotoSegmentCache>();
    if (!cache->setBytes(mapped->bytes())) return nullptr;
    cache->mapped_ = std::move(mapped);
    return cache;
}

ns::Ref<iPhotoSegmentCache> iPhotoSegmentCache::initWithData(ns::Data* data) {
    if (!data) return nullptr;
    auto cache = ns::make<iPhotoSegmentCache>();
    cache->data_ = ns::make<ns::Data>(std::vector<std::uint8_t>(data->span().begin(), data->span().end()));
    if (!cache->setBytes(cache->data_->span())) return nullptr;
    return cache;
}

bool iPhotoSegmentCache::setBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < headerSize || std::memcmp(bytes.data(), signature.data(), signature.size()) != 0)
        return false;
    std::uint64_t itemSize = littleEndian32(bytes.data() + 132);
    std::uint64_t count = littleEndian32(bytes.data() + 136);
    std::uint64_t indexOffset = headerSize + count * itemSize;
    if (indexOffset > bytes.size() || count * sizeof(_segmentCacheIndex) > bytes.size() - indexOffset) return false;
    // The index is read in place, so it must be aligned for its words.
    if ((reinterpret_cast<std::uintptr_t>(bytes.data()) + indexOffset) % alignof(_segmentCacheIndex) != 0) return false;
    bytes_ = bytes;
    itemSize_ = static_cast<std::uint32_t>(itemSize);
    numberOfItems_ = static_cast<std::uint32_t>(count);
    index_ = {reinterpret_cast<const _segmentCacheIndex*>(bytes.data() + indexOffset), numberOfItems_};
    firstEntryOfKey_.reserve(numberOfItems_);
    for (std::uint32_t i = 0; i < numberOfItems_; ++i) {
        const std::uint8_t* entry = bytes.data() + indexOffset + i * sizeof(_segmentCacheIndex);
        if (littleEndian32(entry) != 0) firstEntryOfKey_.try_emplace(littleEndian32(entry + 8), i);
    }
    return true;
}

std::uint32_t iPhotoSegmentCache::itemIndexForKey(std::uint32_t key) const {
    auto found = firstEntryOfKey_.find(key);
    return found == firstEntryOfKey_.end() ? notFound : found->second;
}

const std::uint8_t* iPhotoSegmentCache::itemBytesAtIndex(std::uint32_t index) const {
    if (index >= numberOfItems_) return nullptr;
    return bytes_.data() + headerSize + static_cast<std::size_t>(index) * itemSize_;
}

const std::uint8_t* iPhotoSegmentCache::itemBytesForKey(std::uint32_t key) const {
    std::uint32_t index = itemIndexForKey(key);
    return index == notFound ? nullptr : itemBytesAtIndex(index);
}
