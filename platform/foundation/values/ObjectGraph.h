#pragma once
// Collections may share what they hold: a file of forty arrays, each holding
// the next one twice, reads as forty objects but stands for a tree of 2^40.
// Walks that write or describe values as a tree measure the graph first and
// refuse (or cut short) what would expand beyond a budget; walks that need
// not expand it visit each shared collection once.
#include "foundation/runtime/Export.h"
#include "foundation/runtime/Object.h"

#include <cstdint>

namespace ns {

struct NS_EXPORT ObjectGraphSize {
    std::uint64_t distinct = 0; // each collection once, plus the leaves they hold
    std::uint64_t expanded = 0; // values a walk treating the graph as a tree would visit
};

// Measures the graph below `root` (arrays, sets, dictionaries with their keys)
// in time linear in its distinct collections. `expanded` saturates at
// UINT64_MAX; a collection reached again while it is being measured (a cycle)
// counts once.
NS_EXPORT ObjectGraphSize measureObjectGraph(const Object* root);

// The most values a tree-shaped walk may visit for a graph of `distinct`
// values: 16 times as many, but at least `floor`. Generous for real data,
// which shares little (a tree never exceeds it), and tiny next to the
// exponential expansion of a hostile file.
NS_EXPORT std::uint64_t treeExpansionBudget(std::uint64_t distinct, std::uint64_t floor = std::uint64_t(1) << 20);

// Whether walking `root` as a tree would exceed its budget.
NS_EXPORT bool expandsBeyondBudget(const ObjectGraphSize& size);

} // namespace ns
