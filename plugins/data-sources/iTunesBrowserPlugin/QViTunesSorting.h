#pragma once
// Sorting the browser's lists by KLTSortOrdering arrays, stably, the way
// KLTSortUsingSortOrderings does, but reading each key once per object and
// comparing prepared values: tens of thousands of songs sort while the user
// waits. Given the library's ranks, texts of the track keys compare as
// their ranks.
#include "foundation/values/Array.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QViTunesLibraryIndex;
class QViTunesSortRanks;

// What the library index knows of the songs an array holds, item by item:
// their keys are then read from the index, not from each song.
struct QViTunesNumberedSongs {
    QViTunesLibraryIndex* index = nullptr;
    std::vector<std::uint32_t> tracks;
    std::vector<int> positions; // a placed song's place, else -1
};

// The bytes that order texts as caseInsensitiveCompare: does (folded) or,
// when `numerical`, as compareStringNumerically: does.
std::string QViTunesPreparedSortText(std::string_view text, bool numerical);

void QViTunesSortUsingOrderings(ns::MutableArray* array, const ns::Array* orderings, QViTunesSortRanks* ranks = nullptr,
                                const QViTunesNumberedSongs* numbered = nullptr);
