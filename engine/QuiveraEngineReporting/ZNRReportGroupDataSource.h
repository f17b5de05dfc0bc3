#pragma once
// Where a report group's records come from: an entity's objects, fetched
// whole. Data sources of plug-ins (databases, address books, music
// libraries) implement the same two questions.
#include "foundation/runtime/Object.h"

#include <string>
#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT ZNRReportGroupDataSource : public ns::Object {
    NS_OBJECT(ZNRReportGroupDataSource, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupDataSource>& b);

    virtual std::string entityName() const = 0;
    virtual std::vector<ns::Ref<ns::Object>> fetchObjects() = 0;

protected:
    ZNRReportGroupDataSource() = default;
};
