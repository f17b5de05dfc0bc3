/*
 * Keeps one process-wide counter, starting at 1, that each reported change raises by one,
 * atomically across threads.
 */
#include "QuiveraEngine/resources/ZNRMergeDataGeneration.h"

#include <atomic>

namespace {
std::atomic<std::uint64_t> mergeDataGeneration{1};
}

std::uint64_t ZNRMergeDataGeneration() { return mergeDataGeneration.load(std::memory_order_acquire); }

void ZNRMergeDataDidChange() { mergeDataGeneration.fetch_add(1, std::memory_order_acq_rel); }
