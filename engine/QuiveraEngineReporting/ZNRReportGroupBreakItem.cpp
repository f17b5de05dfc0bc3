#include "QuiveraEngineReporting/ZNRReportGroupBreakItem.h"

#include "QuiveraEngineReporting/ZNRReportGroupSortOrdering.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRReportGroupBreakItem)

void ZNRReportGroupBreakItem::describeClass(ns::ClassBuilder<ZNRReportGroupBreakItem>& b) {
    b.property("keyPath", &ZNRReportGroupBreakItem::keyPath);
    b.method("breaksBetween:and:", &ZNRReportGroupBreakItem::breaksBetween);
}

ns::Ref<ZNRReportGroupBreakItem> ZNRReportGroupBreakItem::breakItem(std::string keyPath) {
    auto item = ns::make<ZNRReportGroupBreakItem>();
    item->keyPath_ = std::move(keyPath);
    return item;
}

bool ZNRReportGroupBreakItem::isSameGroupValue(ns::Object* a, ns::Object* b) {
    if (!a || !b)
        return !a && !b;
    return ZNRReportCompareValues(a, b) == 0;
}

bool ZNRReportGroupBreakItem::breaksBetween(ns::Object* previousRecord, ns::Object* record) const {
    if (!previousRecord)
        return true;
    return !isSameGroupValue(ZNRReportValueForKeyPath(previousRecord, keyPath_).get(),
                             ZNRReportValueForKeyPath(record, keyPath_).get());
}

bool ZNRReportGroupBreakItem::isEqual(const ns::Object* other) const {
    auto* item = ns::dynamicCast<ZNRReportGroupBreakItem>(other);
    return item && item->keyPath_ == keyPath_;
}
