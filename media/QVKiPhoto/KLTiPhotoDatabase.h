#pragma once
// One photo library folder read into memory: which files are read for which
// library version, the library object and folder table made from them, the
// albums of the oldest layout, the queries of the data source and the record
// classes, reloading when the files change, and thumbnails from the cache.
// Reading never raises to the caller: failures are logged and give nil.
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"
#include "QVKiPhoto/KLTiPhotoDirectories.h"
#include "QVKiPhoto/KLTiPhotoLibrary.h"
#include "QVKiPhoto/iPhotoSegmentCache.h"
#include "appkit/Image.h"
#include "foundation/time/Date.h"

#include <optional>
#include <string>
#include <unordered_map>

class Album;
class Key;
class ImageRecRef;
class Keyword;

class NS_EXPORT KLTiPhotoDatabase : public ns::Object {
    NS_OBJECT(KLTiPhotoDatabase, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiPhotoDatabase>& b);

    // The library "iPhoto Library" in the user's "Pictures" folder, or nil.
    static ns::Ref<KLTiPhotoDatabase> iPhotoDatabase();
    // nil, after logging "%@ - %@ = %@", when loading fails.
    static ns::Ref<KLTiPhotoDatabase> initWithContentsOfDirectory(std::string_view folder);

    bool reloadIfChanged();
    const std::string& directory() const { return rootDirectory_; }
    int iPhotoLibraryVersion() const { return library_ ? library_->libraryVersion() : 0; }
    std::string iPhotoDataVersion();
    std::string iPhotoVersion();

    std::string libraryDataFilename() const;
    std::string library6DataFilename() const;
    std::string currentLibraryDataFilename() const;
    std::string directoriesDataFilename() const;
    std::string albumDataDirectory() const;
    std::string albumDataFile() const;

    KLTiPhotoLibrary* library() const { return library_.get(); }
    ns::Array* albums() const;
    ns::Array* keywords() const;
    // Photo records (`ImageRecRef`) only: callers may cast its elements without a check.
    ns::Array* photos() const;
    ns::Array* rolls() const;
    ns::Ref<ns::Array> photosForKeys(ns::Array* keys) const;
    Keyword* keywordForKey(ns::Object* key) const;
    ImageRecRef* rollRecRefForKey(ns::Object* key) const;
    std::string archivePath() const;
    std::string updateImagePath(const std::string& path) const;
    ns::Object* relativeDirectoryForKey(ns::Object* key) const;
    std::optional<std::string> directoryForKey(ns::Object* key) const;
    void addAlbum(Album* album);
    void insertAlbum(Album* album, std::size_t index);
    void removeAllAlbums();

    // The folder with symbolic links resolved, or nothing when it does not
    // exist. Answers are kept until the next reload: photos share few folders.
    std::optional<std::string> resolvedFolder(const std::string& folder);

    iPhotoSegmentCache* thumbnailSegmentCache();
    ns::Ref<ns::BitmapImageRep> cacheThumbnailForKey(Key* key);
    ns::Ref<ns::Image> thumbnailForKey(Key* key, ns::Size imageSize);

    ~KLTiPhotoDatabase() override;

private:
    void load();
    void readOldAlbumFolder();
    void releaseContents();
    static ns::Ref<ns::Date> timestampForFilename(const std::string& path);

    std::string rootDirectory_;
    ns::Ref<KLTiPhotoLibrary> library_;
    ns::Ref<KLTiPhotoDirectories> directories_;
    ns::Weak<Album> photoLibrary_;
    ns::Weak<Album> lastImport_;
    // The library file last read, whose date says whether it changed.
    std::string libraryFile_;
    ns::Ref<ns::Date> libraryTimestamp_;
    ns::Ref<ns::Date> directoriesTimestamp_;
    std::optional<std::string> iPhotoVersion_;
    std::optional<std::string> iPhotoDataVersion_;
    ns::Ref<iPhotoSegmentCache> thumbnailCache_;
    std::unordered_map<std::uint32_t, ns::Ref<ns::BitmapImageRep>> thumbnails_;
    bool thumbnailCacheAttempted_ = false;
    std::unordered_map<std::string, std::string> resolvedFolders_;
};
