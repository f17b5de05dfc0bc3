#pragma once
// Where a running report group stands on one page set: which record (or
// related item) of how many, in which of its groups, and how it is sorted,
// grouped and broken. The report run binds one per entity under
// boundKeyForEntityName, the innermost running group of an entity binding
// last, and the entity's state tokens read it.
#include "foundation/runtime/Object.h"

#include <memory>
#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT ZNRReportGroupState : public ns::Object {
    NS_OBJECT(ZNRReportGroupState, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupState>& b);

    // What a run knows of a group for all its records.
    struct Group {
        std::string entityName;
        std::string name;
        // The sort orderings ("name DESC, city ASC"), group items' and break items' key paths, as text.
        std::string sortedBy;
        std::string groupBy;
        std::string breakOn;
    };

    static std::string boundKeyForEntityName(std::string_view entityName);
    static ns::Ref<ZNRReportGroupState> state(std::shared_ptr<const Group> group);

    // The states a token may show, by name: "entityName", "name", "rowIndex"
    // (from 0), "rowNumber" (from 1), "rowCount", "isAtEnd", "totalledCount"
    // (the records the running totals hold since the last break), "groupIndex"
    // (from 0), "groupNumber", "groupCount", "sortedBy", "groupBy", "breakOn".
    // Nil for any other name.
    ns::Ref<ns::Object> valueForState(std::string_view state) const;

    std::size_t rowIndex = 0;
    std::size_t rowCount = 0;
    std::size_t totalledCount = 0;
    std::size_t groupIndex = 0;
    std::size_t groupCount = 0;

protected:
    ZNRReportGroupState() = default;

private:
    std::shared_ptr<const Group> group_;
};
