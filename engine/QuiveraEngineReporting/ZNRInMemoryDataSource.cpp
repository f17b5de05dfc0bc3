#include "QuiveraEngineReporting/ZNRInMemoryDataSource.h"

#include "QuiveraEngineReporting/ZNRRecordTable.h"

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
    // Records given as dictionaries (a document's, a plug-in's) are held as a
    // table: a report reads its columns straight, and a million records cost
    // a few dozen bytes each instead of a dictionary and its boxed values.
    if (auto table = ZNRRecordTable::tableOfDictionaries(objects))
        objects = table->records();
    objects_ = std::move(objects);
    ZNRMergeDataDidChange();
}
