#pragma once
// A named list of playlist entries; one playlist of a library, flagged by
// the reader, is the library playlist that holds every track.
#include "QVKiTunes/KLTiTunesPlaylistEntry.h"

#include "foundation/values/Array.h"
#include "foundation/time/Date.h"

#include <cstdint>
#include <string>
#include <vector>

class NS_EXPORT KLTiTunesPlaylist : public ns::Object {
    NS_OBJECT(KLTiTunesPlaylist, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiTunesPlaylist>& b);

    static constexpr std::int32_t ordinaryPlaylistType = 1;
    static constexpr std::int32_t smartPlaylistType = 3;
    static constexpr std::int32_t libraryPlaylistFlag = 256;

    // The localised name of playlists without one ("Untitled").
    static std::string untitledPlaylistName();

    void setPlaylistName(ns::Ref<ns::String> name);
    // The display name: the library playlist's placeholder names show as
    // "Library", other unnamed playlists as "Untitled".
    std::string playlistName() const;
    ns::Ref<ns::String> actualPlaylistName() const { return name_; }
    ns::Ref<ns::Date> dateAdded() const { return dateAdded_; }

    void setPlaylistType(std::int32_t type) { playlistType_ = type; }
    std::int32_t playlistType() const { return playlistType_; }
    bool isSmartPlaylist() const { return playlistType_ == smartPlaylistType; }
    void setLibraryFlag(std::int32_t flag) {
        libraryFlag_ = flag;
        displayName_ = nullptr;
    }
    bool isLibraryPlaylist() const;

    ns::Ref<ns::Array> entries() const { return madeEntries(); }
    std::size_t numberOfEntries() const { return entries_->count() + unmade_.size(); }
    ns::Ref<ns::Number> numberOfEntriesValue() const { return ns::Number::withUnsigned(numberOfEntries()); }
    // Both raise NSRangeException outside the list.
    KLTiTunesPlaylistEntry* entryAtIndex(std::size_t index) const;
    KLTiTunesTrack* trackAtIndex(std::size_t index) const;
    void addEntry(KLTiTunesPlaylistEntry* entry);

    // For the reader, in place of its entries: each as its entry ID and the
    // place of its track in `tracks`. A library's playlists hold some
    // hundred thousand entries that few clients ever ask for, so the entries
    // are made when first asked for, named as the playlist is named now.
    struct UnmadeEntry {
        std::uint32_t entryId;
        std::uint32_t trackPosition;
    };
    void setEntriesOfTracks(ns::Ref<ns::Array> tracks, std::vector<UnmadeEntry> entries);
    // The entries' tracks in entry order, kept until the entries change.
    ns::Ref<ns::Array> tracks();
    void sortTracksUsingSortOrderings(ns::Array* orderings);

    // Groupings of the tracks, made afresh at every call.
    ns::Ref<ns::Array> genres();
    ns::Ref<ns::Array> albums();
    ns::Ref<ns::Array> trackArtists();

    std::string description() const override;

protected:
    // Made now.
    KLTiTunesPlaylist();
    explicit KLTiTunesPlaylist(ns::Ref<ns::Date> dateAdded);

private:
    ns::Ref<ns::String> name_;
    // The display name as one string object, shared by the entries added.
    ns::Ref<ns::String> displayName_;
    ns::Ref<ns::Date> dateAdded_;
    // The entries made so far; while some are unmade, none are.
    const ns::Ref<ns::MutableArray>& madeEntries() const;
    mutable ns::Ref<ns::MutableArray> entries_ = ns::make<ns::MutableArray>();
    // What the unmade entries are made from; the tracks are shared by every
    // playlist of one read and kept until the entries are made.
    mutable std::vector<UnmadeEntry> unmade_;
    mutable ns::Ref<ns::Array> unmadeTracks_;
    mutable ns::Ref<ns::String> unmadeName_;
    ns::Ref<ns::MutableArray> tracks_;
    std::int32_t playlistType_ = 0;
    std::int32_t libraryFlag_ = 0;
};
