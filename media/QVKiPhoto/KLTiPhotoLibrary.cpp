/*
 * Builds a photo library from its library file and, for versions above 15, from the property list
 * "AlbumData.xml" beside it. The version is read from the file's header first, then the contents,
 * then the album data supplies the photo records and whichever albums, rolls and keywords are
 * still missing. Photos and roll entries share one record list, which is split on first use and
 * indexed by key as lookups need it. The database pointer is handed down to records and albums,
 * and taken back when the library goes away.
 */
#include "QVKiPhoto/KLTiPhotoLibrary.h"

#include "QVKiPhoto/ArchiveAlbum.h"
#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTiPhotoCodes.h"
#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "QVKiPhoto/KeywordMgr.h"
#include "QVKiPhoto/Keyword.h"
#include "QVKiPhoto/RollAlbum.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/archives/Unarchiver.h"

NS_DEFINE_CLASS(KLTiPhotoLibrary)

void KLTiPhotoLibrary::describeClass(ns::ClassBuilder<KLTiPhotoLibrary>& b) {
    NS_METHODS(b, libraryVersion, albums, rolls, photos, rollRecRefs, keywords, numberOfAlbums,
               numberOfRolls, numberOfKeywords);
}

// Keywords start as a plain array, the one form addKeyword can append to.
KLTiPhotoLibrary::KLTiPhotoLibrary()
    : imageRecRefs_(ns::make<ns::MutableArray>()), keywords_(ns::make<ns::MutableArray>().get()),
      albums_(ns::make<ns::MutableArray>()) {}

// Records and albums may be held elsewhere and outlive the library, so their database pointer is
// cleared first.
KLTiPhotoLibrary::~KLTiPhotoLibrary() { setDatabase(nullptr); }

// Tells two formats apart: a typedstream archive, whose first value is the version, and a coded
// stream, which starts with the code "dbVS" followed by the version. Every failure gives 0, which
// initWithContentsOfFile treats like an old version, so no album data is read then.
int KLTiPhotoLibrary::iPhotoVersionForFilename(const std::string& path) {
    ns::Ref<ns::Data> data = ns::FileManager::defaultManager()->contentsAtPath(path);
    if (!data) return 0;
    if (ns::Unarchiver::isTypedstream(data->span())) {
        // An archive whose header is damaged fails like one whose first value is.
        try {
            ns::Ref<ns::Unarchiver> archive = ns::Unarchiver::unarchiverIfTypedstream(data.get());
            std::int32_t version = 0;
            // Without an archive the version keeps its starting value 0.
            if (archive) archive->decodeValueOfObjCType("i", &version);
            return version;
        } catch (const ns::Exception& e) {
            ns::Log("Can't determine archive version of %@ %@ - %@ %@", "iPhotoVersionForFilename:", path, e.name(), e.reason());
            return 0;
        }
    }
    auto stream = ns::make<KLTiPhotoCodedStreamData>(data.get());
    std::uint32_t code = 0;
    try {
        code = stream->readCode();
    } catch (const ns::Exception&) {
        return 0; // too short to hold even a code
    }
    // The code must be consumed before the version, as both are read in sequence from the same
    // stream.
    if (code != fourCharCode("dbVS")) {
        ns::Log("Can't determine stream version of %@ %@ - wrong header code %@", "iPhotoVersionForFilename:", path,
                fourCharCodeDescription(code));
        return 0;
    }
    try {
        return stream->readCodedInt();
    } catch (const ns::Exception& e) {
        ns::Log("Can't determine stream version of %@ %@ - %@ %@", "iPhotoVersionForFilename:", path, e.name(), e.reason());
        return 0;
    }
}

ns::Ref<KLTiPhotoLibrary> KLTiPhotoLibrary::initWithContentsOfFile(const std::string& requested) {
    std::string path = requested;
    // When ".../Library6.iPhoto" is missing, ".../Library.iPhoto" in the same folder is tried. The
    // version, the contents and the album data folder all follow from the path chosen here.
    if (!ns::FileManager::defaultManager()->fileExistsAtPath(path))
        path = ns::path::appendingComponent(ns::path::deletingLastComponent(path), "Library.iPhoto");
    int version = iPhotoVersionForFilename(path);
    try {
        ns::Ref<ns::Data> data = ns::FileManager::defaultManager()->contentsAtPath(path);
        if (!data) ns::raise(ns::NSInvalidArgumentException, "Cannot read the library file %@", path);
        ns::Ref<KLTiPhotoLibrary> library = initWithData(data.get(), version, path);
        // Version 15 is returned as read, while 16 goes on to the album data. A nil library has
        // already been logged by initWithData.
        if (!library || library->version_ <= 15) return library;
        std::string folder = ns::path::deletingLastComponent(path);
        ns::Ref<ns::Dictionary> albumData;
        try {
            albumData = readAlbumData(folder);
        } catch (const ns::Exception& e) {
            // A damaged album file costs what only it holds: the library file's
            // contents are still good where they were read.
            if (!library->libraryFileWasRead()) throw;
            ns::Log("The album file %@ is damaged (%@); the library is read from %@ alone",
                    ns::path::appendingComponent(folder, "AlbumData.xml"), e.reason(), path);
            return library;
        }
        library->completeFromAlbumData(folder, albumData.get());
        return library;
    } catch (const ns::Exception& e) {
        ns::Log("%@ - %@ = %@", e.name(), e.reason(), e.userInfo());
        return nullptr;
    }
}

// A library whose reading raises is dropped as a whole, so the caller gets nil and not a half
// filled object.
ns::Ref<KLTiPhotoLibrary> KLTiPhotoLibrary::initWithData(ns::Data* data, int version, const std::string& loadedFrom) {
    auto library = ns::make<KLTiPhotoLibrary>();
    library->version_ = version;
    library->loadedFrom_ = loadedFrom;
    try {
        library->readLibraryData(data);
    } catch (const ns::Exception& e) {
        ns::Log("%@ - %@ = %@", e.name(), e.reason(), e.userInfo());
        return nullptr;
    }
    return library;
}

// A missing file gives nil without raising, but a property list of another type raises, so the
// caller can tell absence from damage.
ns::Ref<ns::Dictionary> KLTiPhotoLibrary::readAlbumData(const std::string& folder) {
    std::string path = ns::path::appendingComponent(folder, "AlbumData.xml");
    ns::Ref<ns::Data> bytes = ns::FileManager::defaultManager()->contentsAtPath(path);
    ns::Ref<ns::Object> parsed = bytes ? ns::PropertyListSerialization::propertyListWithData(bytes->span()) : nullptr;
    ns::Ref<ns::Dictionary> albumData = ns::dynamicCast<ns::Dictionary>(parsed);
    if (parsed && !albumData)
        ns::raise(ns::NSInternalInconsistencyException, "%@ holds %@ instead of a dictionary", path, parsed->className());
    return albumData;
}

// Unlike initWithContentsOfFile, this lets the exception for a damaged album file reach the
// caller. It is raised before anything in the library has changed.
void KLTiPhotoLibrary::loadFromXML(const std::string& folder) { completeFromAlbumData(folder, readAlbumData(folder).get()); }

// Replaces the photo records outright, but fills albums, rolls and keywords only where the library
// file left them empty, so that nothing read earlier is doubled.
void KLTiPhotoLibrary::completeFromAlbumData(const std::string& folder, ns::Dictionary* albumData) {
    // An empty dictionary stands in for nil, so the lookups below simply find nothing.
    xmlAlbumData_ = albumData ? ns::Ref<ns::Dictionary>(albumData) : ns::make<ns::Dictionary>();

    auto* recorded = ns::dynamicCast<ns::String>(xmlAlbumData_->objectForKey("Archive Path"));
    // The recorded path is kept even when it differs from the real folder, because updateImagePath
    // needs the old prefix to rewrite image paths.
    lastArchivePath_ = recorded ? recorded->string() : std::string();
    if (!recorded || lastArchivePath_ != folder)
        ns::Log("Using %@ instead of %@ as the archive path", folder, recorded);
    archivePath_ = folder;

    auto* master = ns::dynamicCast<ns::Dictionary>(xmlAlbumData_->objectForKey("Master Image List"));
    auto records = ns::make<ns::MutableArray>();
    if (master) {
        records->storage().reserve(master->count());
        for (const auto& [key, value] : *master) {
            auto record = ns::make<ImageRecRef>();
            record->setImageInfoForKeyString(ns::dynamicCast<ns::Dictionary>(value.get()), key->description());
            records->addObject(record.get());
        }
    }
    imageRecRefs_ = records;
    // The key maps hold plain pointers to records that may be freed with the old list. Both maps
    // are emptied and both counters go back to 0, so the next lookup indexes from the start.
    indexedPhotos_ = indexedRolls_ = 0;
    photoOfKey_.clear();
    rollOfKey_.clear();

    if (albums_->empty())
        if (auto* list = ns::dynamicCast<ns::Array>(xmlAlbumData_->objectForKey("List of Albums")))
            for (const auto& entry : *list)
                addAlbum(Album::withDictionary<Album>(ns::dynamicCast<ns::Dictionary>(entry.get())).get());

    if (numberOfRolls() == 0) {
        // Has to exist before the loop, since addRoll drops a roll when there is no archive album.
        archiveAlbum_ = Album::created<ArchiveAlbum>();
        if (auto* list = ns::dynamicCast<ns::Array>(xmlAlbumData_->objectForKey("List of Rolls")))
            for (const auto& entry : *list)
                addRoll(Album::withDictionary<RollAlbum>(ns::dynamicCast<ns::Dictionary>(entry.get())).get());
    }

    if (numberOfKeywords() == 0) {
        // A fresh array also replaces an empty KeywordMgr, to which addKeyword would add nothing.
        keywords_ = ns::Ref<ns::Object>(ns::make<ns::MutableArray>().get());
        if (auto* list = ns::dynamicCast<ns::Dictionary>(xmlAlbumData_->objectForKey("List of Keywords")))
            for (const auto& [key, value] : *list) {
                // The list maps a key string to a text, so each pair is repacked as a dictionary
                // with "String" and "Key" for the Keyword initialiser.
                auto entry = ns::make<ns::MutableDictionary>();
                entry->setObjectForKey(value.get(), "String");
                entry->setObjectForKey(Key::initWithKeyString(key->description()).get(), "Key");
                addKeyword(Keyword::initWithDictionary(entry.get()).get());
            }
    }
}

// The answer is fixed by the first call: setting or clearing the database afterwards doesn't
// change it.
std::string KLTiPhotoLibrary::directory() {
    if (!directory_) {
        if (database_)
            directory_ = database_->directory();
        else
            directory_ = ns::path::deletingLastComponent(loadedFrom_);
    }
    return *directory_;
}

void KLTiPhotoLibrary::setDatabase(KLTiPhotoDatabase* database) {
    database_ = database;
    for (const auto& record : *imageRecRefs_) static_cast<ImageRecRef*>(record.get())->setDatabase(database);
    // Records put into the photo list while the library file was read need not be in
    // imageRecRefs_, so this list is walked as well. A record in both is just set twice.
    if (photoImageRecRefs_)
        for (const auto& record : *photoImageRecRefs_) static_cast<ImageRecRef*>(record.get())->setDatabase(database);
    for (const auto& album : *albums_) static_cast<Album*>(album.get())->setDatabase(database);
    if (archiveAlbum_) archiveAlbum_->setDatabase(database);
}

void KLTiPhotoLibrary::addAlbum(Album* album) {
    if (!album) return;
    albums_->addObject(album);
    album->setDatabase(database_);
}

void KLTiPhotoLibrary::addAlbums(ns::Array* albums) {
    if (!albums) return;
    for (const auto& album : *albums)
        if (auto* kind = ns::dynamicCast<Album>(album.get())) addAlbum(kind);
}

void KLTiPhotoLibrary::insertAlbum(Album* album, std::size_t index) {
    if (!album) return;
    // An index past the end appends: index 9 in a list of 3 becomes 3.
    albums_->insertObject(album, std::min(index, albums_->count()));
    album->setDatabase(database_);
}

void KLTiPhotoLibrary::removeAllAlbums() {
    // Done before the list lets go of the albums, as one held elsewhere would otherwise keep its
    // database pointer.
    for (const auto& album : *albums_) static_cast<Album*>(album.get())->setDatabase(nullptr);
    albums_->removeAllObjects();
}

ns::Array* KLTiPhotoLibrary::rolls() const { return archiveAlbum_ ? archiveAlbum_->rolls() : nullptr; }

std::size_t KLTiPhotoLibrary::numberOfRolls() const {
    ns::Array* list = rolls();
    return list ? list->count() : 0;
}

void KLTiPhotoLibrary::addRoll(RollAlbum* roll) {
    if (archiveAlbum_ && roll) {
        archiveAlbum_->addRoll(roll);
        roll->setDatabase(database_);
    }
}

// Splits the shared record list once; later calls return at the flag.
void KLTiPhotoLibrary::buildPhotoLists() {
    if (photoListsBuilt_) return;
    photoListsBuilt_ = true;
    // Lists filled while the file was read keep their records and receive these as well.
    if (!photoImageRecRefs_) photoImageRecRefs_ = ns::make<ns::MutableArray>();
    if (!rollImageRecRefs_) rollImageRecRefs_ = ns::make<ns::MutableArray>();
    for (const auto& element : *imageRecRefs_) {
        auto* record = static_cast<ImageRecRef*>(element.get());
        auto* roll = iphoto::asNumber(record->rollKey());
        // A record with roll key 12 is a photo of that roll. One with roll key 0, or with none,
        // describes a roll itself.
        bool isRollEntry = !roll || roll->longLongValue() == 0;
        if (isRollEntry)
            rollImageRecRefs_->addObject(record);
        else
            photoImageRecRefs_->addObject(record);
    }
}

ns::Array* KLTiPhotoLibrary::photos() {
    buildPhotoLists();
    return photoImageRecRefs_.get();
}

ns::Array* KLTiPhotoLibrary::rollRecRefs() {
    buildPhotoLists();
    return rollImageRecRefs_.get();
}

// Indexes only the records added to the lists since the last call. With 100 records indexed and
// 103 in the list, three are looked at. This relies on the lists growing at their end.
void KLTiPhotoLibrary::indexPhotos() {
    auto extend = [](ns::Array* list, std::size_t& indexed, std::unordered_map<std::uint32_t, ImageRecRef*>& index) {
        for (; indexed < list->count(); ++indexed) {
            auto* record = static_cast<ImageRecRef*>(list->objectAtIndex(indexed));
            // For a repeated key the first record wins. A record without a key is counted as
            // indexed but can't be found by key.
            if (Key* key = record->key()) index.try_emplace(key->value(), record);
        }
    };
    extend(photos(), indexedPhotos_, photoOfKey_);
    extend(rollRecRefs(), indexedRolls_, rollOfKey_);
}

ImageRecRef* KLTiPhotoLibrary::photoForKey(Key* key) {
    if (!key) return nullptr;
    indexPhotos();
    auto found = photoOfKey_.find(key->value());
    return found == photoOfKey_.end() ? nullptr : found->second;
}

// The result follows the order of the keys and repeats a photo whose key is repeated. Keys without
// a photo are logged and left out, so positions in the two lists need not match.
ns::Ref<ns::Array> KLTiPhotoLibrary::photosForKeys(ns::Array* keys) {
    auto found = ns::make<ns::MutableArray>();
    if (!keys) return found;
    for (const auto& element : *keys) {
        // An element of another type becomes nil here, which photoForKey answers with nil, so it
        // is logged like an unknown key.
        auto* key = ns::dynamicCast<Key>(element.get());
        if (ImageRecRef* photo = photoForKey(key))
            found->addObject(photo);
        else
            ns::Log("No photo for key: %@", element.get());
    }
    return found;
}

ImageRecRef* KLTiPhotoLibrary::rollRecRefForKey(ns::Object* key) {
    ns::Ref<Key> wanted = ns::dynamicCast<Key>(key);
    // A plain number is wrapped in a Key, so both forms reach the same map lookup.
    if (!wanted && iphoto::asNumber(key)) wanted = Key::initWithKeyValue(key);
    if (!wanted) return nullptr;
    indexPhotos();
    auto found = rollOfKey_.find(wanted->value());
    return found == rollOfKey_.end() ? nullptr : found->second;
}

// Keywords are held either by a KeywordMgr or as a bare array; callers get the array in both
// cases, or nil for anything else.
ns::Array* KLTiPhotoLibrary::keywords() const {
    if (auto* manager = ns::dynamicCast<KeywordMgr>(keywords_.get())) return manager->keywords();
    return ns::dynamicCast<ns::Array>(keywords_.get());
}

void KLTiPhotoLibrary::addKeyword(Keyword* keyword) {
    // Does nothing while a KeywordMgr holds the keywords.
    if (auto* list = ns::dynamicCast<ns::MutableArray>(keywords_.get())) list->addObject(keyword);
}

namespace {
// The integer value of a key string, number or Key.
std::optional<std::uint32_t> integerValue(ns::Object* key) {
    if (auto* number = iphoto::asNumber(key)) return number->unsignedIntValue();
    // The text "12" gives 12; a negative number wraps, so "-1" becomes 4294967295.
    if (auto* text = ns::dynamicCast<ns::String>(key)) return static_cast<std::uint32_t>(text->intValue());
    if (auto* record = ns::dynamicCast<Key>(key)) return record->value();
    return std::nullopt;
}
} // namespace

// Scans the list from the front and returns the first keyword whose key number matches.
Keyword* KLTiPhotoLibrary::keywordForKey(ns::Object* key) const {
    std::optional<std::uint32_t> wanted = integerValue(key);
    ns::Array* list = keywords();
    if (!wanted || !list) return nullptr;
    for (const auto& element : *list) {
        auto* keyword = ns::dynamicCast<Keyword>(element.get());
        // The key is tested before its value is asked for, so a keyword without a key is passed
        // over.
        ns::Ref<ns::Number> value = keyword && keyword->key() ? keyword->keyValue() : nullptr;
        if (value && value->unsignedIntValue() == *wanted) return keyword;
    }
    return nullptr;
}

// Numbers without a keyword are left out silently, unlike in photosForKeys, which logs them.
ns::Ref<ns::Array> KLTiPhotoLibrary::keywordsForKeys(ns::Array* keyNumbers) const {
    auto found = ns::make<ns::MutableArray>();
    if (!keyNumbers) return found;
    auto* manager = ns::dynamicCast<KeywordMgr>(keywords_.get());
    for (const auto& number : *keyNumbers) {
        // A manager answers with its own lookup; otherwise the list is scanned once for each
        // number.
        Keyword* keyword = manager ? manager->keywordForKeyNumber(number.get()) : keywordForKey(number.get());
        if (keyword) found->addObject(keyword);
    }
    return found;
}

// Moves a path from the recorded library folder to the present one. With "/Old/Lib" recorded and
// the library now in "/New/Lib", "/Old/Lib/a.jpg" becomes "/New/Lib/a.jpg". Paths with another
// beginning come back unchanged, as do all paths when either folder is unknown or both are equal.
std::string KLTiPhotoLibrary::updateImagePath(const std::string& path) const {
    if (!archivePath_.empty() && !lastArchivePath_.empty() && archivePath_ != lastArchivePath_ &&
        path.starts_with(lastArchivePath_))
        return archivePath_ + path.substr(lastArchivePath_.size());
    return path;
}

std::string KLTiPhotoLibrary::description() const {
    // Version, records and keywords are real values; the other entries are constants, nil for
    // objects and 0 for the flags.
    return ns::format("version = %d, nextImageKey = %@, nextRollKey = %@, flag1 = %d, flag2 = %d, imagesDate1 = %@, "
                      "imageRecRefs = %@, keywords = %@, nextKeywordKey = %@",
                      version_, static_cast<ns::Object*>(nullptr), static_cast<ns::Object*>(nullptr), 0, 0,
                      static_cast<ns::Object*>(nullptr), imageRecRefs_.get(), keywords_.get(),
                      static_cast<ns::Object*>(nullptr));
}
