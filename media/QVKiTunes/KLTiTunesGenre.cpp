/*
 * Groups tracks by genre in one pass, and compares genres by name. For each track the grouping
 * index is asked first, and a genre is made and registered only when it has none, so tracks keep
 * their order within a genre. Genres can also be built whole from tracks already gathered.
 */
#include "QVKiTunes/KLTiTunesGenre.h"

#include "QVKiTunes/KLTiTunesGroupingIndex.h"
#include "QVKiTunes/KLTiTunesPlaylistEntry.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Null.h"

NS_DEFINE_CLASS(KLTiTunesGenre)

void KLTiTunesGenre::describeClass(ns::ClassBuilder<KLTiTunesGenre>& b) {
    using T = KLTiTunesGenre;
    NS_METHODS(b, genresForTracks, genreName, addTrack, tracks, numberOfTracks,
               sortTracksUsingSortOrderings)
        .method("name", &T::genreName);
}

KLTiTunesGenre::KLTiTunesGenre(ns::Ref<ns::String> genreName)
    : genreName_(genreName ? ns::dynamicCast<ns::String>(genreName->copy()) : nullptr) {}

ns::Ref<ns::MutableDictionary> KLTiTunesGenre::genresForTracks(ns::Ref<ns::Array> tracks) {
    auto genres = ns::make<ns::MutableDictionary>();
    if (!tracks) return genres;
    // The 20 only reserves room; more genres than that still fit.
    KLTiTunesGroupingIndex index(genres.get(), 20);
    const auto& items = tracks->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        KLTiTunesPrefetchAhead(items, i, false);
        const auto& item = items[i];
        ns::Ref<ns::Object> genre = KLTiTunesValueOf(item.get(), &KLTiTunesTrack::genre, "genre");
        // Tracks with no genre gather under the null object, in a genre whose name is nil.
        ns::Object* key = genre ? genre.get() : ns::Null::null();
        auto* grouping = static_cast<KLTiTunesGenre*>(index.find(key));
        if (!grouping) {
            auto made = ns::make<KLTiTunesGenre>(ns::dynamicCast<ns::String>(genre));
            // Registering also stores the genre in the dictionary, which keeps it after `made`
            // goes out of scope and `grouping` is left as a plain pointer.
            index.add(key, made.get());
            grouping = made.get();
        }
        grouping->addTrack(item.get());
    }
    return genres;
}

ns::Ref<KLTiTunesGenre> KLTiTunesGenre::genreWithTracks(ns::Ref<ns::String> genreName, ns::Array::Storage tracks) {
    auto genre = ns::make<KLTiTunesGenre>(std::move(genreName));
    // Takes over the given storage as it is, in place of the empty array, without adding track by
    // track.
    genre->tracks_->storage() = std::move(tracks);
    return genre;
}

void KLTiTunesGenre::sortTracksUsingSortOrderings(ns::Array* orderings) {
    KLTSortUsingSortOrderings(tracks_.get(), orderings);
}

bool KLTiTunesGenre::isEqual(const ns::Object* other) const {
    if (!other) return false;
    if (other == this) return true;
    auto* genre = ns::dynamicCast<const KLTiTunesGenre>(other);
    if (!genre) return false;
    // Also true when both names are nil, matching the hash of 0 they share; one nil name alone
    // compares unequal below.
    if (genreName_ == genre->genreName_) return true;
    return genreName_ && genre->genreName_ && genreName_->isEqual(genre->genreName_.get());
}

std::string KLTiTunesGenre::description() const {
    return ns::format("%@ %@", super::description(), genreName_ ? genreName_->string() : std::string("(null)"));
}
