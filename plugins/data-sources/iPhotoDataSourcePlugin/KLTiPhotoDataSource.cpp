/*
 * Turns an entity name into report rows. A fetch looks the entity up in the "KLTiPhoto" model,
 * takes its class name, brings the library up to date and picks the matching list, then passes the
 * rows through the inherited processObjects. The source holds a reference to the library, so the
 * library lives at least as long as the source.
 */
#include "KLTiPhotoDataSource.h"

#include "KLTiPhotoModel.h"

#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTiPhotoUserData.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(KLTiPhotoDataSource)

void KLTiPhotoDataSource::describeClass(ns::ClassBuilder<KLTiPhotoDataSource>& b) {
    NS_METHODS(b, database, fetchObjects)
        .classMethod("initWithDatabase:entityName:", +[](KLTiPhotoDatabase* database, std::string entityName) {
            return initWithDatabase(database, std::move(entityName));
        });
}

ns::Ref<KLTiPhotoDataSource> KLTiPhotoDataSource::initWithDatabase(KLTiPhotoDatabase* database,
                                                                  std::string entityName) {
    auto source = ns::make<KLTiPhotoDataSource>();
    source->database_ = database;
    source->entityName_ = std::move(entityName);
    return source;
}

namespace {

// Copies the references into a vector of its own, so later changes to the library's array do not
// touch the rows. A nil array gives no rows.
std::vector<ns::Ref<ns::Object>> photoRows(const ns::Array* rows) {
    if (!rows) return {};
    return {rows->begin(), rows->end()};
}

} // namespace

std::vector<ns::Ref<ns::Object>> KLTiPhotoDataSource::fetchObjects() {
    // The result is dropped: the call is made for its effect, ahead of the lookup by name.
    ns::metaclassCast<KLTModel>(KLTiPhotoModel::classObject())->model();
    KLTModel* model = KLTModel::modelNamed("KLTiPhoto");
    KLTEntity* entity = model ? model->entityNamed(entityName_) : nullptr;
    // A missing model or entity leaves the class name empty; with a database present, that ends in
    // the invalid-argument exception below.
    std::string className = entity ? entity->entityClassName() : std::string();
    if (!database_)
        ns::raise(ns::NSInternalInconsistencyException, "%@ can't %@ without a loaded iPhoto database", isa()->name(),
                  "fetchObjects");
    // Must come before any list is read, or the rows would show the library as it was at the last
    // look.
    database_->reloadIfChanged();
    std::vector<ns::Ref<ns::Object>> rows;
    // Two entities share this class, so the entity name decides: "PhotoAlbum" gives albums and
    // "Roll" gives rolls. Another entity of this class gives no rows and raises nothing.
    if (className == "Album") {
        if (entityName_ == "PhotoAlbum") rows = photoRows(database_->albums());
        else if (entityName_ == "Roll") rows = photoRows(database_->rolls());
    } else if (className == "RollAlbum") {
        rows = photoRows(database_->rolls());
    } else if (className == "KLTiPhotoDatabase") {
        // The library itself is the single row.
        rows.emplace_back(database_.get());
    } else if (className == "ImageRecRef") {
        rows = photoRows(database_->photos());
    } else if (className == "Keyword") {
        rows = photoRows(database_->keywords());
    } else if (className == "KLTiPhotoUserData") {
        // The reader fills its photo list with photo records only (it casts
        // them itself), so no row pays for a class check.
        if (ns::Array* photos = database_->photos()) {
            rows.reserve(photos->count());
            for (const auto& photo : *photos) rows.emplace_back(static_cast<ImageRecRef*>(photo.get())->exifData());
        }
    } else {
        ns::raise(ns::NSInvalidArgumentException, "%@ %@ for %@ entity name %@ fails", isa()->name(), "fetchObjects",
                  className, entityName_);
    }
    return processObjects(std::move(rows));
}
