/*
 * A group whose records are handed to it instead of being fetched from elsewhere. It stores none
 * itself: they pass to its in-memory data source, which keeps them and announces the change.
 */
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRInMemoryReportGroup)

void ZNRInMemoryReportGroup::describeClass(ns::ClassBuilder<ZNRInMemoryReportGroup>&) {}

ns::Ref<ZNRInMemoryReportGroup> ZNRInMemoryReportGroup::reportGroup(std::string name, std::string entityName) {
    auto group = ns::make<ZNRInMemoryReportGroup>();
    group->setName(std::move(name));
    group->setEntityName(entityName);
    group->setDataSource(ZNRInMemoryDataSource::initWithEntityName(std::move(entityName)).get());
    return group;
}

void ZNRInMemoryReportGroup::setObjectArray(std::vector<ns::Ref<ns::Object>> objects) {
    auto* source = ns::dynamicCast<ZNRInMemoryDataSource>(dataSource());
    // A missing source, or one of another kind, is replaced. The group's own reference keeps the
    // new one alive once `fresh` goes out of scope.
    if (!source) {
        auto fresh = ZNRInMemoryDataSource::initWithEntityName(entityName());
        setDataSource(fresh.get());
        source = fresh.get();
    }
    source->setObjects(std::move(objects));
}

std::vector<ns::Ref<ns::Object>> ZNRInMemoryReportGroup::objectArray() const {
    auto* source = ns::dynamicCast<ZNRInMemoryDataSource>(dataSource());
    return source ? source->objects() : std::vector<ns::Ref<ns::Object>>{};
}
