/*
 * Keeps an artist's albums twice, as an array in the order added and as a map from name to album,
 * and derives the name the artist sorts by. Both add methods must update the two together, because
 * the map holds only text views and plain pointers, which stay valid through the array's albums.
 */
#include "QVKiTunes/KLTiTunesArtist.h"

#include "QVKiTunes/KLTiTunesAlbum.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(KLTiTunesArtist)

void KLTiTunesArtist::describeClass(ns::ClassBuilder<KLTiTunesArtist>& b) {
    using T = KLTiTunesArtist;
    NS_METHODS(b, nameForSort, artistName, artistNameForSort, albumNamed, addAlbum, albums)
        .method("name", &T::artistName);
}

KLTiTunesArtist::KLTiTunesArtist(ns::Ref<ns::String> artistName)
    : artistName_(artistName ? ns::dynamicCast<ns::String>(artistName->copy()) : nullptr) {}

// "The Who" gives "Who", while "Theory" and a bare "The " come back as the same object, since a
// space must be the fourth character and something must follow it.
ns::Ref<ns::String> KLTiTunesArtist::nameForSort(ns::Ref<ns::String> name) {
    if (!name) ns::raise(ns::NSInvalidArgumentException, "%@ must have an originalName", "nameForSort:");
    const std::string& text = name->string();
    if (text.size() > 4 && (text[0] == 'T' || text[0] == 't') && (text[1] == 'H' || text[1] == 'h') &&
        (text[2] == 'E' || text[2] == 'e') && text[3] == ' ')
        return ns::String::with(std::string_view(text).substr(4));
    return name;
}

// Worked out on the first call and kept; a nil artist name raises here through nameForSort.
ns::Ref<ns::String> KLTiTunesArtist::artistNameForSort() {
    if (!artistNameForSort_) artistNameForSort_ = nameForSort(artistName_);
    return artistNameForSort_;
}

KLTiTunesAlbum* KLTiTunesArtist::albumNamed(ns::Ref<ns::String> name) const {
    if (!name) return nullptr;
    auto found = albumsByName_.find(name->string());
    return found == albumsByName_.end() ? nullptr : found->second;
}

// A repeated name leaves both albums in the array. The map then points to the newer one but still
// views the older one's text, so the older album must stay in the array.
void KLTiTunesArtist::addAlbum(KLTiTunesAlbum* album) {
    albums_->addObject(album);
    // The album, kept in albums_, keeps the text the key views.
    if (album->albumName()) albumsByName_[album->albumName()->string()] = album;
}

// An album without a name skips the lookup and is always appended.
void KLTiTunesArtist::addAlbumIfNewName(KLTiTunesAlbum* album) {
    ns::String* name = album->albumName().get();
    if (name && !albumsByName_.try_emplace(name->string(), album).second) return;
    albums_->addObject(album);
}

void KLTiTunesArtist::reserveAlbums(std::size_t count) {
    albums_->storage().reserve(count);
    albumsByName_.reserve(count);
}

std::string KLTiTunesArtist::description() const {
    return ns::format("%@ %@", super::description(), artistName_ ? artistName_->string() : std::string("(null)"));
}
