#pragma once
// The rows of a database model's entity as its database holds them, read
// at every fetch so a report prints the database as it is now. A database
// that cannot be read gives no rows; why is logged, once while it stays so. Rows given to it later
// (the group's object array) take the database's place.
#include "ZNRKLTEOModelResource.h"

#include "QuiveraEngineReporting/ZNRInMemoryDataSource.h"

class NS_EXPORT ZNREOModelDatabaseDataSource : public ZNRInMemoryDataSource {
    NS_OBJECT(ZNREOModelDatabaseDataSource, ZNRInMemoryDataSource)
    static void describeClass(ns::ClassBuilder<ZNREOModelDatabaseDataSource>& b);

    static ns::Ref<ZNREOModelDatabaseDataSource> dataSource(ZNRKLTEOModelResource* resource, std::string entityName);

    std::string entityName() const override { return entityName_; }
    std::vector<ns::Ref<ns::Object>> fetchObjects() override;

protected:
    ZNREOModelDatabaseDataSource() = default;

private:
    ns::Ref<ZNRKLTEOModelResource> resource_;
    std::string entityName_;
};
