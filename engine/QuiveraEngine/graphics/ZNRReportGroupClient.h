#pragma once
// What a graphic answers when it can be bound to a report group and repeat
// over its records (the binding inspector relies on these, by selector; the
// runtime has no protocol declarations, so conformance is answering all):
//   mergeDataSource / setMergeDataSource:  the group bound to the graphic itself
//   effectiveMergeDataSource               that group, or one inherited from an enclosing graphic
//   iterateByGroup / setIterateByGroup:    repeat once per group rather than per record
//   canIterateReportGroup                  whether it repeats at all
// Tables and matrices (ZNRIteratingContainer) conform; a chart is bound to a
// group but does not repeat, so it does not.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Selector.h"

#include <array>

inline const std::array<ns::SEL, 6>& ZNRReportGroupClientSelectors() {
    static const std::array<ns::SEL, 6> selectors{ns::SEL("mergeDataSource"),      ns::SEL("setMergeDataSource:"),
                                                  ns::SEL("effectiveMergeDataSource"), ns::SEL("iterateByGroup"),
                                                  ns::SEL("setIterateByGroup:"),   ns::SEL("canIterateReportGroup")};
    return selectors;
}

// Whether `object` answers every selector of a report-group client.
inline bool ZNRConformsToReportGroupClient(const ns::Object* object) {
    if (!object)
        return false;
    for (const ns::SEL& selector : ZNRReportGroupClientSelectors())
        if (!object->respondsToSelector(selector))
            return false;
    return true;
}
