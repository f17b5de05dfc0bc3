#pragma once
// An album of the photos with a keyword. Its dates are the moment of asking.
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/Album.h"

class NS_EXPORT KeywordAlbum : public Album {
    NS_OBJECT(KeywordAlbum, Album)
    static void describeClass(ns::ClassBuilder<KeywordAlbum>& b);
    ns::Ref<ns::CalendarDate> date() const { return ns::CalendarDate::calendarDate(); }
    ns::Ref<ns::CalendarDate> archiveDate() const { return ns::CalendarDate::calendarDate(); }
    // The roll record's comments, logged on every request.
    ns::Object* comments() override;
};
