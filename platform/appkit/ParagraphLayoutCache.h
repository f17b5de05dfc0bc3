#pragma once
// The paragraphs TextLayout lays out, kept by what they hold, so that a
// paragraph drawn again in other text is itemized and shaped once: a merge's
// labels are new strings for every record, yet each name recurs on hundreds
// of them. A paragraph is the same when its characters, its place in the
// text, its attribute runs (equal dictionaries), its paragraph style (the
// same object) and the size it is laid out to are.
//
// Only paragraphs seen before are kept, so that text which never recurs (a
// street and number, a postcode) does not push out the paragraphs that do;
// and only those seen again within a reach of a few times the number kept,
// since one that comes back only after more others than that would have
// been pushed out before its next use. Past that number the least recently
// used goes, but one that served since it was kept or last passed over is
// passed over once more: a long merge's values that recur now and then (a
// balance every 10,000 records) would otherwise push out the names that recur
// on every few hundred labels. One cache for each thread: pango's objects are
// not shared between threads.
#include "appkit/AttributedString.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ns {

class ParagraphLayout;
class ParagraphStyle;

class NS_EXPORT ParagraphLayoutCache {
public:
    // This thread's cache.
    static ParagraphLayoutCache& shared();

    // The layout of `range` of `text` (as ParagraphLayout's constructor of
    // the same arguments makes it), kept or made.
    std::shared_ptr<const ParagraphLayout> layout(const AttributedString* text, Range range, const ParagraphStyle* style,
                                                  float width, float height, bool truncateLastLine);

    // How many layouts are kept at most, and how many are kept now.
    static constexpr std::size_t capacity = 1024;
    std::size_t count() const { return entries_.size(); }
    void clear();

private:
    struct Key {
        std::u16string characters;
        std::size_t start = 0;
        // Each run's first character (from the paragraph's start) and
        // attributes; an empty paragraph has the run its font comes from.
        std::vector<std::pair<std::size_t, Ref<Dictionary>>> runs;
        Ref<Object> style;
        float width = 0, height = 0;
        bool truncateLastLine = false;
        bool operator==(const Key& other) const;
    };
    struct Entry {
        std::uint64_t hash;
        Key key;
        std::shared_ptr<const ParagraphLayout> layout;
        // Drawn from the cache since it was kept or last passed over.
        bool served = false;
    };
    using Entries = std::list<Entry>; // most recently used first

    static std::uint64_t hashOf(const Key& key);
    void dropLeastUseful();

    Entries entries_;
    std::unordered_map<std::uint64_t, Entries::iterator> byHash_;
    // The hashes of paragraphs seen once, each in the slot its hash picks:
    // a paragraph is kept when its hash is found there. Its size is the
    // reach: a hash stays about as long as that many others come in.
    std::vector<std::uint64_t> seen_ = std::vector<std::uint64_t>(8 * capacity);
};

} // namespace ns
