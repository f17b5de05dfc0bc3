#pragma once
// One key of a report group's record order. Missing values (nil or null)
// come before every value in ascending order and after them in descending.
#include "foundation/runtime/Object.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT ZNRReportGroupSortOrdering : public ns::Object {
    NS_OBJECT(ZNRReportGroupSortOrdering, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupSortOrdering>& b);

    static ns::Ref<ZNRReportGroupSortOrdering> sortOrdering(std::string keyPath, bool ascending = true);

    const std::string& keyPath() const { return keyPath_; }
    bool isAscending() const { return ascending_; }
    // Orders two records by this key: negative, 0 or positive.
    int compareObjects(ns::Object* a, ns::Object* b) const;

    bool isEqual(const ns::Object* other) const override;

protected:
    ZNRReportGroupSortOrdering() = default;

private:
    std::string keyPath_;
    bool ascending_ = true;
};

// A record's value at a key path; nil for a missing key or null. Records come
// from outside, so a key they lack is no error.
NS_EXPORT ns::Ref<ns::Object> ZNRReportValueForKeyPath(ns::Object* record, std::string_view keyPath);
// Orders values: nil first, numbers by value, text by ZNRBaseReportGroup::compareLogically,
// dates by time; values of different kinds by class name so the order is total.
NS_EXPORT int ZNRReportCompareValues(ns::Object* a, ns::Object* b);
