/*
 * Keeps finished paragraph layouts so that text laid out again unchanged shares one. layout()
 * gathers what a layout depends on into a key, hashes it and returns the kept match; otherwise it
 * lays the paragraph out, keeping the result only if seen_ shows the hash was met before. entries_
 * holds the layouts and byHash_ points into it, so the two must change together.
 */
#include "appkit/ParagraphLayoutCache.h"

#include "appkit/MutableParagraphStyle.h"
#include "appkit/ParagraphLayout.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>

namespace ns {

namespace {

bool sameRunAttributes(const Dictionary* a, const Dictionary* b) { return a == b || a->isEqual(b); }

// The shift brings high bits down, which multiplying alone never does, and the low bits choose the
// slot in seen_.
std::uint64_t paragraphHashWith(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 0x100000001b3ull + (hash >> 29);
}

} // namespace

// One cache per thread, so nothing is locked and clear() affects only the calling thread's.
ParagraphLayoutCache& ParagraphLayoutCache::shared() {
    static thread_local ParagraphLayoutCache cache;
    return cache;
}

bool ParagraphLayoutCache::Key::operator==(const Key& other) const {
    if (start != other.start || width != other.width || height != other.height ||
        truncateLastLine != other.truncateLastLine || style.get() != other.style.get() || characters != other.characters ||
        runs.size() != other.runs.size())
        return false;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].first != other.runs[i].first || !sameRunAttributes(runs[i].second.get(), other.runs[i].second.get()))
            return false;
    return true;
}

// Run attributes are left out, so texts differing only in those share a hash and operator== tells
// them apart.
std::uint64_t ParagraphLayoutCache::hashOf(const Key& key) {
    std::uint64_t hash = std::hash<std::u16string_view>{}(key.characters);
    hash = paragraphHashWith(hash, key.start);
    hash = paragraphHashWith(hash, std::bit_cast<std::uint32_t>(key.width));
    hash = paragraphHashWith(hash, std::bit_cast<std::uint32_t>(key.height));
    hash = paragraphHashWith(hash, key.truncateLastLine);
    hash = paragraphHashWith(hash, reinterpret_cast<std::uintptr_t>(key.style.get()));
    for (const auto& run : key.runs) hash = paragraphHashWith(hash, run.first);
    return hash;
}

std::shared_ptr<const ParagraphLayout> ParagraphLayoutCache::layout(const AttributedString* text, Range range,
                                                                    const ParagraphStyle* style, float width,
                                                                    float height, bool truncateLastLine) {
    auto made = [&] {
        return std::make_shared<const ParagraphLayout>(text, range, style, width, height, truncateLastLine);
    };
    // A style that may still change would lay out differently under the same key.
    const std::size_t length = text ? text->length() : 0;
    if (length == 0 || ns::isa<MutableParagraphStyle>(style)) return made();

    Key key;
    const std::u16string& characters = text->characters();
    const std::size_t from = std::min<std::size_t>(range.location, length);
    key.characters.assign(characters, from, std::min<std::size_t>(range.length, length - from));
    // The layout's character indexes include the start, so the same paragraph moved elsewhere
    // needs another layout.
    key.start = range.location;
    // Styles are compared by address; the reference keeps that address from being reused.
    key.style = Ref<Object>(const_cast<ParagraphStyle*>(style));
    key.width = width;
    key.height = height;
    key.truncateLastLine = truncateLastLine;
    // Runs at least once, as an empty range still takes its font from a character. At the end of a
    // text of 5, `at` is 4 and the offset is stored as 0.
    for (std::size_t at = std::min(from, length - 1);;) {
        Range run;
        Dictionary* attributes = text->attributesAtIndex(at, &run);
        key.runs.emplace_back(at > from ? at - from : 0, Ref<Dictionary>(attributes));
        at = MaxRange(run);
        if (at >= std::min<std::size_t>(MaxRange(range), length)) break;
    }
    const std::uint64_t hash = hashOf(key);

    if (auto found = byHash_.find(hash); found != byHash_.end()) {
        // On a hash collision the kept entry stays and this layout goes uncached.
        if (!(found->second->key == key)) return made();
        found->second->served = true;
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->layout;
    }
    // The mask needs a power-of-two size. A first meeting only notes the hash, so one-off text
    // displaces nothing.
    std::uint64_t& slot = seen_[hash & (seen_.size() - 1)];
    if (slot != hash) {
        slot = hash;
        return made();
    }
    if (entries_.size() >= capacity) dropLeastUseful();
    entries_.push_front({hash, std::move(key), made()});
    byHash_.emplace(hash, entries_.begin());
    return entries_.front().layout;
}

// Needs a non-empty list. A served entry at the back loses its mark and moves to the front, so the
// loop ends within one round.
void ParagraphLayoutCache::dropLeastUseful() {
    // Once every kept paragraph has been passed over, the oldest of them goes.
    while (entries_.back().served) {
        entries_.back().served = false;
        entries_.splice(entries_.begin(), entries_, std::prev(entries_.end()));
    }
    // The hash is read from the entry, so the map goes first.
    byHash_.erase(entries_.back().hash);
    entries_.pop_back();
}

// Layouts already handed out live on through their shared_ptr.
void ParagraphLayoutCache::clear() {
    entries_.clear();
    byHash_.clear();
    std::fill(seen_.begin(), seen_.end(), 0);
}

} // namespace ns
