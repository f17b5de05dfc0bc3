// Arbitrary bytes as a thumbnail cache file, read from the file as the
// library does: the cache or nil; every item the index names reads or fails.
#include "QVKiPhoto/iPhotoSegmentCache.h"

#include "../FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("thumbnails");
    auto cache = iPhotoSegmentCache::initWithContentsOfFile(folder.write("Thumb64Segment.data", data, size));
    if (!cache) return 0;
    for (const _segmentCacheIndex& entry : cache->itemIndex()) (void)cache->itemBytesForKey(entry.key);
    (void)cache->itemBytesAtIndex(cache->numberOfItems());
    return 0;
}
