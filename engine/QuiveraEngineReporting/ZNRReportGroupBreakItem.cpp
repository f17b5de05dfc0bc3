/*
 * Pairs a merge token, which says where the value lies in a record, with a comparison, which says
 * when two values belong together. The record methods read both records at the token's key path
 * and pass the values to the value methods. Those settle nil themselves and leave the rest to the
 * comparison, so a result of 0 from ordering and "same group" agree. The factories all end in
 * initWithMergeTokenComparisonName, which must succeed before the accessors are used, as they
 * dereference both members.
 */
#include "QuiveraEngineReporting/ZNRReportGroupBreakItem.h"

#include "QuiveraEngineReporting/ZNRReportValues.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRReportGroupBreakItem)

void ZNRReportGroupBreakItem::describeClass(ns::ClassBuilder<ZNRReportGroupBreakItem>& b) {
    NS_METHODS(b, mergeToken, keyPath, comparisonName, valueClassName);
    b.method("initWithMergeToken:comparisonName:", &ZNRReportGroupBreakItem::initWithMergeTokenComparisonName)
        .method("breaksBetween:and:", &ZNRReportGroupBreakItem::breaksBetween)
        .classMethod("comparisonNames", +[] { return ns::Array::withStrings(ZNRReportGroupComparison::comparisonNames()); })
        .classMethod("comparisonForName:", &ZNRReportGroupComparison::comparisonForName)
        .classMethod("comparison:isValidForValueClass:",
                     +[](ZNRReportGroupComparison* comparison, ns::Class* valueClass) {
                         // A nil comparison is never valid. A nil value class becomes an empty
                         // name, which allows every comparison.
                         return comparison &&
                                comparison->isValidForValueClassName(valueClass ? valueClass->name() : std::string());
                     })
        .classMethod("reportGroupBreakItemWithMergeToken:", &ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken);
}

// Both arguments are checked before either member is set, so a raise leaves the item unchanged.
// The comparison is a shared instance that lives on in comparisonForName's list, hence the plain
// pointer.
ZNRReportGroupBreakItem* ZNRReportGroupBreakItem::initWithMergeTokenComparisonName(ZNRMergeToken* token,
                                                                                 std::string_view comparisonName) {
    if (!token)
        ns::raise(ns::NSInvalidArgumentException, "a break item needs a merge token");
    auto* comparison = ZNRReportGroupComparison::comparisonForName(comparisonName);
    if (!comparison)
        ns::raise(ns::NSInvalidArgumentException, "no break comparison named \"%@\"", std::string(comparisonName));
    mergeToken_ = token;
    comparison_ = comparison;
    return this;
}

ns::Ref<ZNRReportGroupBreakItem> ZNRReportGroupBreakItem::breakItemWithMergeToken(ZNRMergeToken* token,
                                                                                  std::string_view comparisonName) {
    auto item = ns::make<ZNRReportGroupBreakItem>();
    item->initWithMergeTokenComparisonName(token, comparisonName);
    return item;
}

ns::Ref<ZNRReportGroupBreakItem> ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(ZNRMergeToken* token) {
    return breakItemWithMergeToken(token, ZNRReportGroupComparison::equalName);
}

ns::Ref<ZNRReportGroupBreakItem> ZNRReportGroupBreakItem::breakItem(std::string keyPath,
                                                                    std::string_view comparisonName,
                                                                    std::string entityName) {
    // No value class is given, since a bare key path tells nothing about the type of its values.
    auto token = ZNRMergeToken::mergeToken(std::move(entityName), std::move(keyPath), {});
    return breakItemWithMergeToken(token.get(), comparisonName);
}

bool ZNRReportGroupBreakItem::isSameGroupValue(ns::Object* a, ns::Object* b) const {
    if (!a || !b)
        return !a && !b;
    return comparison_->isSameGroup(a, b);
}

// Looks only at two neighbours, so the records must already be sorted by this break: values A, B,
// A would start three groups, not two. A nil previous record stands for the start of the list,
// where a group always opens.
bool ZNRReportGroupBreakItem::breaksBetween(ns::Object* previousRecord, ns::Object* record) const {
    if (!previousRecord)
        return true;
    return !isSameGroupValue(ZNRReportValueForKeyPath(previousRecord, keyPath()).get(),
                             ZNRReportValueForKeyPath(record, keyPath()).get());
}

int ZNRReportGroupBreakItem::compareRecords(ns::Object* a, ns::Object* b) const {
    return compareValues(ZNRReportValueForKeyPath(a, keyPath()).get(), ZNRReportValueForKeyPath(b, keyPath()).get());
}

int ZNRReportGroupBreakItem::compareValues(ns::Object* a, ns::Object* b) const {
    // Nil sorts first: nil against a value gives 0 - 1 = -1, a value against nil gives 1, and two
    // nils give 0.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    return comparison_->compareValues(a, b);
}

// Comparing the comparisons by pointer is enough, because each name has a single shared instance.
bool ZNRReportGroupBreakItem::isEqual(const ns::Object* other) const {
    auto* item = ns::dynamicCast<ZNRReportGroupBreakItem>(other);
    return item && item->comparison_ == comparison_ && item->mergeToken_->isEqual(mergeToken_.get());
}
