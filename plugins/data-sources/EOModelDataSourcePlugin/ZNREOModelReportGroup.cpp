#include "ZNREOModelReportGroup.h"

#include "ZNRDocument+KLTEOModelAdditions.h"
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
    auto source = ZNRInMemoryDataSource::initWithEntityName(entityName());
    // The rows given to the group travel with the new source.
    if (auto* held = ns::dynamicCast<ZNRInMemoryDataSource>(ZNRInMemoryReportGroup::masterDataSource().get()))
        source->setObjects(held->objects());
    return source;
}

bool ZNREOModelReportGroup::areValidObjects(const ns::Array*, std::string*) const { return true; }
