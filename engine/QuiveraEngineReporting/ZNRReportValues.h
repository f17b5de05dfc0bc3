#pragma once
// How reports read and order their records' values.
#include "foundation/runtime/Export.h"
#include "foundation/runtime/Object.h"

#include <string_view>

class KLTSortOrdering;

// A record's value at a key path; nil for a missing key or null. Records come
// from outside, so a key they lack is no error.
NS_EXPORT ns::Ref<ns::Object> ZNRReportValueForKeyPath(ns::Object* record, std::string_view keyPath);
// Orders values: nil first, numbers by value, text by ZNRBaseReportGroup::compareLogically,
// dates by time; values of different kinds by class name so the order is total.
NS_EXPORT int ZNRReportCompareValues(ns::Object* a, ns::Object* b);
// Orders two records by a sort ordering's key. The named orders (ascending,
// descending and their ignore-case forms) order values as reports do (so
// text is case folded in each); another selector compares as the ordering
// itself does.
NS_EXPORT int ZNRReportCompareRecords(const KLTSortOrdering& ordering, ns::Object* a, ns::Object* b);
// Orders two values of the ordering's key as ZNRReportCompareRecords orders their records.
NS_EXPORT int ZNRReportCompareValuesByOrdering(const KLTSortOrdering& ordering, ns::Object* a, ns::Object* b);
// Whether an ordering sorts its key from the greatest value down.
NS_EXPORT bool ZNRReportSortOrderingIsDescending(const KLTSortOrdering& ordering);
