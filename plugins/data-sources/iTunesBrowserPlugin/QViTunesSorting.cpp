/*
 * Sorts an array in place by a list of orderings, reading each ordering's key from every object
 * once before anything is compared. QViTunesSortUsingOrderings makes one column per ordering:
 * sortingFillFast tries to fill it with whole numbers, and the general way reads values, folded
 * texts and numbers when it cannot. If every column is whole, sortingWholeOrder sorts integers;
 * otherwise a stable sort calls sortingCompare. Both give a list of old places, by which the array
 * is rebuilt, and both leave equal objects in the order they had.
 */
#include "QViTunesSorting.h"

#include "QVTYMTPlaylistTrack.h"
#include "QViTunesLibraryIndex.h"
#include "QViTunesSortRanks.h"

#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesGenre.h"
#include "QVKiTunes/KLTiTunesTrackArtist.h"

#include "QVKiTunes/KLTiTunesTrack.h"

#include "QVKFoundation/KLTSortOrdering.h"
#include "QVKFoundation/KLTStringAdditions.h"

#include "foundation/time/Date.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

using namespace ns;

namespace {

// Other stands for any selector not known here; its columns are compared by the ordering itself.
enum class SortingKind { Numerical, CaseInsensitive, Plain, Other };

// One ordering's key read from every object, ready to compare.
struct SortingColumn {
    SortingKind kind = SortingKind::Plain;
    // Not owned: the column lives only during the sort, while the caller's list of orderings holds
    // it.
    KLTSortOrdering* ordering = nullptr;
    // Empty in a column filled by sortingFillFast, whose shapes are only 0 and 2, so that
    // sortingCompare does not reach for a value there.
    std::vector<Ref<Object>> values;
    std::vector<std::string> texts;  // folded for the numerical and case-insensitive orders
    std::vector<double> numbers;
    std::vector<unsigned char> shape; // 0 nil, 1 text, 2 number, 3 other
    // Every number a whole number from 0 to 2^32 - 1 (a rank, a place, a track number, milliseconds).
    bool whole = false;
};

// The track keys the browser sorts by, read without going through key-value coding.
Ref<Object> sortingValueOf(Object* item, const std::string& key) {
    // A wrapped song is read through its track. A key not listed here, such as "position", is
    // asked of the object itself, since the wrapper and not the track carries the place.
    if (KLTiTunesTrack* track = QVTYMTTrackOf(item)) {
        if (key == "name") return track->name();
        if (key == "artist") return track->artist();
        if (key == "album") return track->album();
        if (key == "genre") return track->genre();
        if (key == "artistNameForSort") return track->artistNameForSort();
        if (key == "no") return Number::withUnsigned(track->no());
        if (key == "time") return Number::withDouble(track->time());
    }
    return item->valueForKey(key);
}

// A text whose bytes sort as compareStringNumerically: orders the original:
// folded, with each run of digits written as its length (two digits) then
// the digits without leading zeros, so "9" sorts before "10".
std::string sortingNumericalKey(std::string_view text) {
    // Folding comes first, so the result also ignores case. "Track 007" becomes "track 017"
    // (length 01, digit 7) and "Track 12" becomes "track 0212", which puts 7 before 12.
    std::string folded;
    KLTAppendCaseFolded(folded, text);
    std::string key;
    key.reserve(folded.size() + 8);
    for (std::size_t i = 0; i < folded.size();) {
        if (folded[i] < '0' || folded[i] > '9') {
            key += folded[i++];
            continue;
        }
        std::size_t end = i;
        while (end < folded.size() && folded[end] >= '0' && folded[end] <= '9') ++end;
        // Leading zeros are dropped but the last digit stays: "000" gives "010", and "7" and "007"
        // give the same key.
        std::size_t first = i;
        while (first + 1 < end && folded[first] == '0') ++first;
        // The length has room for two digits, so a longer run is written as 99; its digits are
        // still all appended.
        std::size_t length = std::min<std::size_t>(end - first, 99);
        // Digits sort before letters in the folded text; the length keeps runs apart from them.
        key += char('0' + length / 10);
        key += char('0' + length % 10);
        key.append(folded, first, end - first);
        i = end;
    }
    return key;
}

SortingKind sortingKindOf(SEL selector) {
    if (selector == SEL("compareStringNumerically:")) return SortingKind::Numerical;
    if (selector == SEL("caseInsensitiveCompare:")) return SortingKind::CaseInsensitive;
    if (selector == SEL("compare:")) return SortingKind::Plain;
    return SortingKind::Other;
}

// Compares two rows by one column, with the ordering's direction applied. Results from
// compareObjects are returned as they are, without the reversal at the end, which serves only the
// comparisons made here.
ComparisonResult sortingCompare(const SortingColumn& c, std::size_t a, std::size_t b) {
    if (c.kind == SortingKind::Other) return c.ordering->compareObjects(c.values[a].get(), c.values[b].get());
    // Returned before the direction is looked at, so a missing value comes first in descending
    // order too.
    if (c.shape[a] != c.shape[b] && (c.shape[a] == 0 || c.shape[b] == 0))
        return c.shape[a] == 0 ? ComparisonResult::Ascending : ComparisonResult::Descending;
    ComparisonResult result = ComparisonResult::Same;
    if (c.shape[a] == 0) return result;
    if (c.shape[a] == 1 && c.shape[b] == 1) {
        {
            int order = c.texts[a].compare(c.texts[b]);
            result = order < 0 ? ComparisonResult::Ascending : order > 0 ? ComparisonResult::Descending
                                                                          : ComparisonResult::Same;
        }
    } else if (c.shape[a] == 2 && c.shape[b] == 2) {
        result = c.numbers[a] < c.numbers[b]   ? ComparisonResult::Ascending
                 : c.numbers[a] > c.numbers[b] ? ComparisonResult::Descending
                                               : ComparisonResult::Same;
    } else {
        // Values of different shapes, or of a shape not known here, are left to the ordering,
        // which needs the original objects.
        return c.ordering->compareObjects(c.values[a].get(), c.values[b].get());
    }
    // Only a difference is reversed; equal rows stay equal so that the next column decides.
    if (!c.ordering->ascending() && result != ComparisonResult::Same)
        result = result == ComparisonResult::Ascending ? ComparisonResult::Descending : ComparisonResult::Ascending;
    return result;
}

// A key whose values the ranks or the objects' own numbers give without key-value coding.
enum class SortingFastKey { None, Position, No, Time, Text };

struct SortingFastPlan {
    SortingFastKey key = SortingFastKey::None;
    QViTunesSortRanks::Family family = QViTunesSortRanks::Family::Name;
};

// Keys of songs and of groupings share a family: "albumName" of an album is ranked among the
// tracks' "album" texts, and "genreName" among their "genre" texts. Any other key gives None and
// goes the general way.
SortingFastPlan sortingFastPlanOf(const std::string& key) {
    using Family = QViTunesSortRanks::Family;
    if (key == "position") return {SortingFastKey::Position};
    if (key == "no") return {SortingFastKey::No};
    if (key == "time") return {SortingFastKey::Time};
    if (key == "name") return {SortingFastKey::Text, Family::Name};
    if (key == "artist") return {SortingFastKey::Text, Family::Artist};
    if (key == "album" || key == "albumName") return {SortingFastKey::Text, Family::Album};
    if (key == "genre" || key == "genreName") return {SortingFastKey::Text, Family::Genre};
    if (key == "artistNameForSort") return {SortingFastKey::Text, Family::ArtistNameForSort};
    return {};
}

// The text the key gives for a song or a grouping, as sortingValueOf would
// read it; false when the object is of neither kind.
bool sortingFastText(Object* item, const std::string& key, Ref<String>& text) {
    if (KLTiTunesTrack* track = QVTYMTTrackOf(item)) {
        if (key == "name") text = track->name();
        else if (key == "artist") text = track->artist();
        else if (key == "album") text = track->album();
        else if (key == "genre") text = track->genre();
        else if (key == "artistNameForSort") text = track->artistNameForSort();
        else return false;
        return true;
    }
    // Each kind of grouping answers to a single key here. Any other pairing returns false, and the
    // whole column is then read the general way.
    if (auto* album = dynamicCast<KLTiTunesAlbum>(item); album && key == "albumName") text = album->albumName();
    else if (auto* genre = dynamicCast<KLTiTunesGenre>(item); genre && key == "genreName") text = genre->genreName();
    else if (auto* artist = dynamicCast<KLTiTunesTrackArtist>(item); artist && key == "artistNameForSort")
        text = artist->artistNameForSort();
    else return false;
    return true;
}

bool sortingIsTrackText(const std::string& key) {
    return key == "name" || key == "artist" || key == "album" || key == "genre" || key == "artistNameForSort";
}

// sortingFillFast for songs the index numbered: the same numbers, read from the index.
bool sortingFillNumbered(SortingColumn& column, const SortingFastPlan& plan, const QViTunesNumberedSongs& songs) {
    const bool numerical = column.kind == SortingKind::Numerical;
    // The plan maps "albumName" and "genreName" to track families, but a song does not answer to
    // them in sortingFastText either, so both ways turn the same keys down.
    if (plan.key == SortingFastKey::Text && !sortingIsTrackText(column.ordering->key())) return false;
    for (std::size_t i = 0; i < songs.tracks.size(); ++i) {
        const std::uint32_t track = songs.tracks[i];
        column.shape[i] = 2;
        if (plan.key == SortingFastKey::Position) {
            // The whole-number sort casts to an unsigned integer, so a negative place cannot be
            // taken.
            if (songs.positions[i] < 0) return false;
            column.numbers[i] = songs.positions[i];
        } else if (plan.key == SortingFastKey::No) {
            column.numbers[i] = songs.index->trackNumber(track);
        } else if (plan.key == SortingFastKey::Time) {
            column.numbers[i] = songs.index->milliseconds(track);
        } else {
            // A track's texts are never nil.
            std::optional<std::uint32_t> rank = songs.index->rankOf(plan.family, numerical, track);
            // Giving up midway leaves some rows written. That does no harm, as the general way
            // sets the shape of every row again and reads a number only where it has just stored
            // one.
            if (!rank) return false;
            column.numbers[i] = *rank;
        }
    }
    // Set only after the last row, so a column given up midway does not count as whole.
    column.whole = true;
    return true;
}

// Fills the column with numbers that compare as the values would (texts by
// their rank); false, with the column to be filled the general way, when any
// object's value cannot be had so.
bool sortingFillFast(SortingColumn& column, const Array::Storage& items, QViTunesSortRanks* ranks,
                     const QViTunesNumberedSongs* numbered) {
    SortingFastPlan plan = sortingFastPlanOf(column.ordering->key());
    if (plan.key == SortingFastKey::None || column.kind == SortingKind::Other) return false;
    // The ranks follow folded texts, while compare: is done here on the texts as they are, so a
    // plain ordering cannot use them.
    if (plan.key == SortingFastKey::Text && (!ranks || column.kind == SortingKind::Plain)) return false;
    // Only the counts are compared. The caller must make sure that entry i of the numbered songs
    // is item i of the array; after a sort the array is in a new order and the numbered songs are
    // not.
    if (numbered && numbered->tracks.size() == items.size()) return sortingFillNumbered(column, plan, *numbered);
    const bool numerical = column.kind == SortingKind::Numerical;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Object* item = items[i].get();
        column.shape[i] = 2;
        if (plan.key == SortingFastKey::Position) {
            auto* wrapper = dynamicCast<QVTYMTPlaylistTrack>(item);
            if (!wrapper || wrapper->position() < 0) return false;
            column.numbers[i] = wrapper->position();
        } else if (plan.key == SortingFastKey::No || plan.key == SortingFastKey::Time) {
            KLTiTunesTrack* track = QVTYMTTrackOf(item);
            if (!track) return false;
            // Milliseconds order as the seconds time gives.
            column.numbers[i] = plan.key == SortingFastKey::No ? track->no() : track->trackTime();
        } else {
            Ref<String> text;
            if (!sortingFastText(item, column.ordering->key(), text)) return false;
            if (!text) {
                // A grouping without a text gets the shape of nil and its number is not read; the
                // column can still be whole.
                column.shape[i] = 0;
                continue;
            }
            std::optional<std::uint32_t> rank = ranks->rankOf(plan.family, numerical, text.get());
            // One text the ranks do not know spoils the column: a rank and a text could not be
            // compared with each other.
            if (!rank) return false;
            column.numbers[i] = *rank;
        }
    }
    column.whole = true;
    return true;
}

// The order of the items when every column holds whole numbers: each row's
// values as integers (nil first in either direction, as sortingCompare has
// it), sorted by the first column with the place as the last key (a stable
// sort), then each run of equal first values by the other columns. Songs
// mostly differ in the first column (a place, a name), so the other columns
// are rarely read.
std::vector<std::size_t> sortingWholeOrder(const std::vector<SortingColumn>& columns, std::size_t count) {
    auto keyOf = [&](const SortingColumn& column, std::size_t i) {
        // Ascending adds 1 to keep 0 free for nil, so 0 and 5 become 1 and 6. Descending subtracts
        // from 2^33, so they become 8589934592 and 8589934587 and 5 comes first. The largest
        // value, 2^32 - 1, still gives 2^32 + 1 and stays behind nil.
        auto value = static_cast<std::uint64_t>(column.numbers[i]);
        return column.shape[i] == 0 ? 0 : column.ordering->ascending() ? 1 + value : (std::uint64_t(1) << 33) - value;
    };
    // The old place as second member makes every pair different, so std::sort gives the same
    // result as a stable sort would.
    std::vector<std::pair<std::uint64_t, std::size_t>> first(count);
    for (std::size_t i = 0; i < count; ++i) first[i] = {keyOf(columns[0], i), i};
    std::sort(first.begin(), first.end());
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = first[i].second;
    for (std::size_t begin = 0; begin < count && columns.size() > 1;) {
        // Runs are found in `first`, which is not changed any more, while only `order` is
        // rearranged inside each run. Keys 1, 1, 4 give one run of two to sort further and a
        // single row to leave alone.
        std::size_t end = begin + 1;
        while (end < count && first[end].first == first[begin].first) ++end;
        if (end - begin > 1)
            std::stable_sort(order.begin() + long(begin), order.begin() + long(end), [&](std::size_t a, std::size_t b) {
                for (std::size_t c = 1; c < columns.size(); ++c) {
                    std::uint64_t x = keyOf(columns[c], a), y = keyOf(columns[c], b);
                    if (x != y) return x < y;
                }
                // Equal in every column: the stable sort keeps the two in the order of their old
                // places, which the first sort put them in.
                return false;
            });
        begin = end;
    }
    return order;
}

} // namespace

// The ranks are built from this text, and the general way prepares texts by the same functions, so
// a column sorts alike whichever way it was filled.
std::string QViTunesPreparedSortText(std::string_view text, bool numerical) {
    if (numerical) return sortingNumericalKey(text);
    std::string folded;
    KLTAppendCaseFolded(folded, text);
    return folded;
}

// Sorts by the first ordering, then by the next among equals, and so on. `ranks` and `numbered`
// may be null: they only open faster ways to the same order.
void QViTunesSortUsingOrderings(MutableArray* array, const Array* orderings, QViTunesSortRanks* ranks,
                                const QViTunesNumberedSongs* numbered) {
    // Fewer than two objects need no sorting, and without an array or orderings there is nothing
    // to do.
    if (!array || !orderings || array->count() < 2) return;
    const std::size_t count = array->count();
    std::vector<SortingColumn> columns;
    for (const auto& item : *orderings) {
        auto* ordering = dynamicCast<KLTSortOrdering>(item.get());
        // Anything in the list that is no KLTSortOrdering is passed over, and the remaining ones
        // move up in its place.
        if (!ordering) continue;
        SortingColumn column;
        column.ordering = ordering;
        column.kind = sortingKindOf(ordering->selector());
        // Sized before sortingFillFast, which writes both by index. The texts get their room only
        // when the general way needs them.
        column.numbers.resize(count);
        column.shape.resize(count);
        if (sortingFillFast(column, array->items(), ranks, numbered)) {
            columns.push_back(std::move(column));
            continue;
        }
        column.values.reserve(count);
        column.texts.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            Ref<Object> value = sortingValueOf(array->objectAtIndex(i), ordering->key());
            // A Null object counts as no value and sorts first, just as nil does.
            Object* plain = value && !dynamicCast<Null>(value.get()) ? value.get() : nullptr;
            if (!plain) {
                column.shape[i] = 0;
            } else if (auto* text = dynamicCast<String>(plain)) {
                column.shape[i] = 1;
                if (column.kind == SortingKind::Plain) column.texts[i] = text->string();
                else if (column.kind == SortingKind::CaseInsensitive) KLTAppendCaseFolded(column.texts[i], text->string());
                else column.texts[i] = sortingNumericalKey(text->string());
            } else if (auto* number = dynamicCast<Number>(plain)) {
                column.shape[i] = 2;
                column.numbers[i] = number->doubleValue();
            } else if (auto* date = dynamicCast<Date>(plain)) {
                column.shape[i] = 2;
                // A date becomes its seconds since the reference date and is compared as a number
                // from then on.
                column.numbers[i] = date->timeIntervalSinceReferenceDate();
            } else {
                column.shape[i] = 3;
            }
            // Pushed for every row, nil included, so that values[i] belongs to row i.
            column.values.push_back(std::move(value));
        }
        columns.push_back(std::move(column));
    }
    // No usable ordering was found; the array keeps its order.
    if (columns.empty()) return;
    // One column that is not whole sends all of them through sortingCompare, where the whole ones
    // still compare as plain numbers.
    const bool whole = std::all_of(columns.begin(), columns.end(), [](const SortingColumn& c) { return c.whole; });
    std::vector<std::size_t> order;
    if (whole) {
        order = sortingWholeOrder(columns, count);
    } else {
        order.resize(count);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            for (const SortingColumn& column : columns) {
                ComparisonResult result = sortingCompare(column, a, b);
                // The first column that tells the two apart decides. Two rows equal in all of them
                // give false both ways round, and the stable sort leaves them as they were.
                if (result != ComparisonResult::Same) return result == ComparisonResult::Ascending;
            }
            return false;
        });
    }
    Array::Storage sorted;
    sorted.reserve(count);
    // `order` names every old place exactly once, so each reference can be moved out without being
    // needed again.
    for (std::size_t index : order) sorted.push_back(std::move(array->storage()[index]));
    // The storage is exchanged inside the same array object, so whoever holds the array sees the
    // new order.
    array->storage().swap(sorted);
}
