/*
 * Ranks the texts of one track key over a whole library, so that a sort can compare integers.
 * rankOf asks ranks for the table of a family and comparison, which is built on first use and
 * kept. Building collects the distinct texts, sorts their prepared forms and replaces each text's
 * number by its rank. Look-ups try the address of the text object first and its characters second.
 */
#include "QViTunesSortRanks.h"

#include "QViTunesSorting.h"

#include "QVKiTunes/KLTiTunesArtist.h"
#include "QVKiTunes/KLTiTunesPlaylistEntry.h"
#include "QVKiTunes/KLTiTunesPointerSet.h"
#include "QVKiTunes/KLTiTunesTrack.h"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

namespace {

ns::Ref<ns::String> ranksTextOf(KLTiTunesTrack* track, QViTunesSortRanks::Family family) {
    switch (family) {
    case QViTunesSortRanks::Family::Name: return track->name();
    case QViTunesSortRanks::Family::Artist: return track->artist();
    case QViTunesSortRanks::Family::Album: return track->album();
    case QViTunesSortRanks::Family::Genre: return track->genre();
    // Made from the artist, not asked of the track, which would keep one for each of its tracks.
    case QViTunesSortRanks::Family::ArtistNameForSort: return KLTiTunesArtist::nameForSort(track->artist());
    }
    return nullptr;
}

// The mask is the table size less one and needs a size that is a power of two: 64 doubled as often
// as needed.
std::size_t ranksSlotOf(const ns::String* text, std::size_t mask) {
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 17) & mask;
}

} // namespace

std::optional<std::uint32_t> QViTunesSortRanks::Ranks::find(const ns::String* text) const {
    // Without slots the mask would be all ones and the first read out of bounds.
    if (byObject.empty()) return std::nullopt;
    const std::size_t mask = byObject.size() - 1;
    for (std::size_t at = ranksSlotOf(text, mask); byObject[at].first; at = (at + 1) & mask)
        if (byObject[at].first == text) return byObject[at].second;
    return std::nullopt;
}

void QViTunesSortRanks::Ranks::note(const ns::String* text, std::uint32_t rank) {
    // Grown as objects come: a family has a few dozen (genres) to tens of thousands (names).
    if (2 * (noted + 1) > byObject.size()) {
        // 64 slots take 32 texts; the 33rd doubles them to 128. Every entry is then placed again,
        // as its slot depends on the mask.
        std::vector<std::pair<const ns::String*, std::uint32_t>> old = std::move(byObject);
        byObject.assign(old.empty() ? 64 : 2 * old.size(), {nullptr, 0});
        noted = 0;
        for (const auto& [object, value] : old)
            if (object) note(object, value);
    }
    const std::size_t mask = byObject.size() - 1;
    std::size_t at = ranksSlotOf(text, mask);
    while (byObject[at].first && byObject[at].first != text) at = (at + 1) & mask;
    if (!byObject[at].first) ++noted;
    byObject[at] = {text, rank};
}

std::optional<std::uint32_t> QViTunesSortRanks::rankOf(Family family, bool numerical, const ns::String* text) {
    if (!text) return std::nullopt;
    const Ranks& made = ranks(family, numerical);
    if (std::optional<std::uint32_t> rank = made.find(text)) return rank;
    // A text object from elsewhere is matched by its exact characters, case included. It is not
    // noted by address, because nothing here would keep that address from being used again.
    auto found = made.byText.find(text->string());
    if (found == made.byText.end()) return std::nullopt;
    return found->second;
}

const QViTunesSortRanks::Ranks& QViTunesSortRanks::ranks(Family family, bool numerical) {
    // Five families times two comparisons fill the ten slots; Genre with numerical is 3 * 2 + 1 =
    // 7.
    std::unique_ptr<Ranks>& slot = made_[std::size_t(family) * 2 + (numerical ? 1 : 0)];
    if (slot) return *slot;
    // Stored before it is filled, so a library without tracks leaves an empty table that is kept
    // and not built again.
    slot = std::make_unique<Ranks>();
    Ranks& made = *slot;
    ns::Ref<ns::Array> tracks = library_ ? library_->tracks() : nullptr;
    if (!tracks) return made;
    // Each text object once (the reader shares one per text), each text once: first the number of the text in
    // `texts`, then its rank, is noted for both.
    made.byText.reserve(tracks->count());
    // The sort name is made once per artist text object.
    KLTiTunesPointerSet artists;
    for (const auto& item : *tracks) {
        KLTiTunesTrack* track = KLTiTunesTrackOf(item.get());
        if (!track) continue;
        if (family == Family::ArtistNameForSort) {
            ns::Ref<ns::String> artist = track->artist();
            if (artists.contains(artist.get())) continue;
            artists.insert(artist.get());
            // Held like the texts: if the artist were freed, a different text at its address would
            // be skipped as already done.
            made.heldObjects.push_back(std::move(artist));
        }
        ns::Ref<ns::String> text = ranksTextOf(track, family);
        if (!text || made.find(text.get())) continue;
        // The key is a view into the text's characters, which stay alive because `texts` holds the
        // object that was added.
        auto [at, added] = made.byText.try_emplace(text->string(), std::uint32_t(made.texts.size()));
        if (added) made.texts.push_back(text);
        made.note(text.get(), at->second);
        made.heldObjects.push_back(std::move(text));
    }
    std::vector<std::pair<std::string, std::uint32_t>> prepared;
    prepared.reserve(made.texts.size());
    for (std::size_t i = 0; i < made.texts.size(); ++i)
        prepared.emplace_back(QViTunesPreparedSortText(made.texts[i]->string(), numerical), std::uint32_t(i));
    std::sort(prepared.begin(), prepared.end());
    std::vector<std::uint32_t> rankOfText(made.texts.size());
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        // Only a different prepared text raises the rank. "ABBA", "Abba" and "Blur" become abba,
        // abba and blur and get 0, 0 and 1, so a later ordering can decide between the first two.
        if (i > 0 && prepared[i].first != prepared[i - 1].first) ++rank;
        rankOfText[prepared[i].second] = rank;
    }
    // Up to here both tables hold numbers into `texts`; each value must be exchanged exactly once.
    // Free slots of byObject hold no such number and are passed over.
    for (auto& [text, noted] : made.byText) noted = rankOfText[noted];
    for (auto& [text, noted] : made.byObject)
        if (text) noted = rankOfText[noted];
    return made;
}
