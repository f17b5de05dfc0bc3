/*
 * Reads and writes the nested attribute dictionary of a photo's record, turning it into a mutable
 * one on the first write.
 */
#include "QVKiPhoto/AttributeMgr.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(AttributeMgr)

void AttributeMgr::describeClass(ns::ClassBuilder<AttributeMgr>& b) {
    b.version(1);
    NS_METHODS(b, attributes, modificationDate, imageUserData);
}

void AttributeMgr::setAttribute(ns::Object* value, std::string_view key) {
    // A dictionary that is not mutable is replaced by a mutable copy with the same entries, so
    // earlier attributes survive the write.
    auto* held = ns::dynamicCast<ns::MutableDictionary>(attributes());
    if (!held) {
        auto made = ns::make<ns::MutableDictionary>();
        if (ns::Dictionary* old = attributes()) made->addEntriesFromDictionary(old);
        setAttributes(made.get());
        held = made.get();
    }
    if (value) held->setObjectForKey(value, key);
}

ns::Ref<ns::CalendarDate> AttributeMgr::modificationDate() const {
    ns::Object* date = objectForKey("Modification_Date");
    return iphoto::calendarDateFrom(date ? date : objectForKey("Modication_Date"));
}
