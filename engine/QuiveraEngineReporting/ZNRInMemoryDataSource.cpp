#include "QuiveraEngineReporting/ZNRInMemoryDataSource.h"

#include "QuiveraEngine/resources/ZNRMergeDataGeneration.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRReportGroupDataSource)
NS_DEFINE_CLASS(ZNRInMemoryDataSource)

void ZNRReportGroupDataSource::describeClass(ns::ClassBuilder<ZNRReportGroupDataSource>& b) {
    NS_METHODS(b, entityName);
}

void ZNRInMemoryDataSource::describeClass(ns::ClassBuilder<ZNRInMemoryDataSource>&) {}

ns::Ref<ZNRInMemoryDataSource> ZNRInMemoryDataSource::initWithEntityName(std::string entityName) {
    auto source = ns::make<ZNRInMemoryDataSource>();
    source->entityName_ = std::move(entityName);
    return source;
}

std::vector<ns::Ref<ns::Object>> ZNRInMemoryDataSource::fetchObjects() { return processObjects(objects_); }

void ZNRInMemoryDataSource::setObjects(std::vector<ns::Ref<ns::Object>> objects) {
    objects_ = std::move(objects);
    ZNRMergeDataDidChange();
}
