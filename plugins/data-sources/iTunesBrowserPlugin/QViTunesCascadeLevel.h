#pragma once
// The groupings one table of the browser's cascade shows (genres, artists or
// albums), made from numbered songs by the library index: each grouping's
// songs lie side by side, so that the table to its right collects the songs
// of the selected groupings as runs of numbers, without asking each
// grouping, and each song, for its tracks and keys again.
#include "QViTunesLibraryIndex.h"

#include "foundation/values/Array.h"

#include <unordered_map>
#include <vector>

class QViTunesCascadeLevel {
public:
    struct Song {
        ns::Object* song;
        QViTunesLibraryIndex::Number track;
        // The place in its playlist for a placed song, else -1.
        int position;
    };

    // Groups the songs (distinct, in order) as the library's groupings of
    // that kind would, in the order first met, each with its songs in order.
    ns::Ref<ns::MutableArray> group(QViTunesLibraryIndex& index, QViTunesLibraryIndex::Grouping grouping,
                                    std::vector<Song> songs);
    // The songs of the groupings of the kind in the order given (last to
    // first when `backwards`), each song once; other objects are passed over.
    // Groupings not made here are read through their tracks; false when one
    // of them holds anything but songs.
    bool songsOf(QViTunesLibraryIndex& index, QViTunesLibraryIndex::Grouping kind, ns::Array* groupings, bool backwards,
                 std::vector<Song>& songs) const;
    // The index's group of a grouping made here; -1 for any other.
    long groupOf(const ns::Object* grouping) const;
    void clear();

private:
    std::vector<Song> songs_;
    std::vector<std::size_t> begin_; // by grouping made, and one past the last
    std::vector<QViTunesLibraryIndex::Number> groups_;
    std::unordered_map<const ns::Object*, std::size_t> made_;
    // Held, so that no other object can take the address of one made.
    std::vector<ns::Ref<ns::Object>> held_;
};
