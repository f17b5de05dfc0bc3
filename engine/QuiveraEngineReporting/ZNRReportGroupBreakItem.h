#pragma once
// A break of a report group: records are grouped by the value of a merge
// token (its key path in each record), and a new group starts where the
// value changes under the item's comparison (ZNRReportGroupComparison;
// equality unless chosen otherwise). A report group's group items are break
// items too: they cut the records into the groups that a container iterating
// by group repeats over and that the group tokens count.
#include "QuiveraEngineReporting/ZNRReportGroupComparison.h"

#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include <string>

class NS_EXPORT ZNRReportGroupBreakItem : public ns::Object {
    NS_OBJECT(ZNRReportGroupBreakItem, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupBreakItem>& b);

    // A new item on the token with the default comparison (equality).
    static ns::Ref<ZNRReportGroupBreakItem> reportGroupBreakItemWithMergeToken(ZNRMergeToken* token);
    // Raises NSInvalidArgumentException for a nil token or a name of no comparison.
    static ns::Ref<ZNRReportGroupBreakItem> breakItemWithMergeToken(ZNRMergeToken* token,
                                                                    std::string_view comparisonName);
    // An item on a key path of the entity's records (a plain token for it).
    static ns::Ref<ZNRReportGroupBreakItem> breakItem(std::string keyPath,
                                                      std::string_view comparisonName = ZNRReportGroupComparison::equalName,
                                                      std::string entityName = {});

    ZNRMergeToken* mergeToken() const { return mergeToken_.get(); }
    const std::string& keyPath() const { return mergeToken_->keyPath(); }
    const std::string& comparisonName() const { return comparison_->name(); }
    ZNRReportGroupComparison* comparison() const { return comparison_; }
    const std::string& valueClassName() const { return mergeToken_->valueClassName(); }

    // Whether two break values belong to the same group.
    bool isSameGroupValue(ns::Object* a, ns::Object* b) const;
    bool breaksBetween(ns::Object* previousRecord, ns::Object* record) const;
    // Orders two records by this break's value, so that a group's records come together.
    int compareRecords(ns::Object* a, ns::Object* b) const;
    // Orders two break values (nil first) as compareRecords orders their records.
    int compareValues(ns::Object* a, ns::Object* b) const;

    bool isEqual(const ns::Object* other) const override;

protected:
    ZNRReportGroupBreakItem() = default;

private:
    ZNRReportGroupBreakItem* initWithMergeTokenComparisonName(ZNRMergeToken* token, std::string_view comparisonName);

    ns::Ref<ZNRMergeToken> mergeToken_;
    ZNRReportGroupComparison* comparison_ = nullptr;
};
