#pragma once
// A data source over objects held in memory (dictionaries, kept as a
// `ZNRRecordTable`'s records, or any objects that answer their keys).
// `processObjects` is the hook a subclass uses to adapt what it was given
// (it sees every fetch's objects; the base keeps them).
#include "QuiveraEngineReporting/ZNRReportGroupDataSource.h"

class NS_EXPORT ZNRInMemoryDataSource : public ZNRReportGroupDataSource {
    NS_OBJECT(ZNRInMemoryDataSource, ZNRReportGroupDataSource)
    static void describeClass(ns::ClassBuilder<ZNRInMemoryDataSource>& b);

    static ns::Ref<ZNRInMemoryDataSource> initWithEntityName(std::string entityName);

    std::string entityName() const override { return entityName_; }
    std::vector<ns::Ref<ns::Object>> fetchObjects() override;
    virtual std::vector<ns::Ref<ns::Object>> processObjects(std::vector<ns::Ref<ns::Object>> objects) { return objects; }

    const std::vector<ns::Ref<ns::Object>>& objects() const { return objects_; }
    void setObjects(std::vector<ns::Ref<ns::Object>> objects);

protected:
    ZNRInMemoryDataSource() = default;

private:
    std::string entityName_;
    std::vector<ns::Ref<ns::Object>> objects_;
};
