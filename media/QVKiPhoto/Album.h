#pragma once
// An album of a library: its name, key, roll, annotation, attributes, photo
// keys and children, kept in one dictionary as the archives hold it, or built
// from an album entry of "AlbumData.xml".
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"
#include "QVKiPhoto/AttributeMgr.h"
#include "QVKiPhoto/KLTDictionaryRecord.h"
#include "QVKiPhoto/KeyMgr.h"
#include "foundation/values/Array.h"

class KLTiPhotoDatabase;

class NS_EXPORT Album : public KLTDictionaryRecord {
    NS_OBJECT(Album, ns::Object)
    static void describeClass(ns::ClassBuilder<Album>& b);

    // One archived album of an old library's "Albums" folder; nil for ".DS_Store"
    // or, after logging "%@ - %@ = %@", for a damaged file.
    static ns::Ref<Album> albumWithContentsOfFile(const std::string& path);
    // A new album of `cls` (an album class) built from an album data entry.
    static ns::Ref<Album> albumWithContentsOfDictionary(ns::Class* cls, const ns::Dictionary* entry);
    // A new album of kind T with only its default name.
    template <class T>
    static ns::Ref<T> created() {
        auto album = ns::make<T>();
        album->init();
        return album;
    }
    template <class T>
    static ns::Ref<T> withDictionary(const ns::Dictionary* entry) {
        auto album = ns::make<T>();
        album->initWithDictionary(entry);
        return album;
    }
    // The dictionary becomes {"Name": defaultAlbumName}.
    void init();
    virtual void initWithDictionary(const ns::Dictionary* entry);
    virtual std::string defaultAlbumName() const { return "Album"; }

    virtual ns::Object* albumName() const { return objectForKey("Name"); }
    void setAlbumName(ns::Object* name) { setObjectForKey(name, "Name"); }
    ns::Object* key() const { return objectForKey("Key"); }
    ns::Object* rollKey() const { return objectForKey("Roll"); }
    AttributeMgr* attributes() const { return ns::dynamicCast<AttributeMgr>(objectForKey("Attributes")); }
    void setAttributes(AttributeMgr* attributes) { setObjectForKey(attributes, "Attributes"); }
    virtual ns::Object* comments();
    ns::Ref<ns::CalendarDate> modificationDate() const;
    void setModificationDate(ns::Object* date);
    ns::Ref<ns::Array> children() const;
    KeyMgr* photoKeys() const { return ns::dynamicCast<KeyMgr>(objectForKey("Keys")); }
    ns::Ref<ns::Array> photos() const;
    KLTiPhotoDatabase* database() const { return database_; }
    virtual void setDatabase(KLTiPhotoDatabase* database);

private:
    ns::Weak<KLTiPhotoDatabase> database_;
};
