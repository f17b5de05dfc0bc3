#pragma once
// The tracks of one album: tracks (or playlist entries) of one album name and
// one track count, in the order met.
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/text/String.h"

#include <string>
#include <utility>
#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTiTunesAlbum : public ns::Object {
    NS_OBJECT(KLTiTunesAlbum, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiTunesAlbum>& b);

    // Albums keyed by each track's albumKey, in one pass.
    static ns::Ref<ns::MutableDictionary> albumsForTracks(ns::Ref<ns::Array> tracks);
    // An album of tracks grouped elsewhere (a browser's index of the library).
    static ns::Ref<KLTiTunesAlbum> albumWithTracks(ns::Ref<ns::String> albumName, ns::Array::Storage tracks) {
        return ns::make<KLTiTunesAlbum>(std::move(albumName), std::move(tracks));
    }

    ns::Ref<ns::String> albumName() const { return albumName_; }
    // The album artist: one artist, a pair, one artist "and Others" or "Various".
    ns::Ref<ns::String> artistName();
    // The artistName of each album, the tracks of all read in the order they
    // lie in memory: visited album by album, each of thousands of scattered
    // tracks costs a wait.
    static std::vector<ns::Ref<ns::String>> artistNames(const std::vector<KLTiTunesAlbum*>& albums);
    // Each distinct artist of the tracks with its number of tracks, in the
    // order first met; the null object stands for a nil artist.
    std::vector<std::pair<ns::Ref<ns::Object>, std::size_t>> distinctArtists() const;
    ns::Ref<ns::Dictionary> distinctArtistsDictionary() const;

    void addTrack(ns::Object* track) { tracks_->addObject(track); }
    // Asks early for the album's name, for loops over thousands of albums.
    void prefetchName() const { __builtin_prefetch(albumName_.get()); }
    ns::Ref<ns::Array> tracks() const { return tracks_; }
    std::size_t numberOfTracks() const { return tracks_->count(); }
    void sortTracksUsingSortOrderings(ns::Array* orderings);

    std::string description() const override;

protected:
    KLTiTunesAlbum() = default;
    explicit KLTiTunesAlbum(ns::Ref<ns::String> albumName);
    KLTiTunesAlbum(ns::Ref<ns::String> albumName, ns::Array::Storage tracks);

private:
    // The artist string every track holds when all hold the same object (the
    // reader shares names, and most albums are by one artist): no counting.
    ns::String* sharedArtist() const;

    ns::Ref<ns::String> albumName_;
    ns::Ref<ns::String> artistName_;
    ns::Ref<ns::MutableArray> tracks_ = ns::make<ns::MutableArray>();
};
