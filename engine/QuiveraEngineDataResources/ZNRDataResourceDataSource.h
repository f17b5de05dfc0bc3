#pragma once
// The records of one entity of a data resource, read from the resource at
// every fetch, so a report always sees the file as it is now. It holds no
// records of its own: a report group that saves its objects saves none of
// the resource's.
#include "QuiveraEngineReporting/ZNRInMemoryDataSource.h"

#include "QuiveraEngineDataResources/ZNRDataResource.h"

class NS_EXPORT ZNRDataResourceDataSource : public ZNRInMemoryDataSource {
    NS_OBJECT(ZNRDataResourceDataSource, ZNRInMemoryDataSource)
    static void describeClass(ns::ClassBuilder<ZNRDataResourceDataSource>& b);

    static ns::Ref<ZNRDataResourceDataSource> dataSource(ZNRDataResource* resource, std::string entityName);

    std::string entityName() const override { return entityName_; }
    std::vector<ns::Ref<ns::Object>> fetchObjects() override;
    ZNRDataResource* resource() const { return resource_.get(); }

protected:
    ZNRDataResourceDataSource() = default;

private:
    ns::Ref<ZNRDataResource> resource_;
    std::string entityName_;
};
