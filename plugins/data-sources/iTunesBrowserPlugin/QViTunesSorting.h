#pragma once
// Sorting the browser's lists by KLTSortOrdering arrays, stably, the way
// KLTSortUsingSortOrderings does, but reading each key once per object and
// comparing prepared values: tens of thousands of songs sort while the user
// waits. Given the library's ranks, texts of the track keys compare as
// their ranks.
#include "foundation/values/Array.h"

#include <string>
#include <string_view>

class QViTunesSortRanks;

// The bytes that order texts as caseInsensitiveCompare: does (folded) or,
// when `numerical`, as compareStringNumerically: does.
std::string QViTunesPreparedSortText(std::string_view text, bool numerical);

void QViTunesSortUsingOrderings(ns::MutableArray* array, const ns::Array* orderings, QViTunesSortRanks* ranks = nullptr);
