/*
 * Keeps a set of indexes as half-open runs and answers queries from the runs without expanding
 * them. Edits pass through insertRun and eraseRun, which keep the runs sorted, disjoint and not
 * touching; the binary searches and the equality test depend on that form. Additions check their
 * upper bound through rangeEnd and raise, while queries and removals clamp to NotFound instead.
 */
#include "foundation/values/IndexSet.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <cstdint>

namespace ns {

NS_DEFINE_CLASS_NAMED(IndexSet, "NSIndexSet")
NS_DEFINE_CLASS_NAMED(MutableIndexSet, "NSMutableIndexSet")

void IndexSet::describeClass(ClassBuilder<IndexSet>& b) {
    NS_METHODS(b, count, containsIndex, containsIndexesInRange, containsIndexes, intersectsIndexesInRange,
               countOfIndexesInRange, firstIndex, lastIndex, indexGreaterThanIndex,
               indexGreaterThanOrEqualToIndex, indexLessThanIndex, indexLessThanOrEqualToIndex,
               isEqualToIndexSet)
        NS_MEMBERS(indexSet, indexSetWithIndex, indexSetWithIndexesInRange);
}

void MutableIndexSet::describeClass(ClassBuilder<MutableIndexSet>& b) {
    NS_METHODS(b, addIndex, addIndexesInRange, addIndexes, removeIndex, removeIndexesInRange, removeIndexes,
               removeAllIndexes)
        .method("shiftIndexesStartingAtIndex:by:", &MutableIndexSet::shiftIndexesStartingAtIndex);
}

Ref<IndexSet> IndexSet::indexSetWithIndex(unsigned index) {
    auto set = make<IndexSet>();
    set->insertRun(index, rangeEnd(Range{index, 1}));
    return set;
}

Ref<IndexSet> IndexSet::indexSetWithIndexesInRange(Range range) {
    auto set = make<IndexSet>();
    set->insertRun(range.location, rangeEnd(range));
    return set;
}

unsigned IndexSet::rangeEnd(Range range) {
    // The sum is taken in 64 bits so that a large location plus length cannot wrap. An end equal
    // to NotFound is accepted because it is exclusive: the last index is then NotFound - 1.
    std::uint64_t end = std::uint64_t(range.location) + range.length;
    if (end > NotFound) raise(NSRangeException, "indexes %u to %llu reach past the largest index", range.location, end);
    return unsigned(end);
}

unsigned IndexSet::count() const {
    unsigned n = 0;
    for (const Run& run : runs_) n += run.end - run.first;
    return n;
}

unsigned IndexSet::countOfIndexesInRange(Range range) const {
    // Clamping the end lets callers pass ranges that run past the largest index; the excess counts
    // as absent.
    std::uint64_t end = std::min<std::uint64_t>(std::uint64_t(range.location) + range.length, NotFound);
    unsigned n = 0;
    for (const Run& run : runs_) {
        std::uint64_t first = std::max(run.first, range.location), last = std::min<std::uint64_t>(run.end, end);
        if (first < last) n += unsigned(last - first);
    }
    return n;
}

bool IndexSet::containsIndex(unsigned index) const { return countOfIndexesInRange(Range{index, 1}) == 1; }

bool IndexSet::containsIndexesInRange(Range range) const {
    // An empty range is never contained. A range reaching past NotFound fails too, because the
    // clamped count falls short of its length.
    return range.length > 0 && countOfIndexesInRange(range) == range.length;
}

bool IndexSet::intersectsIndexesInRange(Range range) const { return countOfIndexesInRange(range) > 0; }

bool IndexSet::containsIndexes(const IndexSet* other) const {
    if (!other) return false;
    // Each run of the other set must lie within a single run here, as touching runs are merged. An
    // empty other set is contained in any set.
    for (const Run& run : other->runs_)
        if (!containsIndexesInRange(Range{run.first, run.end - run.first})) return false;
    return true;
}

unsigned IndexSet::indexGreaterThanOrEqualToIndex(unsigned index) const {
    // The first run that ends after `index` holds the answer.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), index,
                               [](unsigned i, const Run& run) { return i < run.end; });
    if (it == runs_.end()) return NotFound;
    // With runs [2, 4) and [7, 9), index 3 finds the first run and returns 3, while 4 finds the
    // second and returns 7.
    return std::max(it->first, index);
}

unsigned IndexSet::indexGreaterThanIndex(unsigned index) const {
    // The guard also keeps index + 1 from wrapping to 0, which would return the first index.
    return index >= NotFound - 1 ? NotFound : indexGreaterThanOrEqualToIndex(index + 1);
}

unsigned IndexSet::indexLessThanOrEqualToIndex(unsigned index) const {
    // The last run that starts at or before `index` holds the answer.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), index,
                               [](unsigned i, const Run& run) { return i < run.first; });
    if (it == runs_.begin()) return NotFound;
    --it;
    // With runs [2, 4) and [7, 9), index 5 steps back to the first run and returns min(3, 5), so
    // 3.
    return std::min(it->end - 1, index);
}

unsigned IndexSet::indexLessThanIndex(unsigned index) const {
    return index == 0 ? NotFound : indexLessThanOrEqualToIndex(index - 1);
}

std::vector<unsigned> IndexSet::indexes() const {
    std::vector<unsigned> all;
    for (const Run& run : runs_)
        for (unsigned i = run.first; i < run.end; ++i) all.push_back(i);
    return all;
}

// Comparing runs is enough because equal sets have the same merged runs.
bool IndexSet::isEqualToIndexSet(const IndexSet* other) const { return other && other->runs_ == runs_; }

bool IndexSet::isEqual(const Object* other) const {
    auto* set = dynamicCast<const IndexSet>(other);
    return set && isEqualToIndexSet(set);
}

// Equal sets have equal counts, so this agrees with isEqual; different sets of the same size
// collide.
std::size_t IndexSet::hash() const { return count(); }

// Prints inclusive bounds: runs [1, 4) and [5, 6) give "(1-3 5)".
std::string IndexSet::description() const {
    std::string text = "(";
    for (const Run& run : runs_) {
        if (text.size() > 1) text += " ";
        text += std::to_string(run.first);
        if (run.end - run.first > 1) text += "-" + std::to_string(run.end - 1);
    }
    return text + ")";
}

// An immutable set can stand for its own copy; the mutable class overrides this with a new set so
// that later edits do not show in the copy.
Ref<Object> IndexSet::copy() const { return const_cast<IndexSet*>(this); }
Ref<Object> IndexSet::mutableCopy() const { return make<MutableIndexSet>(*this); }
Ref<Object> MutableIndexSet::copy() const { return make<IndexSet>(*this); }

void IndexSet::insertRun(unsigned first, unsigned end) {
    if (first >= end) return;
    // Runs that overlap or touch [first, end) merge with it.
    auto from = std::lower_bound(runs_.begin(), runs_.end(), first,
                                 [](const Run& run, unsigned i) { return run.end < i; });
    // Inserting [3, 5) between [1, 3) and [5, 7) touches both, so the loop widens the new run to
    // [1, 7) and the two old runs are replaced by it.
    auto to = from;
    while (to != runs_.end() && to->first <= end) {
        first = std::min(first, to->first);
        end = std::max(end, to->end);
        ++to;
    }
    auto at = runs_.erase(from, to);
    runs_.insert(at, Run{first, end});
}

void IndexSet::eraseRun(unsigned first, unsigned end) {
    if (first >= end) return;
    std::vector<Run> kept;
    // Only a run that sticks out on both sides of the erased span splits in two, and at most one
    // can, hence the one extra slot.
    kept.reserve(runs_.size() + 1);
    for (const Run& run : runs_) {
        if (run.end <= first || run.first >= end) {
            kept.push_back(run);
            continue;
        }
        // Erasing [4, 6) from [2, 8) keeps [2, 4) here and [6, 8) below.
        if (run.first < first) kept.push_back(Run{run.first, first});
        if (run.end > end) kept.push_back(Run{end, run.end});
    }
    runs_ = std::move(kept);
}

void MutableIndexSet::addIndex(unsigned index) { insertRun(index, rangeEnd(Range{index, 1})); }
void MutableIndexSet::addIndexesInRange(Range range) { insertRun(range.location, rangeEnd(range)); }

void MutableIndexSet::addIndexes(const IndexSet* other) {
    // Adding a set to itself changes nothing, and insertRun would alter the vector being walked.
    if (!other || other == this) return;
    for (const Run& run : other->runs()) insertRun(run.first, run.end);
}

void MutableIndexSet::removeIndex(unsigned index) {
    if (index < NotFound) eraseRun(index, index + 1);
}

void MutableIndexSet::removeIndexesInRange(Range range) {
    eraseRun(range.location, unsigned(std::min<std::uint64_t>(std::uint64_t(range.location) + range.length, NotFound)));
}

void MutableIndexSet::removeIndexes(const IndexSet* other) {
    if (!other) return;
    // Handled apart because eraseRun replaces the vector that the loop below would be walking.
    if (other == this) return removeAllIndexes();
    for (const Run& run : other->runs()) eraseRun(run.first, run.end);
}

void MutableIndexSet::shiftIndexesStartingAtIndex(unsigned index, int delta) {
    if (delta == 0 || runs_.empty()) return;
    // Checked before anything changes, so a refused shift leaves the set intact. If no index lies
    // at or after the start, nothing moves and any delta is accepted.
    if (delta > 0 && lastIndex() >= index && std::uint64_t(lastIndex()) + unsigned(delta) >= NotFound)
        raise(NSRangeException, "shifting by %d moves index %u past the largest index", delta, lastIndex());
    if (delta < 0) {
        // Clears the landing gap first. Shifting [0, 5) from 3 by -2 erases [1, 3), then moves [3,
        // 5) to [1, 3), which merges with [0, 1) into [0, 3).
        std::int64_t gapStart = std::max<std::int64_t>(0, std::int64_t(index) + delta);
        eraseRun(unsigned(gapStart), index);
    }
    std::vector<Run> moved;
    std::vector<Run> kept;
    for (const Run& run : runs_) {
        if (run.end <= index) {
            kept.push_back(run);
        } else if (run.first >= index) {
            moved.push_back(run);
        } else {
            // A run that straddles the start is split there: [1, 5) shifted from 3 by 2 keeps [1,
            // 3) and moves [3, 5) to [5, 7).
            kept.push_back(Run{run.first, index});
            moved.push_back(Run{index, run.end});
        }
    }
    runs_ = std::move(kept);
    for (const Run& run : moved) {
        std::int64_t first = std::int64_t(run.first) + delta, end = std::int64_t(run.end) + delta;
        // Runs that slide down onto the kept ones (or below 0) merge with them.
        insertRun(unsigned(std::max<std::int64_t>(first, 0)), unsigned(std::max<std::int64_t>(end, 0)));
    }
}

} // namespace ns
