#pragma once
// A database model (an ".eomodeld" folder) as a document resource, read by
// the model reader: kept as a copy in the document (local) or referenced.
// Report groups and merge tokens bind to its entities; their rows are those
// given to them, else the rows of the database the model names. A failed read is remembered, with its reason logged, and not
// tried again until `reload` or a new path.
#include "QuiveraEngine/resources/ZNRResource.h"

#include "QVKDataModeling/KLTEOFModel.h"

class NS_EXPORT ZNRKLTEOModelResource : public ZNRResource {
    NS_OBJECT(ZNRKLTEOModelResource, ZNRResource)
    struct Meta : ZNRResource::Meta {
        std::string displayName() const override { return "EO Model (Light)"; }
        std::string resourceTypeKey() const override { return "ZNRDocumentResourceEOModelKey"; }
        std::string reportGroupClassName() const override { return "ZNREOModelReportGroup"; }
        bool allowsMultiple() const override { return false; }
        std::vector<std::string> resourceFileTypes() const override { return {"eomodeld"}; }
        // A model folder opened from File > Open starts a report on it.
        bool opensAsNewDocument() const override { return true; }
        std::string resourceEditorClassName() const override { return "QVKLTEOModelResourceEditor"; }
    };
    static void describeClass(ns::ClassBuilder<ZNRKLTEOModelResource>& b);

    static ns::Ref<ZNRKLTEOModelResource> resource(std::string name, std::string path, bool isLocal);

    // The model, read first when none is held and no attempt has failed.
    KLTModel* model();
    bool loadFailed() const { return loadAttemptFailed(); }
    // The model folder read: the document's copy of a local model, else the
    // referenced folder where it is found now; empty without document.
    std::string modelFolderPath();
    // Records why the model's database gave no rows (empty: it gave them);
    // true when that differs from the reason recorded before, so a reason
    // is logged once, not at every fetch of every redraw.
    bool noteRowsProblem(const std::string& reason);
    // Marks the load failed (logging why) or clears the mark.
    void setLoadAttemptFailedBecause(bool failed, const std::string& reason);
    // Replace the model by one read from a file or from the single-file form.
    bool loadWithContentsOfFile(const std::string& path);
    bool loadWithSerializedRepresentation(ns::Ref<ns::Object> representation);
    void describeWithDictionary(ns::MutableDictionary* dictionary) const;

    ~ZNRKLTEOModelResource() override;

protected:
    ZNRKLTEOModelResource() = default;
    bool loadContents(std::string* error) override;
    void unloadContents() override;

private:
    // Logs why, then lets the base record the failure.
    bool failLoading(const std::string& reason, std::string* error, std::string message = {});
    bool replaceModel(const std::function<ns::Ref<KLTEOFModel>()>& read, const char* tag);
    void registerModel();

    ns::Ref<KLTEOFModel> model_;
    std::string rowsProblem_;
};
