/*
 * Binds a report group to the data resource of its kind in its document. The class name given by
 * the metaclass leads to the kind, and the kind's type key to the document's resource. Both the
 * model and the data source are derived from that lookup, which is repeated on each call, so a
 * resource added to or removed from the document is noticed at the next one.
 */
#include "QuiveraEngineDataResources/ZNRDataResourceReportGroup.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "QVKDataModeling/KLTModel.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRDataResourceReportGroup)

void ZNRDataResourceReportGroup::describeClass(ns::ClassBuilder<ZNRDataResourceReportGroup>& b) {
    NS_METHODS(b, resource, model, masterDataSource)
        .method("areValidObjects:reason:",
                +[](const ZNRDataResourceReportGroup* self, ns::Array* objects, ns::Object*) {
                    return self->areValidObjects(objects);
                });
}

std::string ZNRDataResourceReportGroup::Meta::resourceClassName() const { return {}; }

ZNRDataResource* ZNRDataResourceReportGroup::resource() const {
    ZNRDocument* owner = document();
    auto* kind = ns::metaclassCast<ZNRResource>(
        ns::Class::named(ns::metaclassCast<ZNRDataResourceReportGroup>(isa())->resourceClassName()));
    if (!owner || !kind) return nullptr;
    // The first resource of the type that really is a ZNRDataResource wins; candidates of another
    // class are passed over.
    for (const auto& candidate : owner->resourcesOfType(kind->resourceTypeKey()))
        if (auto* found = ns::dynamicCast<ZNRDataResource>(candidate.get())) return found;
    return nullptr;
}

KLTModel* ZNRDataResourceReportGroup::model() const {
    if (ZNRDataResource* own = resource()) return own->model();
    // With no resource to ask, the kind's metaclass still knows the model, so the group can be
    // bound to entities before its document has a resource.
    auto* kind = ns::metaclassCast<ZNRDataResource>(
        ns::Class::named(ns::metaclassCast<ZNRDataResourceReportGroup>(isa())->resourceClassName()));
    return kind ? kind->model() : nullptr;
}

ns::Ref<ZNRReportGroupDataSource> ZNRDataResourceReportGroup::masterDataSource() const {
    ZNRDataResource* own = resource();
    if (!own) return nullptr;
    return ZNRDataResourceDataSource::dataSource(own, entityName());
}

bool ZNRDataResourceReportGroup::areValidObjects(const ns::Array*, std::string*) const { return true; }

std::vector<ns::Ref<ns::Object>> ZNRDataResourceReportGroup::fetchRecords() {
    ZNRDataResource* own = resource();
    if (!own) return ZNRInMemoryReportGroup::fetchRecords();
    // The data source is renewed at each fetch, so it follows the group's present entity name and
    // the document's present resource.
    setDataSource(masterDataSource().get());
    // Loading here, ahead of the inherited fetch, is what lets a failure be reported:
    // recordsForEntityName would only return an empty list, and the report would look as if the
    // file had no records.
    if (!own->load()) {
        if (ZNRDocument* owner = document()) owner->documentMessage(own->loadError());
        return {};
    }
    return ZNRInMemoryReportGroup::fetchRecords();
}
