/*
 * Reads and builds albums whose fields live in one dictionary, so most accessors are lookups by
 * key. An album comes either whole from an archive file or from an album data entry, whose key
 * names are translated to the stored ones. Attributes and photo keys are objects of their own
 * inside that dictionary, and the accessors that depend on them cope with their absence.
 */
#include "QVKiPhoto/Album.h"

#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "QVKiPhoto/Key.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/archives/Unarchiver.h"

NS_DEFINE_CLASS(Album)

void Album::describeClass(ns::ClassBuilder<Album>& b) {
    b.version(9);
    NS_METHODS(b, albumName, key, rollKey, attributes, comments, modificationDate, children, photoKeys,
               photos, defaultAlbumName)
        .method("title", &Album::albumName)
        .method("albumId", &Album::key)
        .method("roll", &Album::rollKey)
        .method("annotation", &Album::comments);
}

void Album::init() {
    setDictionary(nullptr);
    setObjectForKey(ns::String::with(defaultAlbumName()).get(), "Name");
}

void Album::initWithDictionary(const ns::Dictionary* entry) {
    init();
    if (!entry) entry = ns::make<ns::Dictionary>().get();
    setObjectForKey(entry->objectForKey("AlbumName"), "Name");
    ns::Object* key = entry->objectForKey("AlbumKey");
    // "AlbumKey" wins when an entry has both; "AlbumId" is only the fallback.
    setObjectForKey(key ? key : entry->objectForKey("AlbumId"), "Key");
    setObjectForKey(entry->objectForKey("Annotation"), "Annotation");
    auto keys = ns::make<ns::MutableArray>();
    // description() turns each element into text for the Key. Without a "KeyList" the album still
    // gets a KeyMgr, with no keys.
    if (auto* list = ns::dynamicCast<ns::Array>(entry->objectForKey("KeyList")))
        for (const auto& element : *list) keys->addObject(Key::initWithKeyString(element->description()).get());
    setObjectForKey(KeyMgr::initWithKeys(keys.get()).get(), "Keys");
}

ns::Ref<Album> Album::albumWithContentsOfFile(const std::string& path) {
    std::string name = ns::path::lastPathComponent(path);
    if (name.empty() || name == ".DS_Store") return nullptr;
    try {
        ns::Ref<ns::Data> bytes = ns::FileManager::defaultManager()->contentsAtPath(path);
        // An unreadable file gives null without a log entry, as does an archive whose root object
        // is not an album.
        if (!bytes) return nullptr;
        return ns::dynamicCast<Album>(ns::Unarchiver::unarchiveObjectWithData(bytes.get()));
    } catch (const ns::Exception& e) {
        ns::Log("%@ - %@ = %@", e.name(), e.reason(), e.userInfo());
        return nullptr;
    }
}

ns::Ref<Album> Album::albumWithContentsOfDictionary(ns::Class* cls, const ns::Dictionary* entry) {
    // The cast rejects classes that are not albums. initWithDictionary is virtual, so the class
    // given can read the entry in its own way.
    ns::Ref<Album> album = ns::dynamicCast<Album>(cls->createInstance());
    if (!album) ns::raise(ns::NSInvalidArgumentException, "%@ is not an album class", cls->name());
    album->initWithDictionary(entry);
    return album;
}

ns::Object* Album::comments() {
    AttributeMgr* held = attributes();
    // An annotation among the attributes takes precedence over the dictionary's own "Annotation".
    if (ns::Object* value = held ? held->attributeForKey("AAnnotation") : nullptr) return value;
    return objectForKey("Annotation");
}

ns::Ref<ns::CalendarDate> Album::modificationDate() const {
    AttributeMgr* held = attributes();
    return held ? held->modificationDate() : nullptr;
}

void Album::setModificationDate(ns::Object* date) {
    // Without attributes the date is dropped, since none are created to hold it.
    if (AttributeMgr* held = attributes()) held->setModificationDate(date);
}

ns::Ref<ns::Array> Album::children() const {
    auto* list = ns::dynamicCast<ns::Array>(objectForKey("Children"));
    // An empty array stands in for a missing list, so callers can iterate without a null check.
    return list ? ns::Ref<ns::Array>(list) : ns::make<ns::Array>();
}

ns::Ref<ns::Array> Album::photos() const {
    KeyMgr* keys = photoKeys();
    return keys ? keys->photos() : ns::make<ns::Array>();
}

void Album::setDatabase(KLTiPhotoDatabase* database) {
    database_ = database;
    // Only the key manager held now is told. initWithDictionary stores a new one, so call this
    // after it.
    if (KeyMgr* keys = photoKeys()) keys->setDatabase(database);
}

