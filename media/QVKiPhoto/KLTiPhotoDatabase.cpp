#include "QVKiPhoto/KLTiPhotoDatabase.h"

#include "QVKiPhoto/AlbumKinds.h"
#include "QVKiPhoto/ArchiveAlbum.h"
#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/Keyword.h"
#include "appkit/Workspace.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/files/UserDefaults.h"

#include <filesystem>

NS_DEFINE_CLASS(KLTiPhotoDatabase)

void KLTiPhotoDatabase::describeClass(ns::ClassBuilder<KLTiPhotoDatabase>& b) {
    NS_METHODS(b, reloadIfChanged, directory, iPhotoLibraryVersion, iPhotoDataVersion, iPhotoVersion,
               libraryDataFilename, library6DataFilename, currentLibraryDataFilename,
               directoriesDataFilename, albumDataDirectory, albumDataFile, albums, keywords, photos, rolls,
               archivePath);
}

namespace {

bool isRegularFile(const std::string& path) {
    bool isDirectory = false;
    return ns::FileManager::defaultManager()->fileExistsAtPath(path, &isDirectory) && !isDirectory;
}

void logException(const ns::Exception& e) { ns::Log("%@ - %@ = %@", e.name(), e.reason(), e.userInfo()); }

} // namespace

ns::Ref<KLTiPhotoDatabase> KLTiPhotoDatabase::iPhotoDatabase() {
    std::string folder = ns::path::appendingComponent(ns::path::appendingComponent(ns::homeDirectory(), "Pictures"),
                                                      "iPhoto Library");
    return initWithContentsOfDirectory(folder);
}

ns::Ref<KLTiPhotoDatabase> KLTiPhotoDatabase::initWithContentsOfDirectory(std::string_view folder) {
    auto database = ns::make<KLTiPhotoDatabase>();
    database->rootDirectory_ = ns::path::standardizing(ns::path::expandingTilde(folder));
    try {
        database->load();
    } catch (const ns::Exception& e) {
        logException(e);
        database->releaseContents();
        return nullptr;
    }
    if (database->library_ && ns::UserDefaults::standardUserDefaults()->boolForKey("DumpiPhotoDatabase")) {
        std::string dump = ns::path::appendingComponent(ns::temporaryDirectory(),
                                                        ns::format("iPhoto-v%d", database->iPhotoLibraryVersion()));
        std::string text = database->library_->description();
        if (ns::writeToFile(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), dump, true))
            ns::Log("Wrote iPhoto database dump to %@", dump);
    }
    return database;
}

KLTiPhotoDatabase::~KLTiPhotoDatabase() { releaseContents(); }

void KLTiPhotoDatabase::releaseContents() {
    if (library_) {
        library_->removeAllAlbums();
        library_->setDatabase(nullptr);
    }
    if (directories_) directories_->setDatabase(nullptr);
    library_ = nullptr;
    directories_ = nullptr;
    resolvedFolders_.clear();
    photoLibrary_ = nullptr;
    lastImport_ = nullptr;
}

std::string KLTiPhotoDatabase::libraryDataFilename() const {
    std::string preferred = ns::path::appendingComponent(rootDirectory_, "Library.iPhoto");
    return ns::FileManager::defaultManager()->fileExistsAtPath(preferred)
               ? preferred
               : ns::path::appendingComponent(rootDirectory_, "Library.data");
}
std::string KLTiPhotoDatabase::library6DataFilename() const {
    return ns::path::appendingComponent(rootDirectory_, "Library6.iPhoto");
}
std::string KLTiPhotoDatabase::currentLibraryDataFilename() const {
    return iPhotoLibraryVersion() >= 51 ? library6DataFilename() : libraryDataFilename();
}
std::string KLTiPhotoDatabase::directoriesDataFilename() const {
    return ns::path::appendingComponent(rootDirectory_, "Dir.data");
}
std::string KLTiPhotoDatabase::albumDataDirectory() const { return ns::path::appendingComponent(rootDirectory_, "Albums"); }
std::string KLTiPhotoDatabase::albumDataFile() const { return ns::path::appendingComponent(rootDirectory_, "AlbumData.xml"); }

ns::Ref<ns::Date> KLTiPhotoDatabase::timestampForFilename(const std::string& path) {
    auto attributes = ns::FileManager::defaultManager()->attributesOfItemAtPath(path, true);
    return attributes ? attributes->modificationDate : nullptr;
}

void KLTiPhotoDatabase::load() {
    std::string file = libraryDataFilename();
    int version = isRegularFile(file) ? KLTiPhotoLibrary::iPhotoVersionForFilename(file) : 0;
    if (version < 15)
        ns::raise(ns::NSInvalidArgumentException, "iPhoto Library not supported before iPhoto 4 for '%@'", file);
    if (version >= 51) file = library6DataFilename();
    if (!isRegularFile(file)) ns::raise(ns::NSInvalidArgumentException, "iPhoto Library does not exist at '%@'", file);
    library_ = KLTiPhotoLibrary::initWithContentsOfFile(file);
    libraryFile_ = file;
    libraryTimestamp_ = timestampForFilename(file);

    if (iPhotoLibraryVersion() > 100) {
        directories_ = ns::make<KLTiPhotoDirectories>();
    } else {
        std::string table = directoriesDataFilename();
        if (!isRegularFile(table))
            ns::raise(ns::NSInternalInconsistencyException, "iPhoto Library component does not exist at '%@'", table);
        directories_ = KLTiPhotoDirectories::initWithContentsOfFile(table);
        directoriesTimestamp_ = timestampForFilename(table);
    }
    if (std::stoi(iPhotoDataVersion()) < 50) readOldAlbumFolder();
    if (library_) library_->setDatabase(this);
    if (directories_) directories_->setDatabase(this);
    if (photoLibrary_) photoLibrary_->setDatabase(this);
}

void KLTiPhotoDatabase::readOldAlbumFolder() {
    std::string folder = albumDataDirectory();
    bool isDirectory = false;
    if (!ns::FileManager::defaultManager()->fileExistsAtPath(folder, &isDirectory) || !isDirectory)
        ns::raise(ns::NSInternalInconsistencyException, "Missing directory %@", folder);
    ns::Ref<Album> lastImport, photoLibrary;
    for (const std::string& name : ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(folder).value_or(std::vector<std::string>{})) {
        std::string path = ns::path::appendingComponent(folder, name);
        auto attributes = ns::FileManager::defaultManager()->attributesOfItemAtPath(path, false);
        if (!attributes || attributes->type != ns::FileType::Regular) continue;
        ns::Ref<Album> album;
        try {
            album = Album::albumWithContentsOfFile(path);
        } catch (const ns::Exception&) {
            album = nullptr;
        }
        if (!album) continue;
        if (name == "Last Import")
            lastImport = album;
        else if (name == "Photo Library")
            photoLibrary = album;
        else if (name != "Pending Rotation")
            addAlbum(album.get());
    }
    if (!lastImport) lastImport = ns::Ref<Album>(Album::created<LastImportAlbum>().get());
    insertAlbum(lastImport.get(), 0);
    if (!photoLibrary) photoLibrary = ns::Ref<Album>(Album::created<ArchiveAlbum>().get());
    insertAlbum(photoLibrary.get(), 0);
    // Without a library object the album list cannot hold them; they live as long as the list does.
    lastImport_ = library_ ? lastImport.get() : nullptr;
    photoLibrary_ = library_ ? photoLibrary.get() : nullptr;
}

bool KLTiPhotoDatabase::reloadIfChanged() {
    auto changed = [](const ns::Ref<ns::Date>& now, const ns::Ref<ns::Date>& recorded) {
        return now && (!recorded || !now->isEqual(recorded.get()));
    };
    // Asked before every fetch: the file that was read is looked at, not
    // looked for again, and the folder table only by the versions that read
    // it (a later library may keep an old one, whose date would otherwise
    // read as a change every time). An unchanged library costs a stat call
    // for each of the two files, or one.
    const std::string& file = libraryFile_.empty() ? currentLibraryDataFilename() : libraryFile_;
    const bool readsFolderTable = iPhotoLibraryVersion() <= 100;
    bool change = changed(timestampForFilename(file), libraryTimestamp_) ||
                  (readsFolderTable && changed(timestampForFilename(directoriesDataFilename()), directoriesTimestamp_));
    if (!change) return false;
    releaseContents();
    try {
        load();
    } catch (const ns::Exception& e) {
        logException(e);
    }
    return true;
}

std::string KLTiPhotoDatabase::iPhotoDataVersion() {
    if (iPhotoDataVersion_) return *iPhotoDataVersion_;
    int version = iPhotoLibraryVersion();
    auto exists = [&](const std::string& path) { return ns::FileManager::defaultManager()->fileExistsAtPath(path); };
    std::string result;
    if (version <= 12)
        result = exists(ns::path::appendingComponent(albumDataDirectory(), "Pending Rotation")) ? "11" : "10";
    else if (version <= 24)
        result = exists(ns::path::appendingComponent(rootDirectory_, "Thumb32.data")) ? "40" : "20";
    else if (version <= 50)
        result = "50";
    else if (version <= 100)
        result = "60";
    else if (version <= 149)
        result = "70";
    else
        result = "80";
    iPhotoDataVersion_ = result;
    return result;
}

std::string KLTiPhotoDatabase::iPhotoVersion() {
    if (iPhotoVersion_) return *iPhotoVersion_;
    std::optional<std::string> application = ns::Workspace::sharedWorkspace()->fullPathForApplication("iPhoto");
    if (!application) {
        iPhotoVersion_ = "iPhoto Not Present";
    } else {
        ns::Bundle* bundle = nullptr;
        try {
            bundle = ns::Bundle::bundleWithPath(*application);
        } catch (const ns::Exception& e) {
            logException(e);
        }
        ns::Ref<ns::Object> version = bundle ? bundle->objectForInfoDictionaryKey("CFBundleShortVersionString") : nullptr;
        iPhotoVersion_ = version ? version->description() : "Unknown";
    }
    return *iPhotoVersion_;
}

ns::Array* KLTiPhotoDatabase::albums() const { return library_ ? library_->albums() : nullptr; }
ns::Array* KLTiPhotoDatabase::keywords() const { return library_ ? library_->keywords() : nullptr; }
ns::Array* KLTiPhotoDatabase::photos() const { return library_ ? library_->photos() : nullptr; }

ns::Array* KLTiPhotoDatabase::rolls() const {
    if (auto* archive = ns::dynamicCast<ArchiveAlbum>(photoLibrary_)) return archive->rolls();
    return library_ ? library_->rolls() : nullptr;
}

ns::Ref<ns::Array> KLTiPhotoDatabase::photosForKeys(ns::Array* keys) const {
    return library_ ? library_->photosForKeys(keys) : nullptr;
}
Keyword* KLTiPhotoDatabase::keywordForKey(ns::Object* key) const { return library_ ? library_->keywordForKey(key) : nullptr; }
ImageRecRef* KLTiPhotoDatabase::rollRecRefForKey(ns::Object* key) const {
    return library_ ? library_->rollRecRefForKey(key) : nullptr;
}
std::string KLTiPhotoDatabase::archivePath() const { return library_ ? library_->archivePath() : std::string(); }
std::string KLTiPhotoDatabase::updateImagePath(const std::string& path) const {
    return library_ ? library_->updateImagePath(path) : path;
}

ns::Object* KLTiPhotoDatabase::relativeDirectoryForKey(ns::Object* key) const {
    return directories_ ? directories_->directoryForKey(key) : nullptr;
}

std::optional<std::string> KLTiPhotoDatabase::directoryForKey(ns::Object* key) const {
    ns::Object* relative = relativeDirectoryForKey(key);
    if (!relative) return std::nullopt;
    return ns::path::appendingComponent(rootDirectory_, relative->description());
}

void KLTiPhotoDatabase::addAlbum(Album* album) {
    if (library_) library_->addAlbum(album);
}
void KLTiPhotoDatabase::insertAlbum(Album* album, std::size_t index) {
    if (library_) library_->insertAlbum(album, index);
}
void KLTiPhotoDatabase::removeAllAlbums() {
    if (library_) library_->removeAllAlbums();
}

std::optional<std::string> KLTiPhotoDatabase::resolvedFolder(const std::string& folder) {
    if (auto found = resolvedFolders_.find(folder); found != resolvedFolders_.end()) return found->second;
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(folder, error);
    // A missing folder is not kept: it may appear, and is asked for again.
    if (error) return std::nullopt;
    return resolvedFolders_.emplace(folder, resolved.string()).first->second;
}

iPhotoSegmentCache* KLTiPhotoDatabase::thumbnailSegmentCache() {
    if (!thumbnailCacheAttempted_) {
        thumbnailCacheAttempted_ = true;
        std::string path = ns::path::appendingComponent(
            rootDirectory_, iPhotoLibraryVersion() < 51 ? "Thumb64.data" : "Thumb64Segment.data");
        thumbnailCache_ = iPhotoSegmentCache::initWithContentsOfFile(path);
        if (!thumbnailCache_) ns::Log("Can't find a valid %@", path);
    }
    return thumbnailCache_.get();
}

ns::Ref<ns::BitmapImageRep> KLTiPhotoDatabase::cacheThumbnailForKey(Key* key) {
    iPhotoSegmentCache* cache = thumbnailSegmentCache();
    if (!cache || !key) return nullptr;
    constexpr int side = 64, bytesPerRow = side * 4;
    if (cache->itemSize() < side * bytesPerRow) return nullptr;
    ns::Ref<ns::Data> bytes = cache->itemBytesForKey(key->value());
    if (!bytes) return nullptr;
    const std::uint8_t* item = bytes->span().data();
    auto bitmap = ns::make<ns::BitmapImageRep>(side, side, 8, 4, true, false, ns::NSCalibratedRGBColorSpace, bytesPerRow, 32);
    std::uint8_t* out = bitmap->bitmapData();
    for (int i = 0; i < side * side; ++i) {
        const std::uint8_t* pixel = item + 4 * i;
        // Each pixel's fourth byte moves to the front: the cache orders the samples differently.
        out[4 * i] = pixel[3];
        out[4 * i + 1] = pixel[0];
        out[4 * i + 2] = pixel[1];
        out[4 * i + 3] = pixel[2];
    }
    return bitmap;
}

ns::Ref<ns::Image> KLTiPhotoDatabase::thumbnailForKey(Key* key, ns::Size imageSize) {
    if (!key) return nullptr;
    std::uint32_t number = key->value();
    auto found = thumbnails_.find(number);
    ns::Ref<ns::BitmapImageRep> bitmap = found != thumbnails_.end() ? found->second : cacheThumbnailForKey(key);
    if (!bitmap) return nullptr;
    thumbnails_.try_emplace(number, bitmap);
    ns::Ref<ns::Image> image = ns::dynamicCast<ns::Image>(ImageRecRef::imageClass()->createInstance());
    if (!image) image = ns::make<ns::Image>();
    image->setSize(imageSize);
    image->addRepresentation(bitmap.get());
    return image;
}
