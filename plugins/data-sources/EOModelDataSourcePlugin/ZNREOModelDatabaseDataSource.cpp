/*
 * Fetches an entity's rows from the database behind a model resource. dataSource ties resource and
 * entity name together, and fetchObjects reads the database unless the object already holds rows.
 */
#include "ZNREOModelDatabaseDataSource.h"

#include "ZNREOModelDatabaseRows.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(ZNREOModelDatabaseDataSource)

void ZNREOModelDatabaseDataSource::describeClass(ns::ClassBuilder<ZNREOModelDatabaseDataSource>&) {}

ns::Ref<ZNREOModelDatabaseDataSource> ZNREOModelDatabaseDataSource::dataSource(ZNRKLTEOModelResource* resource,
                                                                               std::string entityName) {
    auto source = ns::make<ZNREOModelDatabaseDataSource>();
    // Held by reference, so the resource lives at least as long as this source.
    source->resource_ = resource;
    source->entityName_ = std::move(entityName);
    return source;
}

std::vector<ns::Ref<ns::Object>> ZNREOModelDatabaseDataSource::fetchObjects() {
    if (!objects().empty()) return ZNRInMemoryDataSource::fetchObjects(); // rows given since
    KLTModel* model = resource_ ? resource_->model() : nullptr;
    // Without a model the empty list still goes through processObjects, like rows that were read.
    if (!model) return processObjects({});
    ZNREOModelDatabaseRows read = ZNREOModelReadDatabaseRows(model, resource_->modelFolderPath(), entityName_);
    // noteRowsProblem comes first in the test so that it is told of a successful read too, with an
    // empty reason; only a real reason is logged.
    if (resource_->noteRowsProblem(read.reason) && !read.reason.empty())
        ns::Log("%@ %@: %@", resource_->name(), entityName_, read.reason);
    return processObjects(std::move(read.rows));
}
