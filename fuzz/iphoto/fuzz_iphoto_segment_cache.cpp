// Feeds arbitrary bytes to the thumbnail segment cache: a cache that is
// accepted must answer the key of every entry in use with a whole item.
#include "QVKiPhoto/iPhotoSegmentCache.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = ns::Data::with(std::span<const std::uint8_t>(data, size));
    ns::Ref<iPhotoSegmentCache> cache = iPhotoSegmentCache::initWithData(bytes.get());
    if (!cache) return 0;
    for (const _segmentCacheIndex& entry : cache->itemIndex()) {
        ns::Ref<ns::Data> item = cache->itemBytesForKey(entry.key);
        if (entry.inUse && (!item || item->length() != cache->itemSize())) std::abort();
    }
    if (cache->itemBytesAtIndex(cache->numberOfItems())) std::abort();
    return 0;
}
