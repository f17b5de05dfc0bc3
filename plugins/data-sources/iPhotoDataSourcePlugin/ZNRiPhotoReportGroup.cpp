/*
 * Reads a report group's rows out of the photo library attached to the group's document. No
 * library pointer is kept here: model() and masterDataSource() look the library up through
 * document() on each call. fetchRecords() installs a new data source, runs the in-memory base
 * class's fetch, and turns a failure into an exception that names the library.
 */
#include "ZNRiPhotoReportGroup.h"

#include "KLTiPhotoDataSource.h"
#include "ZNRDocument+iPhotoDatabaseAdditions.h"
#include "ZNRiPhotoDatabaseResource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRiPhotoReportGroup)

void ZNRiPhotoReportGroup::describeClass(ns::ClassBuilder<ZNRiPhotoReportGroup>& b) {
    b.version(1);
    NS_METHODS(b, model, masterDataSource)
        .method("areValidObjects:reason:",
                +[](const ZNRiPhotoReportGroup* self, ns::Array* objects, ns::Object*) {
                    return self->areValidObjects(objects);
                });
}

std::string ZNRiPhotoReportGroup::Meta::localizedNameForUndo() const {
    ns::Bundle* bundle = ns::Bundle::bundleForClass(classObject());
    // The English text is both the lookup key and the fallback, so undo has a name even when no
    // bundle is found.
    return bundle ? bundle->localizedStringForKey("iPhoto report group", "iPhoto report group") : "iPhoto report group";
}

KLTModel* ZNRiPhotoReportGroup::model() const {
    ZNRiPhotoDatabaseResource* resource = ZNRDocumentiPhotoDatabaseResource(document());
    return resource ? resource->model() : nullptr;
}

ns::Ref<ZNRReportGroupDataSource> ZNRiPhotoReportGroup::masterDataSource() const {
    return KLTiPhotoDataSource::initWithDatabase(ZNRDocumentiPhotoDatabase(document()), entityName());
}

// Accepts whatever it is given, null included, and leaves the reason unwritten.
bool ZNRiPhotoReportGroup::areValidObjects(const ns::Array*, std::string*) const { return true; }

std::vector<ns::Ref<ns::Object>> ZNRiPhotoReportGroup::fetchRecords() {
    // Looked up before the try block because the handler needs it as well, and it may be null
    // there.
    ZNRiPhotoDatabaseResource* resource = ZNRDocumentiPhotoDatabaseResource(document());
    try {
        setDataSource(masterDataSource().get());
        return ZNRInMemoryReportGroup::fetchRecords();
    } catch (const ns::Exception& e) {
        // Whoever ends the merge names the library that failed and why.
        std::string what = resource ? resource->loadError() : std::string();
        // The exception keeps its name and only the text changes. The resource's own load error is
        // preferred; the caught reason stands in when there is no resource or it reports no error.
        // The escaped bytes are UTF-8 curly quotes around the library's name.
        ns::raise(e.name(), "The %@ \xE2\x80\x9C%@\xE2\x80\x9D could not be read: %@",
                  ns::metaclassCast<ZNRResource>(ZNRiPhotoDatabaseResource::classObject())->displayName(),
                  resource ? resource->name() : std::string("(none)"), what.empty() ? e.reason() : what);
    }
}
