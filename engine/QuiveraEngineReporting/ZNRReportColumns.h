#pragma once
// Records' values read once per key path. A report over many records sorts,
// breaks and totals them: reading a record's value once for each of those,
// instead of once per comparison or per running total, keeps the report's
// cost close to that of a plain sort and sum.
#include "foundation/runtime/Export.h"
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Each record's value at the key path, as ZNRReportValueForKeyPath reads it
// (nil where the record has none).
NS_EXPORT std::vector<ns::Ref<ns::Object>> ZNRReportColumnOfValues(const std::vector<ns::Ref<ns::Object>>& records,
                                                                   std::string_view keyPath);
// Each value's place in the order `compare` gives (negative, 0 or positive),
// from 0: values it takes as equal share a place, so records sort by their
// places as they would by their values. Equal texts are compared once, so
// a column of a few distinct texts costs about a hash lookup per record.
NS_EXPORT std::vector<std::uint32_t> ZNRReportRanksOfValues(const std::vector<ns::Ref<ns::Object>>& values,
                                                            const std::function<int(ns::Object*, ns::Object*)>& compare);
