/*
 * Fills a roll album from its library entry, then prefers the roll's own photo record when asked
 * for name, dates or comments. The record is looked up through the database on each request, so
 * the answers can change once a database is set. The entry's values serve as the fallback.
 */
#include "QVKiPhoto/RollAlbum.h"

#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(RollAlbum)

void RollAlbum::describeClass(ns::ClassBuilder<RollAlbum>& b) {
    b.version(9);
    NS_METHODS(b, archiveDate, date);
}

void RollAlbum::initWithDictionary(const ns::Dictionary* entry) {
    // The base runs first so that the roll's own name and date are laid over what it has set.
    Album::initWithDictionary(entry);
    // Done before the null check, so even a roll without an entry has attributes, and the date
    // below has somewhere to go.
    if (!attributes()) setAttributes(ns::make<AttributeMgr>().get());
    if (!entry) return;
    setObjectForKey(entry->objectForKey("RollName"), "Name");
    if (ns::Object* seconds = entry->objectForKey("RollDateAsTimerInterval")) {
        auto* number = iphoto::asNumber(seconds);
        if (number) attributes()->setModificationDate(ns::Date::dateWithTimeIntervalSinceReferenceDate(number->doubleValue()).get());
    }
}

ImageRecRef* RollAlbum::rollRecord() const {
    KLTiPhotoDatabase* owner = database();
    return owner && key() ? owner->rollRecRefForKey(key()) : nullptr;
}

// Once a record exists its caption is the answer, even a nil one; the Album name is used only when
// there is no record.
ns::Object* RollAlbum::albumName() const {
    ImageRecRef* record = rollRecord();
    return record ? record->caption() : Album::albumName();
}

ns::Ref<ns::CalendarDate> RollAlbum::archiveDate() const {
    ImageRecRef* record = rollRecord();
    return record ? record->archiveDate() : modificationDate();
}

ns::Ref<ns::CalendarDate> RollAlbum::date() const {
    ImageRecRef* record = rollRecord();
    return record ? record->date() : modificationDate();
}

ns::Object* RollAlbum::comments() {
    ImageRecRef* record = rollRecord();
    return record ? record->annotation() : Album::comments();
}
