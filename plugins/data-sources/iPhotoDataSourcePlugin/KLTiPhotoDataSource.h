#pragma once
// The rows of one entity of the photo library's model: the entity's class
// chooses them (albums, rolls, the library itself, photos, keywords, photo
// metadata). The library is looked at for changes on disk before each fetch,
// so a report sees the library as it is now.
#include "QuiveraEngineReporting/ZNRInMemoryDataSource.h"

#include "QVKiPhoto/KLTiPhotoDatabase.h"

class NS_EXPORT KLTiPhotoDataSource : public ZNRInMemoryDataSource {
    NS_OBJECT(KLTiPhotoDataSource, ZNRInMemoryDataSource)
    static void describeClass(ns::ClassBuilder<KLTiPhotoDataSource>& b);

    // `database` may be nil: fetching then raises NSInternalInconsistencyException.
    static ns::Ref<KLTiPhotoDataSource> initWithDatabase(KLTiPhotoDatabase* database, std::string entityName);

    KLTiPhotoDatabase* database() const { return database_.get(); }
    std::string entityName() const override { return entityName_; }
    // Raises NSInvalidArgumentException for an entity whose class is none of the library's.
    std::vector<ns::Ref<ns::Object>> fetchObjects() override;

protected:
    KLTiPhotoDataSource() = default;

private:
    ns::Ref<KLTiPhotoDatabase> database_;
    std::string entityName_;
};
