#pragma once
// A count that moves whenever the records a report group fetches may have
// changed: a resource's contents read or let go, a group's records, entity,
// fetch limit or document set. What is worked out from fetched records and
// kept between redraws (a chart's points) is worked out again only when the
// count has moved, so a redraw with nothing changed fetches nothing.
#include "foundation/runtime/Object.h"

#include <cstdint>

NS_EXPORT std::uint64_t ZNRMergeDataGeneration();
NS_EXPORT void ZNRMergeDataDidChange();
