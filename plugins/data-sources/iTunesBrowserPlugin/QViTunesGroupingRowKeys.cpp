/*
 * Derives a comparison key and a group number for each row of a displayed array, in row order.
 * Keys and groups are cached separately, each beside a copy of the row list it was built from, and
 * rebuilt when that list differs. Both come back as references to members, so a later call with
 * other rows changes what a caller still holds.
 */
#include "QViTunesGroupingRowKeys.h"

#include "QVTYMTPlaylistTrack.h"

#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesGenre.h"
#include "QVKiTunes/KLTiTunesTrack.h"
#include "QVKiTunes/KLTiTunesTrackArtist.h"

#include "foundation/text/String.h"

#include <functional>

using namespace ns;

Ref<Object> QViTunesGroupingRowKeys::keyOf(Object* entity, bool album) {
    if (!entity) return nullptr;
    if (dynamicCast<String>(entity)) return Ref<Object>(entity);
    if (album) {
        auto* grouping = dynamicCast<KLTiTunesAlbum>(entity);
        // An album's key is read from its last track, so an album without tracks has none.
        Ref<Array> tracks = grouping ? grouping->tracks() : nullptr;
        Object* last = tracks && tracks->count() ? tracks->lastObject() : nullptr;
        if (KLTiTunesTrack* track = QVTYMTTrackOf(last)) return track->albumKey();
        return last ? last->valueForKey("albumKey") : nullptr;
    }
    if (auto* genre = dynamicCast<KLTiTunesGenre>(entity)) return genre->genreName();
    if (auto* artist = dynamicCast<KLTiTunesTrackArtist>(entity)) return artist->artistName();
    return entity->valueForKey("name");
}

QViTunesGroupingRowKeys::Key QViTunesGroupingRowKeys::keyFor(Object* key) {
    auto* text = dynamicCast<String>(key);
    std::string_view view = text ? std::string_view(text->string()) : std::string_view();
    // Keys that are not strings all get the hash of empty text, so only the pointer tells them
    // apart.
    return {key, view, std::hash<std::string_view>{}(view)};
}

const std::vector<QViTunesGroupingRowKeys::Key>& QViTunesGroupingRowKeys::keysFor(Array* displayed, bool albums) {
    const Array::Storage empty;
    const Array::Storage& items = displayed ? displayed->items() : empty;
    bool same = albums == albums_ && items.size() == entries_.size();
    // Rows match by identity and position: after A, B the list B, A fails at index 0 and is
    // rebuilt.
    for (std::size_t i = 0; same && i < items.size(); ++i) same = items[i].get() == entries_[i].get();
    if (same) return keys_;
    albums_ = albums;
    entries_.assign(items.begin(), items.end());
    held_.clear();
    keys_.clear();
    held_.reserve(items.size());
    keys_.reserve(items.size());
    for (const auto& item : items) {
        Ref<Object> key = keyOf(item.get(), albums);
        // A row without a key still takes a slot, keeping indexes equal to row numbers.
        keys_.push_back(key ? keyFor(key.get()) : Key{});
        held_.push_back(std::move(key));
    }
    return keys_;
}

const std::vector<long>& QViTunesGroupingRowKeys::groupsFor(Array* displayed,
                                                            const std::function<long(Object*)>& groupOf) {
    const Array::Storage empty;
    const Array::Storage& items = displayed ? displayed->items() : empty;
    bool same = items.size() == groupEntries_.size();
    for (std::size_t i = 0; same && i < items.size(); ++i) same = items[i].get() == groupEntries_[i].get();
    // Only rows are compared, so groupOf is not called again while they stay the same.
    if (same) return groups_;
    groupEntries_.assign(items.begin(), items.end());
    groups_.clear();
    groups_.reserve(items.size());
    for (const auto& item : items) groups_.push_back(groupOf(item.get()));
    return groups_;
}
