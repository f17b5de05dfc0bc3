/*
 * Defines the runtime classes for the simple album kinds, the book and page records and the
 * filter, and sets the version each one reports. Decoding is where they differ: the dynamic album
 * lets the base album decode and then logs itself, while the published album and the filter first
 * compare the archive's version with their own, log when the archive's is higher, and decode in
 * either case.
 */
#include "QVKiPhoto/AlbumKinds.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(LastImportAlbum)
NS_DEFINE_CLASS(RotationAlbum)
NS_DEFINE_CLASS(TrashAlbum)
NS_DEFINE_CLASS(FilterAlbum)
NS_DEFINE_CLASS(BookAlbum)
NS_DEFINE_CLASS(SlideshowAlbum)
NS_DEFINE_CLASS(DynamicAlbum)
NS_DEFINE_CLASS(PublishedAlbum)
NS_DEFINE_CLASS(Book)
NS_DEFINE_CLASS(Page)
NS_DEFINE_CLASS(Filter)

ns::Ref<ns::Object> DynamicAlbum::initWithCoder(ns::Coder* coder) {
    Album::initWithCoder(coder);
    // The base class has decoded by now, so the description can draw on the decoded state.
    ns::Log("%@ %@", className(), description());
    return ns::Ref<ns::Object>(this);
}

ns::Ref<ns::Object> PublishedAlbum::initWithCoder(ns::Coder* coder) {
    int version = coder->versionForClassName(className());
    // 2147483647 is the largest 32-bit int and would pass the second test against any lower
    // version, so it is ruled out first. With the class at version 1, an archived 2 is logged and
    // an archived 1 is not.
    if (version != 2147483647 && version > classObject()->version())
        ns::Log("%@ version %u isKeyed = %d", className(), static_cast<unsigned>(version), coder->allowsKeyedCoding());
    setDictionary(iphoto::decodeRecordDictionary(this, coder, classObject()).get());
    return ns::Ref<ns::Object>(this);
}

void Filter::describeClass(ns::ClassBuilder<Filter>& b) {
    b.version(1);
    NS_METHODS(b, arguments);
}

ns::Ref<ns::Object> Filter::initWithCoder(ns::Coder* coder) {
    int version = coder->versionForClassName(className());
    if (version != 2147483647 && version > classObject()->version())
        ns::Log("%@ version %u", className(), static_cast<unsigned>(version));
    // Reads exactly one object, matching the single one encodeWithCoder writes.
    ns::Ref<ns::Object> decoded = coder->decodeObject();
    iphoto::refuseBackReferences(this, decoded.get());
    arguments_ = decoded;
    return ns::Ref<ns::Object>(this);
}

void LastImportAlbum::describeClass(ns::ClassBuilder<LastImportAlbum>& b) { b.version(0); }
void RotationAlbum::describeClass(ns::ClassBuilder<RotationAlbum>& b) { b.version(9); }
void TrashAlbum::describeClass(ns::ClassBuilder<TrashAlbum>& b) { b.version(0); }
void FilterAlbum::describeClass(ns::ClassBuilder<FilterAlbum>& b) { b.version(0); }
void BookAlbum::describeClass(ns::ClassBuilder<BookAlbum>& b) { b.version(9); }
void SlideshowAlbum::describeClass(ns::ClassBuilder<SlideshowAlbum>& b) { b.version(9); }
void DynamicAlbum::describeClass(ns::ClassBuilder<DynamicAlbum>& b) { b.version(0); }
void PublishedAlbum::describeClass(ns::ClassBuilder<PublishedAlbum>& b) { b.version(1); }
void Book::describeClass(ns::ClassBuilder<Book>& b) { b.version(3); }
void Page::describeClass(ns::ClassBuilder<Page>& b) { b.version(9); }
