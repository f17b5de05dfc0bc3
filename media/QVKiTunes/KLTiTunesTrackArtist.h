#pragma once
// The tracks of one track artist (each track's own artist, as opposed to the
// album artist), each track once, and the albums those tracks make.
#include "QVKiTunes/KLTiTunesPointerSet.h"

#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/text/String.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

class KLTiTunesAlbum;

class NS_EXPORT KLTiTunesTrackArtist : public ns::Object {
    NS_OBJECT(KLTiTunesTrackArtist, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiTunesTrackArtist>& b);

    // Track artists keyed by each track's artist, in one pass; a track met
    // twice (the same object) is held once.
    static ns::Ref<ns::MutableDictionary> trackArtistsForTracks(ns::Ref<ns::Array> tracks);
    // A track artist of distinct tracks grouped elsewhere (a browser's index of the library).
    static ns::Ref<KLTiTunesTrackArtist> trackArtistWithTracks(ns::Ref<ns::String> artistName,
                                                               ns::Array::Storage tracks);

    ns::Ref<ns::String> artistName() const { return artistName_; }
    ns::Ref<ns::String> artistNameForSort();
    bool hasTrack(ns::Object* track) const { return track && held_.contains(track); }
    void addTrack(ns::Object* track);
    ns::Ref<ns::Array> tracks() const { return tracks_; }
    std::size_t numberOfTracks() const { return tracks_->count(); }
    void sortTracksUsingSortOrderings(ns::Array* orderings);

    // The albums of its tracks, made on first use.
    ns::Ref<ns::MutableArray> albumList();
    ns::Ref<ns::Array> albums() { return albumList(); }
    std::size_t numberOfAlbums() { return albumList()->count(); }
    bool hasAlbum(ns::Object* album) { return album && albumList()->indexOfObjectIdenticalTo(album) != ns::NotFound; }
    bool hasAlbumNamed(ns::Ref<ns::String> name);
    void addAlbum(KLTiTunesAlbum* album);
    void sortAlbumsUsingSortOrderings(ns::Array* orderings);

    std::string description() const override;

protected:
    KLTiTunesTrackArtist() = default;
    explicit KLTiTunesTrackArtist(ns::Ref<ns::String> artistName);

private:
    ns::Ref<ns::String> artistName_;
    ns::Ref<ns::String> artistNameForSort_;
    ns::Ref<ns::MutableArray> tracks_ = ns::make<ns::MutableArray>();
    // The identities of the tracks held, so that keeping each track once stays
    // one lookup per track on artists with thousands of tracks.
    KLTiTunesPointerSet held_;
    ns::Ref<ns::MutableArray> albums_;
};
