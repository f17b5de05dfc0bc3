#pragma once
// The album kinds that add nothing but their class name (and with it their
// archived name, default name and version).
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/Album.h"

class NS_EXPORT LastImportAlbum : public Album {
    NS_OBJECT(LastImportAlbum, Album)
    static void describeClass(ns::ClassBuilder<LastImportAlbum>& b);
    std::string defaultAlbumName() const override { return "Last Import"; }
};

class NS_EXPORT RotationAlbum : public Album {
    NS_OBJECT(RotationAlbum, Album)
    static void describeClass(ns::ClassBuilder<RotationAlbum>& b);
};

class NS_EXPORT TrashAlbum : public Album {
    NS_OBJECT(TrashAlbum, Album)
    static void describeClass(ns::ClassBuilder<TrashAlbum>& b);
};

class NS_EXPORT FilterAlbum : public Album {
    NS_OBJECT(FilterAlbum, Album)
    static void describeClass(ns::ClassBuilder<FilterAlbum>& b);
};

class NS_EXPORT BookAlbum : public Album {
    NS_OBJECT(BookAlbum, Album)
    static void describeClass(ns::ClassBuilder<BookAlbum>& b);
};

class NS_EXPORT SlideshowAlbum : public Album {
    NS_OBJECT(SlideshowAlbum, Album)
    static void describeClass(ns::ClassBuilder<SlideshowAlbum>& b);
};

// Logs itself once decoded.
class NS_EXPORT DynamicAlbum : public Album {
    NS_OBJECT(DynamicAlbum, Album)
    static void describeClass(ns::ClassBuilder<DynamicAlbum>& b);
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;
};

// Its version line also tells whether the archive is keyed.
class NS_EXPORT PublishedAlbum : public Album {
    NS_OBJECT(PublishedAlbum, Album)
    static void describeClass(ns::ClassBuilder<PublishedAlbum>& b);
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;
};

// Archived records of books and their pages, without accessors of their own.
class NS_EXPORT Book : public KLTDictionaryRecord {
    NS_OBJECT(Book, ns::Object)
    static void describeClass(ns::ClassBuilder<Book>& b);
};

class NS_EXPORT Page : public KLTDictionaryRecord {
    NS_OBJECT(Page, ns::Object)
    static void describeClass(ns::ClassBuilder<Page>& b);
};

// A smart album's filter: holds whatever object was archived.
class NS_EXPORT Filter : public ns::Object {
    NS_OBJECT(Filter, ns::Object)
    static void describeClass(ns::ClassBuilder<Filter>& b);
    ns::Object* arguments() const { return arguments_.get(); }
    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder* coder) const override { coder->encodeObject(arguments_.get()); }
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;

private:
    ns::Ref<ns::Object> arguments_;
};
