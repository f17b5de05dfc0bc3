/*
 * Keeps a playlist's name, its library flag and its ordered entries. Entries are held either as
 * objects or, after a bulk set, as plain records of an entry ID and a track position, which become
 * objects when a method first needs them. The track list is derived from whichever form is present
 * and cached until the entries change or are sorted. Genres, albums and artists are worked out
 * from that track list on each call.
 */
#include "QVKiTunes/KLTiTunesPlaylist.h"

#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesGenre.h"
#include "QVKiTunes/KLTiTunesTrackArtist.h"
#include "QVKiTunes/QVKiTunesFramework.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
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
    // Dropping the cached display name makes the next entry added take the new name.
    displayName_ = nullptr;
}

std::string KLTiTunesPlaylist::playlistName() const {
    if (isLibraryPlaylist()) {
        // A library playlist whose name is missing or is this marker shows the localized library
        // name instead.
        if (!name_ || name_->string() == "####!####") return QVKiTunesLocalizedString("Library playlist name", "Library");
    } else if (!name_ || name_->string().empty()) {
        return untitledPlaylistName();
    }
    return name_->string();
}

bool KLTiTunesPlaylist::isLibraryPlaylist() const {
    if (libraryFlag_ != 0 && libraryFlag_ != libraryPlaylistFlag && libraryFlag_ != 0x1000100)
        ns::Log("libraryFlag = 0x%x %@", static_cast<unsigned>(libraryFlag_), name_ ? name_->string() : std::string("(null)"));
    // Only the low 16 bits decide, so 0x1000100 is compared as 0x100.
    return (libraryFlag_ & 0xFFFF) == libraryPlaylistFlag;
}

KLTiTunesPlaylistEntry* KLTiTunesPlaylist::entryAtIndex(std::size_t index) const {
    return static_cast<KLTiTunesPlaylistEntry*>(madeEntries()->objectAtIndex(index));
}

KLTiTunesTrack* KLTiTunesPlaylist::trackAtIndex(std::size_t index) const { return entryAtIndex(index)->track(); }

void KLTiTunesPlaylist::addEntry(KLTiTunesPlaylistEntry* entry) {
    if (!entry) ns::raise(ns::NSInvalidArgumentException, "-[%@ addEntry:]: entry can't be nil", className());
    // The display name is made once and shared by the entries added until the playlist is renamed.
    if (!displayName_) displayName_ = ns::String::with(playlistName());
    entry->setPlaylistName(displayName_);
    // Going through madeEntries turns pending records into objects first, so the new entry lands
    // after them.
    madeEntries()->addObject(entry);
    tracks_ = nullptr;
}

// Replaces the entries without creating entry objects. Every position is checked before anything
// changes, so a bad one raises and leaves the playlist as it was: with 3 tracks, 2 passes and 3
// raises. Later lookups index without a check, so the track array must not shrink while records
// are pending.
void KLTiTunesPlaylist::setEntriesOfTracks(ns::Ref<ns::Array> tracks, std::vector<UnmadeEntry> entries) {
    for (const UnmadeEntry& entry : entries)
        if (!tracks || entry.trackPosition >= tracks->count())
            ns::raise(ns::NSRangeException, "-[%@ setEntriesOfTracks:]: track %u beyond %u tracks", className(),
                      entry.trackPosition, tracks ? static_cast<unsigned>(tracks->count()) : 0u);
    entries_->removeAllObjects();
    if (!displayName_) displayName_ = ns::String::with(playlistName());
    // The name is fixed now, so renaming the playlist before the objects are made doesn't change
    // what they receive.
    unmadeName_ = displayName_;
    unmadeTracks_ = entries.empty() ? nullptr : std::move(tracks);
    unmade_ = std::move(entries);
    tracks_ = nullptr;
}

// Turns pending records into entry objects on first need. An empty unmade_ means entries_ is
// already current, so later calls return at once.
const ns::Ref<ns::MutableArray>& KLTiTunesPlaylist::madeEntries() const {
    if (unmade_.empty()) return entries_;
    const auto& tracks = unmadeTracks_->items();
    ns::Array::Storage made;
    made.reserve(unmade_.size());
    for (const UnmadeEntry& unmade : unmade_) {
        auto* track = static_cast<KLTiTunesTrack*>(tracks[unmade.trackPosition].get());
        auto entry = ns::make<KLTiTunesPlaylistEntry>(unmade.entryId, ns::Ref<KLTiTunesTrack>(track));
        entry->setPlaylistName(unmadeName_);
        made.push_back(std::move(entry));
    }
    // Replacing the array loses no entries: setEntriesOfTracks emptied it, and addEntry makes
    // pending records before adding.
    entries_ = ns::make<ns::MutableArray>(std::move(made));
    unmade_ = {};
    unmadeTracks_ = nullptr;
    unmadeName_ = nullptr;
    return entries_;
}

// Builds the track list in entry order, keeping repeated tracks. Pending records are read straight
// from their positions, so asking for tracks creates no entry objects.
ns::Ref<ns::Array> KLTiTunesPlaylist::tracks() {
    if (!tracks_) {
        ns::Array::Storage tracks;
        tracks.reserve(numberOfEntries());
        if (unmade_.empty()) {
            for (const auto& entry : *entries_) tracks.emplace_back(static_cast<KLTiTunesPlaylistEntry*>(entry.get())->track());
        } else {
            const auto& all = unmadeTracks_->items();
            for (const UnmadeEntry& unmade : unmade_) tracks.push_back(all[unmade.trackPosition]);
        }
        tracks_ = ns::make<ns::MutableArray>(std::move(tracks));
    }
    return tracks_;
}

void KLTiTunesPlaylist::sortTracksUsingSortOrderings(ns::Array* orderings) {
    // Sorting rearranges the entry objects themselves, so pending records are made first and the
    // cached track order is dropped afterwards.
    KLTSortUsingSortOrderings(madeEntries().get(), orderings);
    tracks_ = nullptr;
}

namespace {
// The values come in the dictionary's order, which need not follow the playlist.
ns::Ref<ns::Array> valuesOf(const ns::Dictionary* dictionary) { return dictionary->allValues(); }
} // namespace

ns::Ref<ns::Array> KLTiTunesPlaylist::genres() { return valuesOf(KLTiTunesGenre::genresForTracks(tracks()).get()); }

ns::Ref<ns::Array> KLTiTunesPlaylist::albums() { return valuesOf(KLTiTunesAlbum::albumsForTracks(tracks()).get()); }

ns::Ref<ns::Array> KLTiTunesPlaylist::trackArtists() {
    return valuesOf(KLTiTunesTrackArtist::trackArtistsForTracks(tracks()).get());
}

std::string KLTiTunesPlaylist::description() const { return ns::format("%@ %@", super::description(), playlistName()); }
