/*
 * Checks the reader of a thumbnail segment cache, a header and index of keys followed by items of
 * one fixed size. A key is looked up in the index to get a position, and the position gives the
 * item's bytes. Most tests build the cache bytes with a fixture helper and open them from memory;
 * the rest go through a file in the temporary directory. A source that can't be a whole cache
 * yields null on opening, and a missed lookup yields notFound or null bytes.
 */
#include "QVKiPhoto/iPhotoSegmentCache.h"
#include "foundation/files/SystemFolders.h"
#include "tools/iphoto_fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace iphoto_fixtures;

namespace {
ns::Ref<iPhotoSegmentCache> cacheOf(const Bytes& bytes) { return iPhotoSegmentCache::initWithData(ns::Data::with(bytes).get()); }
} // namespace

TEST(iPhotoSegmentCache, FindsItemsThroughTheIndexFirstValidEntryWinning) {
    // Each pair is a valid flag and a key. Key 9 skips position 1, whose flag is 0, and is found
    // at 2; key 5 appears at 0 and 3, and the earlier one wins.
    auto cache = cacheOf(segmentCache(16384, {{1, 5}, {0, 9}, {1, 9}, {1, 5}}));
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->numberOfItems(), 4u);
    EXPECT_EQ(cache->itemSize(), 16384u);
    EXPECT_EQ(cache->itemIndexForKey(5), 0u);
    EXPECT_EQ(cache->itemIndexForKey(9), 2u);
    EXPECT_EQ(cache->itemIndexForKey(77), iPhotoSegmentCache::notFound);
    EXPECT_TRUE(cache->itemBytesForKey(9)->isEqual(cache->itemBytesAtIndex(2).get()));
    EXPECT_EQ(cache->itemBytesAtIndex(3)->span()[100], 3);
    // With four items the last position is 3, so 4 is the first one out of range.
    EXPECT_EQ(cache->itemBytesAtIndex(4), nullptr);
    EXPECT_EQ(cache->itemBytesForKey(77), nullptr);
    EXPECT_EQ(cache->itemIndex()[2].key, 9u);
}

// Key 0 is the telling one to ask for, as it would match an index slot that was merely zeroed.
TEST(iPhotoSegmentCache, EmptyCacheMissesEveryKey) {
    auto cache = cacheOf(segmentCache(16384, {}));
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->itemIndexForKey(0), iPhotoSegmentCache::notFound);
}

// Starts from one good cache and spoils a copy in a single way each time, so a refusal can be put
// down to that change.
TEST(iPhotoSegmentCache, RefusesWrongSignatureAndHeadersBeyondTheData) {
    Bytes good = segmentCache(64, {{1, 1}, {1, 2}});
    Bytes badSignature = good;
    badSignature[17] = 'f';
    EXPECT_FALSE(cacheOf(badSignature));
    EXPECT_FALSE(cacheOf(Bytes(good.begin(), good.begin() + 4000)));
    // One byte short is enough to refuse, because the last item would be incomplete.
    EXPECT_FALSE(cacheOf(Bytes(good.begin(), good.end() - 1)));
    Bytes hugeCount = good;
    hugeCount[139] = 0x7f;
    EXPECT_FALSE(cacheOf(hugeCount));
    Bytes hugeItems = good;
    hugeItems[135] = 0xff;
    EXPECT_FALSE(cacheOf(hugeItems));
    EXPECT_FALSE(iPhotoSegmentCache::initWithData(nullptr));
}

TEST(iPhotoSegmentCache, ReadsItemsFromAFile) {
    std::string path = ns::temporaryDirectory() + "/Thumb64Segment.data";
    writeFile(path, segmentCache(16384, {{1, 42}}));
    auto cache = iPhotoSegmentCache::initWithContentsOfFile(path);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->itemBytesForKey(42)->span()[3], 40);
    EXPECT_FALSE(iPhotoSegmentCache::initWithContentsOfFile(path + ".missing"));
    // A directory can be opened on POSIX systems but is not a cache file, so it has to be refused
    // too.
    EXPECT_FALSE(iPhotoSegmentCache::initWithContentsOfFile(ns::temporaryDirectory()));
}

// Another program may shorten the cache while the library is open: a mapped
// file would then fault on the next read; a read just comes up short.
TEST(iPhotoSegmentCache, SurvivesTheFileShrinkingWhileOpen) {
    std::string path = ns::temporaryDirectory() + "/Thumb64Segment.data";
    writeFile(path, segmentCache(16384, {{1, 42}, {1, 43}}));
    auto cache = iPhotoSegmentCache::initWithContentsOfFile(path);
    ASSERT_TRUE(cache);
    // The 4096 bytes left are fewer than one item of 16384, so neither key can be read in full and
    // both give null.
    ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
    EXPECT_FALSE(cache->itemBytesForKey(43));
    EXPECT_FALSE(cache->itemBytesForKey(42));
}

TEST(iPhotoSegmentCache, RefusesANamedPipeWithoutWaiting) {
    std::string path = ns::temporaryDirectory() + "/Thumb64Segment.data";
    ::unlink(path.c_str()); // an earlier test's cache file, when tests share a process
    // Opening a pipe for reading normally blocks until a writer arrives. None does here, so a
    // reader that waited would hang the test.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(iPhotoSegmentCache::initWithContentsOfFile(path));
    ::unlink(path.c_str());
}
