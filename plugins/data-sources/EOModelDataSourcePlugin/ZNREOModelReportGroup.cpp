/*
 * Decides where a report group's rows come from: objects held in memory if there are some, else
 * the database behind the document's model resource. masterDataSource builds a new source on each
 * call, and fetchRecords installs that source, when it reads the database, before the inherited
 * fetch runs.
 */
#include "ZNREOModelReportGroup.h"

#include "ZNRDocument+KLTEOModelAdditions.h"
#include "ZNREOModelDatabaseDataSource.h"
#include "ZNRKLTEOModelResource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNREOModelReportGroup)

void ZNREOModelReportGroup::describeClass(ns::ClassBuilder<ZNREOModelReportGroup>& b) {
    b.version(1);
    NS_METHODS(b, model, masterDataSource)
        .method("areValidObjects:reason:",
                +[](const ZNREOModelReportGroup* self, ns::Array* objects, ns::Object*) {
                    return self->areValidObjects(objects);
                });
}

KLTModel* ZNREOModelReportGroup::model() const {
    ZNRKLTEOModelResource* resource = ZNRDocumentKLTEOModelResource(document());
    return resource ? resource->model() : nullptr;
}

ns::Ref<ZNRReportGroupDataSource> ZNREOModelReportGroup::masterDataSource() const {
    // Rows given to the group travel with the new source; a group given none
    // reports on the database the model names.
    auto* held = ns::dynamicCast<ZNRInMemoryDataSource>(ZNRInMemoryReportGroup::masterDataSource().get());
    ZNRKLTEOModelResource* resource = ZNRDocumentKLTEOModelResource(document());
    // Without a model resource there is no database to ask, so the group falls through to an
    // in-memory source, which may be empty.
    if ((!held || held->objects().empty()) && resource)
        return ZNREOModelDatabaseDataSource::dataSource(resource, entityName());
    auto source = ZNRInMemoryDataSource::initWithEntityName(entityName());
    if (held) source->setObjects(held->objects());
    return source;
}

std::vector<ns::Ref<ns::Object>> ZNREOModelReportGroup::fetchRecords() {
    if (objectArray().empty()) {
        ns::Ref<ZNRReportGroupDataSource> source = masterDataSource();
        // An in-memory source is not installed; the group's data source then stays as it is.
        if (ns::dynamicCast<ZNREOModelDatabaseDataSource>(source.get())) setDataSource(source.get());
    }
    return ZNRInMemoryReportGroup::fetchRecords();
}

// Every array is accepted, and reason is left unwritten.
bool ZNREOModelReportGroup::areValidObjects(const ns::Array*, std::string*) const { return true; }
