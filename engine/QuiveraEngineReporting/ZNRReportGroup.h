#pragma once
// The report group the engine makes for a resource that names no class of
// its own: records handed to it, as an in-memory group keeps them.
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

class NS_EXPORT ZNRReportGroup : public ZNRInMemoryReportGroup {
    NS_OBJECT(ZNRReportGroup, ZNRInMemoryReportGroup)
    static void describeClass(ns::ClassBuilder<ZNRReportGroup>& b);

protected:
    ZNRReportGroup() = default;
};
