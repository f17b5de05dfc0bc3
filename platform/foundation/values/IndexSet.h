#pragma once
// Sets of unsigned indexes (rows, columns, items) kept as sorted, merged runs,
// so a selection of a million rows costs one run. Indexes run from 0 to
// NotFound - 1; NotFound itself answers "none" from the queries.
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <vector>

namespace ns {

template <class T>
class ClassBuilder;

class NS_EXPORT IndexSet : public Object {
    NS_OBJECT(IndexSet, Object)
    static void describeClass(ClassBuilder<IndexSet>& b);

    static Ref<IndexSet> indexSet() { return make<IndexSet>(); }
    static Ref<IndexSet> indexSetWithIndex(unsigned index);
    static Ref<IndexSet> indexSetWithIndexesInRange(Range range);

    // A run of indexes [first, end).
    struct Run {
        unsigned first, end;
        friend bool operator==(const Run&, const Run&) = default;
    };
    const std::vector<Run>& runs() const { return runs_; }

    unsigned count() const;
    bool containsIndex(unsigned index) const;
    bool containsIndexesInRange(Range range) const;
    bool containsIndexes(const IndexSet* other) const;
    bool intersectsIndexesInRange(Range range) const;
    unsigned countOfIndexesInRange(Range range) const;
    // NotFound when there is no such index.
    unsigned firstIndex() const { return runs_.empty() ? NotFound : runs_.front().first; }
    unsigned lastIndex() const { return runs_.empty() ? NotFound : runs_.back().end - 1; }
    unsigned indexGreaterThanIndex(unsigned index) const;
    unsigned indexGreaterThanOrEqualToIndex(unsigned index) const;
    unsigned indexLessThanIndex(unsigned index) const;
    unsigned indexLessThanOrEqualToIndex(unsigned index) const;
    // Every index in ascending order.
    std::vector<unsigned> indexes() const;

    bool isEqualToIndexSet(const IndexSet* other) const;
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    Ref<Object> copy() const override;
    Ref<Object> mutableCopy() const override;

protected:
    IndexSet() = default;
    IndexSet(const IndexSet& other) : Object(), runs_(other.runs_) {}
    // Adding and removing keep the runs sorted, disjoint and not touching.
    void insertRun(unsigned first, unsigned end);
    void eraseRun(unsigned first, unsigned end);
    // The end of a range, refusing one that reaches NotFound.
    static unsigned rangeEnd(Range range);
    std::vector<Run> runs_;
};

class NS_EXPORT MutableIndexSet : public IndexSet {
    NS_OBJECT(MutableIndexSet, IndexSet)
    static void describeClass(ClassBuilder<MutableIndexSet>& b);

    static Ref<MutableIndexSet> indexSet() { return make<MutableIndexSet>(); }

    void addIndex(unsigned index);
    void addIndexesInRange(Range range);
    void addIndexes(const IndexSet* other);
    void removeIndex(unsigned index);
    void removeIndexesInRange(Range range);
    void removeIndexes(const IndexSet* other);
    void removeAllIndexes() { runs_.clear(); }
    // Moves every index from `index` on by `delta`. Moving down drops the
    // indexes in the gap it closes; moving up leaves the gap it opens empty.
    void shiftIndexesStartingAtIndex(unsigned index, int delta);
    Ref<Object> copy() const override;

protected:
    MutableIndexSet() = default;
    MutableIndexSet(const IndexSet& other) : IndexSet(other) {}
};

} // namespace ns
