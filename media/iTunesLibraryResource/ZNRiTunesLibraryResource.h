#pragma once
// A document's music library: the library file it references, or the user's
// current library when it follows that one (`useRecentLibraryPath`). Its
// records are the library's tracks, playlists, albums, artists and genres.
#include "QuiveraEngineDataResources/ZNRDataResource.h"

#include "QVKiTunes/KLTiTunesMusicLibrary.h"

class NS_EXPORT ZNRiTunesLibraryResource : public ZNRDataResource {
    NS_OBJECT(ZNRiTunesLibraryResource, ZNRDataResource)
    struct Meta : ZNRDataResource::Meta {
        std::string displayName() const override;
        std::string resourceTypeKey() const override { return "ZNRDocumentResourceiTunesLibraryKey"; }
        std::string reportGroupClassName() const override { return "ZNRiTunesReportGroup"; }
        std::vector<std::string> resourceFileTypes() const override;
        // The music player's folder (the one it last used, else the usual one).
        std::string defaultResourceDirectory() const override;
        std::vector<std::string> defaultResourceFilenames() const override;
        // The library files there are, the most recent first.
        std::vector<std::string> possibleResourceFilenames() const override;
        std::string resourceEditorClassName() const override { return "QViTunesLibraryResourceEditor"; }
        KLTModel* model() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRiTunesLibraryResource>& b);

    // Whether the resource reads the user's current library instead of its
    // own path (kept while no current library can be found). Changing it is
    // a step of the document's undo manager and reads the library again when
    // it was read (or failed to be).
    bool useRecentLibraryPath() const { return useRecentLibraryPath_; }
    void setUseRecentLibraryPath(bool flag);
    // The file the library is read from now.
    std::string libraryPath() const;
    // The library, read on demand; nil when it cannot be read (see loadError).
    KLTiTunesMusicLibrary* library();

    // Keyed: the resource's keys and "ZNRUseRecentLibraryPath"; sequential:
    // the same, the flag as an int after them.
    NS_CODING_OVERRIDES

protected:
    ZNRiTunesLibraryResource() = default;
    bool loadContents(std::string* error) override;
    void unloadContents() override { library_ = nullptr; }
    std::vector<ns::Ref<ns::Object>> loadedRecordsForEntityName(const std::string& entityName) override;

private:
    bool useRecentLibraryPath_ = false;
    ns::Ref<KLTiTunesMusicLibrary> library_;
};
