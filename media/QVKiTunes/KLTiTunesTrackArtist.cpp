/*
 * Sorts tracks into groups by their own artist and lets a group answer for its tracks and albums.
 * Grouping walks the tracks once, finds or makes the group for the track's artist, and adds the
 * track unless the group holds it already. A group keeps its tracks twice, as an ordered array and
 * as a set of identities, and the two must change together. Its album list is made from the tracks
 * present at first use and then kept, so tracks belong in before anything asks for albums.
 */
#include "QVKiTunes/KLTiTunesTrackArtist.h"

#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesArtist.h"
#include "QVKiTunes/KLTiTunesGroupingIndex.h"
#include "QVKiTunes/KLTiTunesPlaylistEntry.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Null.h"

NS_DEFINE_CLASS(KLTiTunesTrackArtist)

void KLTiTunesTrackArtist::describeClass(ns::ClassBuilder<KLTiTunesTrackArtist>& b) {
    using T = KLTiTunesTrackArtist;
    NS_METHODS(b, trackArtistsForTracks, artistName, artistNameForSort, hasTrack, addTrack, tracks,
               numberOfTracks, sortTracksUsingSortOrderings, albums, numberOfAlbums, hasAlbum,
               hasAlbumNamed, addAlbum, sortAlbumsUsingSortOrderings)
        .method("name", &T::artistName)
        .method("_albums", &T::albumList);
}

// The name is copied, so a mutable string changed later by its owner does not rename the group. A
// null name stays null, as it does for the group of tracks without an artist.
KLTiTunesTrackArtist::KLTiTunesTrackArtist(ns::Ref<ns::String> artistName)
    : artistName_(artistName ? ns::dynamicCast<ns::String>(artistName->copy()) : nullptr) {
    tracks_->storage().reserve(50);
}

ns::Ref<ns::MutableDictionary> KLTiTunesTrackArtist::trackArtistsForTracks(ns::Ref<ns::Array> tracks) {
    auto artists = ns::make<ns::MutableDictionary>();
    if (!tracks) return artists;
    KLTiTunesGroupingIndex index(artists.get(), tracks->count() / 20);
    const auto& items = tracks->items();
    KLTiTunesTrackArtist* last = nullptr;
    // Held, so that no other key can take its address.
    ns::Ref<ns::Object> lastKey;
    for (std::size_t i = 0; i < items.size(); ++i) {
        KLTiTunesPrefetchAhead(items, i, false);
        ns::Object* item = items[i].get();
        ns::Ref<ns::Object> artist = KLTiTunesValueOf(item, &KLTiTunesTrack::artist, "artist");
        // A dictionary key cannot be null, so tracks without an artist share one group under the
        // Null object.
        ns::Object* key = artist ? artist.get() : ns::Null::null();
        // Neighbouring tracks are mostly by one artist.
        if (!last || key != lastKey.get()) {
            // Keys are compared by address above, so an equal name in another string object leads
            // to a lookup here, not straight to a new group.
            last = static_cast<KLTiTunesTrackArtist*>(index.find(key));
            if (!last) {
                auto made = ns::make<KLTiTunesTrackArtist>(ns::dynamicCast<ns::String>(artist));
                index.add(key, made.get());
                // The local reference ends with this block, so the bare pointer relies on the
                // index having kept the group.
                last = made.get();
            }
            lastKey = key;
        }
        if (!last->hasTrack(item)) last->addTrack(item);
    }
    return artists;
}

ns::Ref<KLTiTunesTrackArtist> KLTiTunesTrackArtist::trackArtistWithTracks(ns::Ref<ns::String> artistName,
                                                                         ns::Array::Storage tracks) {
    auto artist = ns::make<KLTiTunesTrackArtist>(std::move(artistName));
    // Fills the set before the move below empties the argument. The array is taken as it is,
    // without a check for repeats, so the caller must pass distinct tracks.
    for (const auto& track : tracks) artist->held_.insert(track.get());
    artist->tracks_->storage() = std::move(tracks);
    return artist;
}

ns::Ref<ns::String> KLTiTunesTrackArtist::artistNameForSort() {
    if (!artistNameForSort_) artistNameForSort_ = KLTiTunesArtist::nameForSort(artistName_);
    return artistNameForSort_;
}

// Does not look for a repeat: callers ask hasTrack first, which consults only the set.
void KLTiTunesTrackArtist::addTrack(ns::Object* track) {
    tracks_->addObject(track);
    held_.insert(track);
}

void KLTiTunesTrackArtist::sortTracksUsingSortOrderings(ns::Array* orderings) {
    KLTSortUsingSortOrderings(tracks_.get(), orderings);
}

ns::Ref<ns::MutableArray> KLTiTunesTrackArtist::albumList() {
    if (!albums_) {
        auto byKey = KLTiTunesAlbum::albumsForTracks(tracks_);
        // The values are put in an array of the group's own, which addAlbum and sorting then
        // change. Until it is sorted, its order is whatever the dictionary gives.
        albums_ = ns::make<ns::MutableArray>(byKey->allValues()->items());
    }
    return albums_;
}

bool KLTiTunesTrackArtist::hasAlbumNamed(ns::Ref<ns::String> name) {
    if (!name) return false;
    auto albums = albumList();
    for (const auto& item : *albums) {
        // Albums without a name never match, and names are compared by their text, not by address.
        auto album = static_cast<KLTiTunesAlbum*>(item.get())->albumName();
        if (album && album->isEqual(name.get())) return true;
    }
    return false;
}

void KLTiTunesTrackArtist::addAlbum(KLTiTunesAlbum* album) { albumList()->addObject(album); }

void KLTiTunesTrackArtist::sortAlbumsUsingSortOrderings(ns::Array* orderings) {
    KLTSortUsingSortOrderings(albumList().get(), orderings);
}

std::string KLTiTunesTrackArtist::description() const {
    // Counting the albums may have to build the list, hence the cast. Printing a group therefore
    // also settles its albums on the tracks it holds at that moment.
    auto* self = const_cast<KLTiTunesTrackArtist*>(this);
    return ns::format("%@ %@ tracks = %d, albums = %d", super::description(),
                      artistName_ ? artistName_->string() : std::string("(null)"), tracks_->count(),
                      self->numberOfAlbums());
}
