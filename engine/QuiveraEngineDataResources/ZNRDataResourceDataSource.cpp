/*
 * Feeds a report with one entity's records by asking the resource again at each fetch and passing
 * the answer through the inherited processObjects.
 */
#include "QuiveraEngineDataResources/ZNRDataResourceDataSource.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRDataResourceDataSource)

void ZNRDataResourceDataSource::describeClass(ns::ClassBuilder<ZNRDataResourceDataSource>& b) {
    b.method("resource", &ZNRDataResourceDataSource::resource);
}

ns::Ref<ZNRDataResourceDataSource> ZNRDataResourceDataSource::dataSource(ZNRDataResource* resource,
                                                                         std::string entityName) {
    auto source = ns::make<ZNRDataResourceDataSource>();
    source->resource_ = resource;
    source->entityName_ = std::move(entityName);
    return source;
}

std::vector<ns::Ref<ns::Object>> ZNRDataResourceDataSource::fetchObjects() {
    // Without a resource an empty list still goes through processObjects, so both cases take the
    // same path. A failed load also arrives here as an empty list, with no reason attached.
    return processObjects(resource_ ? resource_->recordsForEntityName(entityName_) : std::vector<ns::Ref<ns::Object>>{});
}
