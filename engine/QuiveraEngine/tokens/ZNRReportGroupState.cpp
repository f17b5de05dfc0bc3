/*
 * Answers questions about a running report group by state name. The position and count fields are
 * public and set from outside, while the texts come from a shared, read-only Group handed to
 * state(). Row and group numbers and the end flag are worked out from the fields at each call, so
 * they follow any change to them.
 */
#include "QuiveraEngine/tokens/ZNRReportGroupState.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

NS_DEFINE_CLASS(ZNRReportGroupState)

void ZNRReportGroupState::describeClass(ns::ClassBuilder<ZNRReportGroupState>& b) {
    b.method("valueForState:", &ZNRReportGroupState::valueForState);
}

std::string ZNRReportGroupState::boundKeyForEntityName(std::string_view entityName) {
    std::string key = "@reportGroup.";
    key += entityName;
    return key;
}

ns::Ref<ZNRReportGroupState> ZNRReportGroupState::state(std::shared_ptr<const Group> group) {
    auto made = ns::make<ZNRReportGroupState>();
    made->group_ = std::move(group);
    return made;
}

// With rowIndex 4 and rowCount 5, "rowNumber" gives 5 and "isAtEnd" true. A rowCount of 0 never
// counts as at the end, since rowIndex + 1 is then compared with 0.
ns::Ref<ns::Object> ZNRReportGroupState::valueForState(std::string_view state) const {
    auto number = [](std::size_t value) -> ns::Ref<ns::Object> { return ns::Number::withUnsigned(value); };
    if (state == "rowIndex") return number(rowIndex);
    if (state == "rowNumber") return number(rowIndex + 1);
    if (state == "rowCount") return number(rowCount);
    if (state == "isAtEnd") return ns::Number::withBool(rowIndex + 1 == rowCount);
    if (state == "totalledCount") return number(totalledCount);
    if (state == "groupIndex") return number(groupIndex);
    if (state == "groupNumber") return number(groupIndex + 1);
    if (state == "groupCount") return number(groupCount);
    // The states above need no Group, but the texts below do, so a state made with a null group
    // gives nil for them.
    if (!group_) return nullptr;
    if (state == "entityName") return ns::String::with(group_->entityName);
    if (state == "name") return ns::String::with(group_->name);
    if (state == "sortedBy") return ns::String::with(group_->sortedBy);
    if (state == "groupBy") return ns::String::with(group_->groupBy);
    if (state == "breakOn") return ns::String::with(group_->breakOn);
    return nullptr;
}
