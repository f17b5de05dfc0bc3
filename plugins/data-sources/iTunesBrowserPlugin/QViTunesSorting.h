#pragma once
// Sorting the browser's lists by KLTSortOrdering arrays, stably, the way
// KLTSortUsingSortOrderings does, but reading each key once per object and
// comparing prepared values: tens of thousands of songs sort while the user
// waits.
#include "foundation/values/Array.h"

void QViTunesSortUsingOrderings(ns::MutableArray* array, const ns::Array* orderings);
