/*
 * Orders records by the value each has at a key path. compareObjects reads both values through
 * ZNRReportValueForKeyPath, which turns whatever is missing into nil, and ZNRReportCompareValues
 * ranks them. Both functions also stand alone, and report totals use the comparison for their
 * minimum and maximum.
 */
#include "QuiveraEngineReporting/ZNRReportGroupSortOrdering.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <cstring>

NS_DEFINE_CLASS(ZNRReportGroupSortOrdering)

void ZNRReportGroupSortOrdering::describeClass(ns::ClassBuilder<ZNRReportGroupSortOrdering>& b) {
    b.property("keyPath", &ZNRReportGroupSortOrdering::keyPath)
        .property("isAscending", &ZNRReportGroupSortOrdering::isAscending);
}

ns::Ref<ZNRReportGroupSortOrdering> ZNRReportGroupSortOrdering::sortOrdering(std::string keyPath, bool ascending) {
    auto ordering = ns::make<ZNRReportGroupSortOrdering>();
    ordering->keyPath_ = std::move(keyPath);
    ordering->ascending_ = ascending;
    return ordering;
}

int ZNRReportGroupSortOrdering::compareObjects(ns::Object* a, ns::Object* b) const {
    int order = ZNRReportCompareValues(ZNRReportValueForKeyPath(a, keyPath_).get(),
                                       ZNRReportValueForKeyPath(b, keyPath_).get());
    // Turning the sign also moves missing values, from the front to the back.
    return ascending_ ? order : -order;
}

bool ZNRReportGroupSortOrdering::isEqual(const ns::Object* other) const {
    auto* ordering = ns::dynamicCast<ZNRReportGroupSortOrdering>(other);
    return ordering && ordering->keyPath_ == keyPath_ && ordering->ascending_ == ascending_;
}

ns::Ref<ns::Object> ZNRReportValueForKeyPath(ns::Object* record, std::string_view keyPath) {
    if (!record || keyPath.empty())
        return nullptr;
    // A raised exception counts as a missing value, so one odd record does not stop a whole sort.
    try {
        auto value = record->valueForKeyPath(keyPath);
        return ns::isa<ns::Null>(value.get()) ? nullptr : value;
    } catch (const ns::Exception&) {
        return nullptr;
    }
}

// Casting a difference to int would lose fractions: dates 0.4 seconds apart would come out equal.
static int sign(double v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int ZNRReportCompareValues(ns::Object* a, ns::Object* b) {
    // With only b present this gives 0 - 1 = -1; with both missing, 0.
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
            return sign(da->timeIntervalSinceReferenceDate() - db->timeIntervalSinceReferenceDate());
    // Reached by mixed pairs, such as a number and a string, and by kinds without a rule above.
    // Within one class the descriptions decide.
    int byClass = std::strcmp(a->isa()->name().c_str(), b->isa()->name().c_str());
    if (byClass != 0)
        return byClass < 0 ? -1 : 1;
    int byText = a->description().compare(b->description());
    return byText < 0 ? -1 : byText > 0 ? 1 : 0;
}
