#pragma once
// A photo library folder as a document resource. The library is read once
// and then only looked at for changes on disk before each fetch; its data
// model ("KLTiPhoto") describes the rows report groups bind to. A failed
// read is remembered, with its reason logged, until `reload` or a new path.
#include "QuiveraEngine/resources/ZNRResource.h"

#include "QVKiPhoto/KLTiPhotoDatabase.h"

class KLTModel;

class NS_EXPORT ZNRiPhotoDatabaseResource : public ZNRResource {
    NS_OBJECT(ZNRiPhotoDatabaseResource, ZNRResource)
    struct Meta : ZNRResource::Meta {
        std::string displayName() const override;
        std::string resourceTypeKey() const override { return "ZNRDocumentResourceiPhotoDatabaseKey"; }
        std::string reportGroupClassName() const override { return "ZNRiPhotoReportGroup"; }
        bool allowsMultiple() const override { return false; }
        std::vector<std::string> resourceFileTypes() const override { return {"'iPlb'", "'fold'", "'****'"}; }
        // "~/Pictures/iPhoto Library".
        std::string defaultResourceDirectory() const override;
        std::string resourceEditorClassName() const override { return "QViPhotoDatabaseResourceEditor"; }
    };
    static void describeClass(ns::ClassBuilder<ZNRiPhotoDatabaseResource>& b);

    static ns::Ref<ZNRiPhotoDatabaseResource> resource(std::string name, std::string path);

    // The library, read first when none is held and no attempt has failed.
    KLTiPhotoDatabase* photos();
    // The library's data model (the library itself is not read for it).
    KLTModel* model();
    bool loadFailed() const { return loadAttemptFailed(); }
    // Marks the load failed (logging why) or clears the mark.
    void setLoadAttemptFailedBecause(bool failed, const std::string& reason);

    // Refused: a library is always read from its own folder.
    bool makeLocal(std::string* error = nullptr) override;

protected:
    ZNRiPhotoDatabaseResource() = default;
    bool loadContents(std::string* error) override;
    void unloadContents() override { photos_ = nullptr; }

private:
    void logLoadFailure(const std::string& reason) const;

    ns::Ref<KLTiPhotoDatabase> photos_;
    KLTModel* model_ = nullptr;
};
