#include "QVKiTunes/KLTiTunesPlaylist.h"

#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesGenre.h"
#include "QVKiTunes/KLTiTunesTrackArtist.h"
#include "QVKiTunes/QVKiTunesFramework.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(KLTiTunesPlaylist)

void KLTiTunesPlaylist::describeClass(ns::ClassBuilder<KLTiTunesPlaylist>& b) {
    using T = KLTiTunesPlaylist;
    NS_METHODS(b, untitledPlaylistName, setPlaylistName, playlistName, dateAdded, setPlaylistType,
               playlistType, isSmartPlaylist, setLibraryFlag, isLibraryPlaylist, entries, numberOfEntries,
               numberOfEntriesValue, entryAtIndex, addEntry, tracks, trackAtIndex,
               sortTracksUsingSortOrderings, genres, albums, trackArtists)
        .method("name", &T::playlistName)
        .method("trackListName", &T::playlistName)
        .method("_actualPlaylistName", &T::actualPlaylistName);
}

KLTiTunesPlaylist::KLTiTunesPlaylist() : KLTiTunesPlaylist(ns::Date::date()) {}

KLTiTunesPlaylist::KLTiTunesPlaylist(ns::Ref<ns::Date> dateAdded) : dateAdded_(std::move(dateAdded)) {}

std::string KLTiTunesPlaylist::untitledPlaylistName() {
    return QVKiTunesLocalizedString("Untitled playlist name", "Untitled");
}

void KLTiTunesPlaylist::setPlaylistName(ns::Ref<ns::String> name) {
    name_ = name ? ns::dynamicCast<ns::String>(name->copy()) : nullptr;
    displayName_ = nullptr;
}

std::string KLTiTunesPlaylist::playlistName() const {
    if (isLibraryPlaylist()) {
        if (!name_ || name_->string() == "####!####") return QVKiTunesLocalizedString("Library playlist name", "Library");
    } else if (!name_ || name_->string().empty()) {
        return untitledPlaylistName();
    }
    return name_->string();
}

bool KLTiTunesPlaylist::isLibraryPlaylist() const {
    if (libraryFlag_ != 0 && libraryFlag_ != libraryPlaylistFlag && libraryFlag_ != 0x1000100)
        ns::Log("libraryFlag = 0x%x %@", static_cast<unsigned>(libraryFlag_), name_ ? name_->string() : std::string("(null)"));
    return (libraryFlag_ & 0xFFFF) == libraryPlaylistFlag;
}

KLTiTunesPlaylistEntry* KLTiTunesPlaylist::entryAtIndex(std::size_t index) const {
    return static_cast<KLTiTunesPlaylistEntry*>(entries_->objectAtIndex(index));
}

KLTiTunesTrack* KLTiTunesPlaylist::trackAtIndex(std::size_t index) const { return entryAtIndex(index)->track(); }

void KLTiTunesPlaylist::addEntry(KLTiTunesPlaylistEntry* entry) {
    if (!entry) ns::raise(ns::NSInvalidArgumentException, "-[%@ addEntry:]: entry can't be nil", className());
    if (!displayName_) displayName_ = ns::String::with(playlistName());
    entry->setPlaylistName(displayName_);
    entries_->addObject(entry);
    tracks_ = nullptr;
}

ns::Ref<ns::Array> KLTiTunesPlaylist::tracks() {
    if (!tracks_) {
        ns::Array::Storage tracks;
        tracks.reserve(entries_->count());
        for (const auto& entry : *entries_) tracks.emplace_back(static_cast<KLTiTunesPlaylistEntry*>(entry.get())->track());
        tracks_ = ns::make<ns::MutableArray>(std::move(tracks));
    }
    return tracks_;
}

void KLTiTunesPlaylist::sortTracksUsingSortOrderings(ns::Array* orderings) {
    KLTSortUsingSortOrderings(entries_.get(), orderings);
    tracks_ = nullptr;
}

namespace {
ns::Ref<ns::Array> valuesOf(const ns::Dictionary* dictionary) { return dictionary->allValues(); }
} // namespace

ns::Ref<ns::Array> KLTiTunesPlaylist::genres() { return valuesOf(KLTiTunesGenre::genresForTracks(tracks()).get()); }

ns::Ref<ns::Array> KLTiTunesPlaylist::albums() { return valuesOf(KLTiTunesAlbum::albumsForTracks(tracks()).get()); }

ns::Ref<ns::Array> KLTiTunesPlaylist::trackArtists() {
    return valuesOf(KLTiTunesTrackArtist::trackArtistsForTracks(tracks()).get());
}

std::string KLTiTunesPlaylist::description() const { return ns::format("%@ %@", super::description(), playlistName()); }
