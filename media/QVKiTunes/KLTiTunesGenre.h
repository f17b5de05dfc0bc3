#pragma once
// The tracks of one genre, in the order met. Two genres are equal when their
// names are.
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/text/String.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTiTunesGenre : public ns::Object {
    NS_OBJECT(KLTiTunesGenre, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiTunesGenre>& b);

    // Genres keyed by each track's genre (the null object for nil), in one pass.
    static ns::Ref<ns::MutableDictionary> genresForTracks(ns::Ref<ns::Array> tracks);
    // A genre of tracks grouped elsewhere (a browser's index of the library).
    static ns::Ref<KLTiTunesGenre> genreWithTracks(ns::Ref<ns::String> genreName, ns::Array::Storage tracks);

    ns::Ref<ns::String> genreName() const { return genreName_; }
    void addTrack(ns::Object* track) { tracks_->addObject(track); }
    ns::Ref<ns::Array> tracks() const { return tracks_; }
    std::size_t numberOfTracks() const { return tracks_->count(); }
    void sortTracksUsingSortOrderings(ns::Array* orderings);

    bool isEqual(const ns::Object* other) const override;
    std::size_t hash() const override { return genreName_ ? genreName_->hash() : 0; }
    std::string description() const override;

protected:
    KLTiTunesGenre() = default;
    // A nil name is kept.
    explicit KLTiTunesGenre(ns::Ref<ns::String> genreName);

private:
    ns::Ref<ns::String> genreName_;
    ns::Ref<ns::MutableArray> tracks_ = ns::make<ns::MutableArray>();
};
