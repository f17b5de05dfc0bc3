#pragma once
// A photo's attributes (caption, dates, keywords, metadata atoms) under
// "Attributes", and its modification date.
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/KLTDictionaryRecord.h"

class NS_EXPORT AttributeMgr : public KLTDictionaryRecord {
    NS_OBJECT(AttributeMgr, ns::Object)
    static void describeClass(ns::ClassBuilder<AttributeMgr>& b);

    ns::Dictionary* attributes() const { return ns::dynamicCast<ns::Dictionary>(objectForKey("Attributes")); }
    void setAttributes(ns::Dictionary* attributes) { setObjectForKey(attributes, "Attributes"); }
    // Makes "Attributes" when absent; a nil value stores nothing.
    void setAttribute(ns::Object* value, std::string_view key);
    ns::Object* attributeForKey(std::string_view key) const { return iphoto::entry(attributes(), key); }
    // "Modification_Date", else the misspelt "Modication_Date" older archives wrote.
    ns::Ref<ns::CalendarDate> modificationDate() const;
    void setModificationDate(ns::Object* date) { setObjectForKey(date, "Modification_Date"); }
    ns::Object* imageUserData() const { return attributeForKey("ImageUserData"); }
    void setImageUserData(ns::Object* data) { setAttribute(data, "ImageUserData"); }
};
