#pragma once
// A film roll: its name and dates come from the roll's own photo record when
// the library has one.
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/Album.h"

class ImageRecRef;

class NS_EXPORT RollAlbum : public Album {
    NS_OBJECT(RollAlbum, Album)
    static void describeClass(ns::ClassBuilder<RollAlbum>& b);

    void initWithDictionary(const ns::Dictionary* entry) override;
    ns::Object* albumName() const override;
    ns::Ref<ns::CalendarDate> archiveDate() const;
    ns::Ref<ns::CalendarDate> date() const;
    ns::Object* comments() override;

private:
    ImageRecRef* rollRecord() const;
};
