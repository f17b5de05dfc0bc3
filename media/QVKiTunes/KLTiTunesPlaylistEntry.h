#pragma once
// One place of a track in a playlist. Every client treats an entry as its
// track: messages and keys the entry does not answer itself go to the track
// through the runtime's forwarding; only the playlist name and the entry's
// own date are the entry's.
#include "QVKiTunes/KLTiTunesTrack.h"

#include <cstdint>
#include <string>
#include <string_view>

class NS_EXPORT KLTiTunesPlaylistEntry : public ns::Object {
    NS_OBJECT(KLTiTunesPlaylistEntry, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiTunesPlaylistEntry>& b);

    std::uint32_t entryId() const { return entryId_; }
    KLTiTunesTrack* track() const { return track_.get(); }
    void setPlaylistName(ns::Ref<ns::String> name);
    // The playlist's display name; "Untitled" (localised) when unset or empty.
    std::string playlistName() const;
    ns::Ref<ns::Date> entryDateAdded() const { return dateAdded_; }
    void setEntryDateAdded(ns::Ref<ns::Date> date) { dateAdded_ = std::move(date); }

    ns::Object* forwardingTarget() const override { return track_.get(); }
    ns::Ref<ns::Object> valueForUndefinedKey(std::string_view key) override;
    std::string description() const override;

    // Entries answer what their own class or the track class answers.
    static bool instancesRespondToSelector(ns::SEL selector);
    // The body given to "handleQueryWithUnboundKey:" where the older
    // key-value coding asks by that name.
    ns::Ref<ns::Object> handleQueryWithUnboundKey(std::string key);

protected:
    // A nil track is a programming error: NSInternalInconsistencyException.
    KLTiTunesPlaylistEntry(std::uint32_t entryId, ns::Ref<KLTiTunesTrack> track);

private:
    static void initializeClass();

    std::uint32_t entryId_ = 0;
    ns::Ref<ns::String> playlistName_;
    ns::Ref<ns::Date> dateAdded_;
    ns::Ref<KLTiTunesTrack> track_;
};

// The track of a track, a playlist entry or an object that stands for one of
// them by forwarding every message to it (a browser's song of one playlist);
// nil for anything else.
inline KLTiTunesTrack* KLTiTunesTrackOf(ns::Object* object) {
    if (auto* track = ns::dynamicCast<KLTiTunesTrack>(object)) return track;
    if (auto* entry = ns::dynamicCast<KLTiTunesPlaylistEntry>(object)) return entry->track();
    ns::Object* target = object ? object->forwardingTarget() : nullptr;
    if (auto* track = ns::dynamicCast<KLTiTunesTrack>(target)) return track;
    if (auto* entry = ns::dynamicCast<KLTiTunesPlaylistEntry>(target)) return entry->track();
    return nullptr;
}

// Loops over thousands of tracks or entries lying scattered in memory wait on
// each one in turn; this asks early for those ahead of `i`, a step of the
// chain at a time (item, then an entry's track, then the track's search
// text), so each step reads only what an earlier one has brought in.
template <class Items>
void KLTiTunesPrefetchAhead(const Items& items, std::size_t i, bool searchText) {
    if (i + 12 < items.size()) __builtin_prefetch(items[i + 12].get());
    if (i + 6 < items.size())
        if (auto* entry = ns::dynamicCast<KLTiTunesPlaylistEntry>(items[i + 6].get())) __builtin_prefetch(entry->track());
    if (searchText && i + 2 < items.size())
        if (KLTiTunesTrack* track = KLTiTunesTrackOf(items[i + 2].get())) track->prefetchSearchText();
}

// An attribute of a track or an entry through its typed getter, or of any
// other object through key-value coding.
template <class Getter>
ns::Ref<ns::Object> KLTiTunesValueOf(ns::Object* item, Getter getter, std::string_view key) {
    if (KLTiTunesTrack* track = KLTiTunesTrackOf(item)) return (track->*getter)();
    return item ? item->valueForKey(key) : nullptr;
}
