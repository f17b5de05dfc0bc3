#pragma once
// What one library file holds once read: the library version, the image
// records (photos and roll entries), albums, rolls (kept by the archive
// album), keywords and archive paths, completed from "AlbumData.xml".
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"
#include "QVKiPhoto/KLTiPhotoCodedStreamData.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <optional>
#include <string>
#include <unordered_map>

class Album;
class ArchiveAlbum;
class ImageRecRef;
class Key;
class Keyword;
class KLTiPhotoDatabase;
class RollAlbum;

class NS_EXPORT KLTiPhotoLibrary : public ns::Object {
    NS_OBJECT(KLTiPhotoLibrary, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiPhotoLibrary>& b);

    // 0, after the log line, when the version cannot be determined.
    static int iPhotoVersionForFilename(const std::string& path);
    // nil after a logged failure.
    static ns::Ref<KLTiPhotoLibrary> initWithContentsOfFile(const std::string& path);
    // The record reader over a library file's data, for `version` (read from
    // the file before); `loadedFrom` is the file's path. nil after a logged failure.
    static ns::Ref<KLTiPhotoLibrary> initWithData(ns::Data* data, int version, const std::string& loadedFrom = {});

    void loadFromXML(const std::string& folder);
    int libraryVersion() const { return version_; }
    std::string directory();
    const std::string& archivePath() const { return archivePath_; }
    KLTiPhotoDatabase* database() const { return database_; }
    void setDatabase(KLTiPhotoDatabase* database);

    ns::Array* albums() const { return albums_.get(); }
    std::size_t numberOfAlbums() const { return albums_->count(); }
    void addAlbum(Album* album);
    void addAlbums(ns::Array* albums);
    void insertAlbum(Album* album, std::size_t index);
    void removeAllAlbums();

    ns::Array* rolls() const;
    std::size_t numberOfRolls() const;
    void addRoll(RollAlbum* roll);

    ns::Array* photos();
    ns::Array* rollRecRefs();
    ns::Array* imageRecRefs() const { return imageRecRefs_.get(); }
    ImageRecRef* photoForKey(Key* key);
    ns::Ref<ns::Array> photosForKeys(ns::Array* keys);
    ImageRecRef* rollRecRefForKey(ns::Object* key);

    ns::Array* keywords() const;
    std::size_t numberOfKeywords() const { return keywords() ? keywords()->count() : 0; }
    void addKeyword(Keyword* keyword);
    Keyword* keywordForKey(ns::Object* key) const;
    ns::Ref<ns::Array> keywordsForKeys(ns::Array* keyNumbers) const;

    std::string updateImagePath(const std::string& path) const;
    std::string description() const override;
    ~KLTiPhotoLibrary() override;

protected:
    KLTiPhotoLibrary();

private:
    // The album property list of `folder`: nil when there is none; raises when
    // the file is damaged (not a property list, or not a dictionary).
    static ns::Ref<ns::Dictionary> readAlbumData(const std::string& folder);
    void completeFromAlbumData(const std::string& folder, ns::Dictionary* albumData);
    // Whether the library file's own records, albums, rolls and keywords were
    // read (the versions the record reader knows), so the album file is not
    // the only source.
    bool libraryFileWasRead() const { return version_ >= 15 && version_ <= 150; }
    void readLibraryData(ns::Data* data);
    void readImageRecord(KLTiPhotoCodedStreamData* stream);
    void readRollDataFromStream(KLTiPhotoCodedStreamData* stream, ns::Range range);
    void readAlbumDataFromStream(KLTiPhotoCodedStreamData* stream, ns::Range range);
    ns::Ref<ns::Dictionary> readImageDataFromStream(KLTiPhotoCodedStreamData* stream, std::uint32_t last,
                                                    std::size_t* imageDataSize);
    void buildPhotoLists();
    void indexPhotos();

    ns::Weak<KLTiPhotoDatabase> database_;
    std::string loadedFrom_;
    std::optional<std::string> directory_;
    std::string archivePath_;
    std::string lastArchivePath_;
    int version_ = 0;
    ns::Ref<ns::MutableArray> imageRecRefs_;
    ns::Ref<ns::MutableArray> rollImageRecRefs_;
    ns::Ref<ns::MutableArray> photoImageRecRefs_;
    ns::Ref<ns::Object> keywords_;
    ns::Ref<ns::Dictionary> xmlAlbumData_;
    ns::Ref<ns::MutableArray> albums_;
    ns::Ref<ArchiveAlbum> archiveAlbum_;
    // Photo and roll entry by key number, first in list order: the answers of
    // the first-match scans without the scans. Built with the lists.
    std::unordered_map<std::uint32_t, ImageRecRef*> photoOfKey_;
    std::unordered_map<std::uint32_t, ImageRecRef*> rollOfKey_;
    bool photoListsBuilt_ = false;
    std::size_t indexedPhotos_ = 0;
    std::size_t indexedRolls_ = 0;
};
