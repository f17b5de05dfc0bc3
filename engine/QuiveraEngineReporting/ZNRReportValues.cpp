/*
 * Reads a value out of a record by key path and gives reports one way to compare such values.
 * Comparing two records fetches both values and passes them to the value comparison, so sorting
 * records and sorting bare values agree. Direction comes from two places, the selector's name and
 * the ordering's ascending flag, which are combined before the sign of a result is flipped.
 */
#include "QuiveraEngineReporting/ZNRReportValues.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <cstring>

ns::Ref<ns::Object> ZNRReportValueForKeyPath(ns::Object* record, std::string_view keyPath) {
    if (!record || keyPath.empty())
        return nullptr;
    try {
        auto value = record->valueForKeyPath(keyPath);
        // A null object becomes nil here, so callers have one test for a missing value.
        return ns::isa<ns::Null>(value.get()) ? nullptr : value;
    } catch (const ns::Exception&) {
        return nullptr;
    }
}

static int reportValueSign(double v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int ZNRReportCompareValues(ns::Object* a, ns::Object* b) {
    // Nil against a value gives 0 - 1 = -1, two nils give 0.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    if (auto* na = ns::dynamicCast<ns::Number>(a))
        if (auto* nb = ns::dynamicCast<ns::Number>(b))
            return static_cast<int>(na->compare(nb));
    if (auto* sa = ns::dynamicCast<ns::String>(a))
        if (auto* sb = ns::dynamicCast<ns::String>(b))
            return ZNRBaseReportGroup::compareLogically(sa->string(), sb->string());
    if (auto* da = ns::dynamicCast<ns::Date>(a))
        if (auto* db = ns::dynamicCast<ns::Date>(b))
            return reportValueSign(da->timeIntervalSinceReferenceDate() - db->timeIntervalSinceReferenceDate());
    // Reached by mixed pairs, such as a number against text, and by kinds not handled above; the
    // description decides only within one class.
    int byClass = std::strcmp(a->isa()->name().c_str(), b->isa()->name().c_str());
    if (byClass != 0)
        return byClass < 0 ? -1 : 1;
    int byText = a->description().compare(b->description());
    return byText < 0 ? -1 : byText > 0 ? 1 : 0;
}

namespace {

enum class NamedReportOrder { none, ascending, descending };

NamedReportOrder namedReportOrder(const KLTSortOrdering& ordering) {
    const std::string& selector = ordering.selector().name();
    if (selector == "compareAscending:" || selector == "compareCaseInsensitiveAscending:")
        return NamedReportOrder::ascending;
    if (selector == "compareDescending:" || selector == "compareCaseInsensitiveDescending:")
        return NamedReportOrder::descending;
    return NamedReportOrder::none;
}

} // namespace

bool ZNRReportSortOrderingIsDescending(const KLTSortOrdering& ordering) {
    // Two reversals cancel: a descending selector with ascending() false gives true == false, so
    // the key sorts upwards.
    return (namedReportOrder(ordering) == NamedReportOrder::descending) == ordering.ascending();
}

int ZNRReportCompareRecords(const KLTSortOrdering& ordering, ns::Object* a, ns::Object* b) {
    return ZNRReportCompareValuesByOrdering(ordering, ZNRReportValueForKeyPath(a, ordering.key()).get(),
                                            ZNRReportValueForKeyPath(b, ordering.key()).get());
}

int ZNRReportCompareValuesByOrdering(const KLTSortOrdering& ordering, ns::Object* left, ns::Object* right) {
    if (namedReportOrder(ordering) == NamedReportOrder::none) {
        int order = static_cast<int>(KLTCompareValues(left, right, ordering.selector()));
        return ordering.ascending() ? order : -order;
    }
    int order = ZNRReportCompareValues(left, right);
    // Flipping the sign also moves nil, which comes last in a descending sort.
    return ZNRReportSortOrderingIsDescending(ordering) ? -order : order;
}
