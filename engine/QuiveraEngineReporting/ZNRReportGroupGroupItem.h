#pragma once
// A related report group shown with each record of its group: its items are
// the values at the related group's key path from the record (a to-many
// relation), sorted and limited as that group says, with its totals.
#include "foundation/runtime/Object.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT ZNRReportGroupGroupItem : public ns::Object {
    NS_OBJECT(ZNRReportGroupGroupItem, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupGroupItem>& b);

    static ns::Ref<ZNRReportGroupGroupItem> groupItem(std::string reportGroupName);

    const std::string& reportGroupName() const { return reportGroupName_; }

    bool isEqual(const ns::Object* other) const override;

protected:
    ZNRReportGroupGroupItem() = default;

private:
    std::string reportGroupName_;
};
