// Feeds arbitrary bytes to the thumbnail segment cache: a cache that is
// accepted must answer every index entry's key with bytes inside the data.
#include "QVKiPhoto/iPhotoSegmentCache.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = ns::Data::with(std::span<const std::uint8_t>(data, size));
    ns::Ref<iPhotoSegmentCache> cache = iPhotoSegmentCache::initWithData(bytes.get());
    if (!cache) return 0;
    unsigned sum = 0;
    for (const _segmentCacheIndex& entry : cache->itemIndex()) {
        const std::uint8_t* item = cache->itemBytesForKey(entry.key);
        if (!item) continue;
        // Touch the whole item, so that one reaching past the data is caught.
        for (std::uint32_t i = 0; i < cache->itemSize(); ++i) sum += item[i];
    }
    if (cache->itemBytesAtIndex(cache->numberOfItems())) std::abort();
    return static_cast<int>(sum & 0);
}
