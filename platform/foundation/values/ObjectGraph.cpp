/*
 * Works out how many values a tree-style walk of a graph would visit, without making that walk. A
 * collection stays on an explicit stack until its children are counted; its total is then
 * remembered and reused wherever it turns up again. For A = [B, B] and B = [x, y] with two leaves,
 * B totals 3 and A totals 1 + 3 + 3 = 7, against 4 distinct values. The budget functions weigh one
 * count against the other.
 */
#include "foundation/values/ObjectGraph.h"

#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Set.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ns {

namespace {

constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();

// Tested before adding, since an unsigned sum would wrap round to a small number.
std::uint64_t add(std::uint64_t a, std::uint64_t b) { return a > saturated - b ? saturated : a + b; }

// The children of a collection, or nothing for a leaf.
template <typename Visit> bool forEachChild(const Object* object, Visit&& visit) {
    if (auto* array = ns::dynamicCast<const Array>(object)) {
        for (const auto& item : *array) visit(item.get());
        return true;
    }
    if (auto* dictionary = ns::dynamicCast<const Dictionary>(object)) {
        for (const auto& [key, value] : *dictionary) {
            visit(key.get());
            visit(value.get());
        }
        return true;
    }
    if (auto* set = ns::dynamicCast<const Set>(object)) {
        for (const auto& item : *set) visit(item.get());
        return true;
    }
    return false;
}

} // namespace

ObjectGraphSize measureObjectGraph(const Object* root) {
    ObjectGraphSize size;
    if (!root) return size;
    // Expanded size of each collection once finished; 0 marks one still open.
    std::unordered_map<const Object*, std::uint64_t> expandedOf;
    // An explicit stack: a deep graph must not exhaust the call stack.
    struct Frame {
        const Object* collection;
        std::vector<const Object*> children;
        std::size_t next = 0;
        std::uint64_t expanded = 1;
    };
    std::vector<Frame> stack;
    std::uint64_t rootExpanded = 0;
    auto enter = [&](const Object* object) -> std::optional<std::uint64_t> {
        if (!object) return 1;
        // A finished collection counts at least itself, which leaves 0 free as the marker. Meeting
        // an open one means a cycle, and it adds 1 instead of being entered again.
        if (auto found = expandedOf.find(object); found != expandedOf.end())
            return found->second == 0 ? 1 : found->second;
        Frame frame{object, {}};
        // Leaves are not remembered, so one held twice counts twice in `distinct`.
        if (!forEachChild(object, [&](const Object* child) { frame.children.push_back(child); })) {
            ++size.distinct;
            return 1;
        }
        ++size.distinct;
        expandedOf.emplace(object, 0);
        stack.push_back(std::move(frame));
        return std::nullopt;
    };
    if (auto leaf = enter(root)) return {size.distinct, *leaf};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
            // enter may push a frame and move the stack's storage, so `top` must not be used after
            // the call.
            if (auto done = enter(top.children[top.next++])) stack.back().expanded = add(stack.back().expanded, *done);
            continue;
        }
        // Copied out because pop_back destroys the frame `top` refers to.
        std::uint64_t finished = top.expanded;
        expandedOf[top.collection] = finished;
        stack.pop_back();
        if (stack.empty()) rootExpanded = finished;
        else stack.back().expanded = add(stack.back().expanded, finished);
    }
    size.expanded = rootExpanded;
    return size;
}

std::uint64_t treeExpansionBudget(std::uint64_t distinct, std::uint64_t floor) {
    // The division keeps distinct * 16 from overflowing. 1,000 values give 16,000, so the default
    // floor of 2^20 wins; 100,000 give 1,600,000.
    return std::max(floor, distinct > saturated / 16 ? saturated : distinct * 16);
}

bool expandsBeyondBudget(const ObjectGraphSize& size) { return size.expanded > treeExpansionBudget(size.distinct); }

} // namespace ns
