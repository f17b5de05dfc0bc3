#pragma once
// A report group over objects given to it (an array of dictionaries, a
// plug-in's records): its data source is an in-memory one of its entity.
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRInMemoryDataSource.h"
#include "QuiveraEngineReporting/ZNRRecordTable.h"

class NS_EXPORT ZNRInMemoryReportGroup : public ZNRBaseReportGroup {
    NS_OBJECT(ZNRInMemoryReportGroup, ZNRBaseReportGroup)
    static void describeClass(ns::ClassBuilder<ZNRInMemoryReportGroup>& b);

    static ns::Ref<ZNRInMemoryReportGroup> reportGroup(std::string name, std::string entityName);

    void setObjectArray(std::vector<ns::Ref<ns::Object>> objects);
    // The table's records (many records of one shape, held compactly).
    void setRecordTable(const ZNRRecordTable& table) { setObjectArray(table.records()); }
    std::vector<ns::Ref<ns::Object>> objectArray() const;

protected:
    ZNRInMemoryReportGroup() = default;
};
