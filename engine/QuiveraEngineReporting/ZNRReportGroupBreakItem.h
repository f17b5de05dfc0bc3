#pragma once
// A break of a report group: records are grouped by the value at the key
// path, and a new group starts where the value changes. Two missing values
// are the same group; a missing value and a value are not.
#include "foundation/runtime/Object.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT ZNRReportGroupBreakItem : public ns::Object {
    NS_OBJECT(ZNRReportGroupBreakItem, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupBreakItem>& b);

    static ns::Ref<ZNRReportGroupBreakItem> breakItem(std::string keyPath);

    const std::string& keyPath() const { return keyPath_; }
    // Whether two break values belong to the same group.
    static bool isSameGroupValue(ns::Object* a, ns::Object* b);
    bool breaksBetween(ns::Object* previousRecord, ns::Object* record) const;

    bool isEqual(const ns::Object* other) const override;

protected:
    ZNRReportGroupBreakItem() = default;

private:
    std::string keyPath_;
};
