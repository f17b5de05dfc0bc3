/*
 * Interns selector names in one process-wide set, so that a SEL is a single pointer to its text
 * and equality compares pointers. A default selector points at the interned empty string, which
 * lets name() and arity() read through it.
 */
#include "foundation/runtime/Selector.h"

#include "foundation/text/StringHash.h"

#include <algorithm>
#include <unordered_set>

namespace ns {
namespace {

std::unordered_set<std::string, StringHash, std::equal_to<>>& internTable() {
    // Never destroyed: selectors may be used by other objects' destructors at exit.
    static auto* table = new std::unordered_set<std::string, StringHash, std::equal_to<>>();
    return *table;
}

} // namespace

SEL::SEL(std::string_view name) {
    auto& table = internTable();
    auto it = table.find(name);
    if (it == table.end()) it = table.emplace(name).first;
    // An unordered_set keeps its elements in place when it rehashes, so this pointer stays valid.
    name_ = &*it;
}

SEL SEL::existing(std::string_view name) {
    auto& table = internTable();
    auto it = table.find(name);
    SEL found;
    if (it != table.end()) found.name_ = &*it;
    return found;
}

std::size_t SEL::internedCount() { return internTable().size(); }

const std::string* SEL::emptyName() {
    static const std::string* empty = &*internTable().emplace("").first;
    return empty;
}

int SEL::arity() const { return static_cast<int>(std::count(name_->begin(), name_->end(), ':')); }

} // namespace ns
