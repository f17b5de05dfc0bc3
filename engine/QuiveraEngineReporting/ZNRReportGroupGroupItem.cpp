/*
 * Gives a related report group's name object form: the factory makes an item holding the name, and
 * two items are equal when their names are.
 */
#include "QuiveraEngineReporting/ZNRReportGroupGroupItem.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRReportGroupGroupItem)

void ZNRReportGroupGroupItem::describeClass(ns::ClassBuilder<ZNRReportGroupGroupItem>& b) {
    b.property("reportGroupName", &ZNRReportGroupGroupItem::reportGroupName);
}

ns::Ref<ZNRReportGroupGroupItem> ZNRReportGroupGroupItem::groupItem(std::string reportGroupName) {
    auto item = ns::make<ZNRReportGroupGroupItem>();
    item->reportGroupName_ = std::move(reportGroupName);
    return item;
}

// An object of another class is simply unequal, not an error.
bool ZNRReportGroupGroupItem::isEqual(const ns::Object* other) const {
    auto* item = ns::dynamicCast<ZNRReportGroupGroupItem>(other);
    return item && item->reportGroupName_ == reportGroupName_;
}
