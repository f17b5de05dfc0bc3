#pragma once
// The keys by which the rows of a genre, artist or album table are matched
// when a selection is restored or a search marks where its songs belong (an
// album by its last song's album key, a genre or an artist by its name),
// read once for the groupings a table shows and kept while it shows the same
// ones in the same order: marking the albums of each search's songs then
// costs a look-up per row instead of a walk through every album's songs.
#include "foundation/values/Array.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

class QViTunesGroupingRowKeys {
public:
    struct Key {
        ns::Object* key = nullptr;
        std::string_view text; // empty for a key that is no text
        std::size_t hash = 0;  // of the text
    };

    // What a grouping (or a key given as a string) is known by; nil for none.
    static ns::Ref<ns::Object> keyOf(ns::Object* entity, bool album);
    static Key keyFor(ns::Object* key);

    // One key per entry of `displayed`, in order.
    const std::vector<Key>& keysFor(ns::Array* displayed, bool albums);
    // One number per entry of `displayed` (the library index's group of its
    // key), made by `groupOf`, kept while the table shows the same entries.
    const std::vector<long>& groupsFor(ns::Array* displayed, const std::function<long(ns::Object*)>& groupOf);

private:
    // Held, so that no other grouping can take the address of one read.
    std::vector<ns::Ref<ns::Object>> entries_, held_;
    std::vector<Key> keys_;
    std::vector<ns::Ref<ns::Object>> groupEntries_;
    std::vector<long> groups_;
    bool albums_ = false;
};
