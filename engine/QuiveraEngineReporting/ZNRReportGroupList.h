/*
 * Holds the items in a vector and pairs each edit with its inverse: insert with remove, replace
 * with replace, move with move. An edit checks its index before it touches the vector, makes the
 * change and then passes the inverse to record. The inverses are edits too, so they record in
 * turn, and an undone change can be redone.
 */
#pragma once
// One of a report group's item lists (sort orderings, breaks, group items,
// totals). Every change is one step on the group's undo manager, named by
// the caller's action name.
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"

#include <functional>
#include <string>
#include <vector>

template <class T>
class ZNRReportGroupList {
public:
    // Undo actions are registered against `owner` (the report group).
    ZNRReportGroupList(ns::Object* owner, ns::UndoManager* undoManager, std::string itemName)
        : owner_(owner), undo_(undoManager), itemName_(std::move(itemName)) {}

    std::size_t count() const { return items_.size(); }
    T* at(std::size_t index) const { return items_.at(checked(index, count())).get(); }
    const std::vector<ns::Ref<T>>& items() const { return items_; }

    void add(T* item) { insert(item, items_.size()); }
    void insert(T* item, std::size_t index) {
        // One past the end is allowed here: with 3 items, index 3 appends and index 4 raises.
        checked(index, count() + 1);
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), ns::Ref<T>(item));
        // The closure keeps the list's address, so the list must stay in place for as long as this
        // step can run.
        record([this, index] { remove(index); });
    }
    void replace(std::size_t index, T* item) {
        ns::Ref<T> old = items_.at(checked(index, count()));
        items_[index] = item;
        record([this, index, old] { replace(index, old.get()); });
    }
    // The target is the index once the item is taken out: in A B C D, move(0, 2) gives B C A D,
    // and move(2, 0) restores it.
    void move(std::size_t from, std::size_t to) {
        checked(from, count());
        checked(to, count());
        ns::Ref<T> item = items_[from];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(from));
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(to), item);
        record([this, from, to] { move(to, from); });
    }
    void remove(std::size_t index) {
        ns::Ref<T> old = items_.at(checked(index, count()));
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        record([this, index, old] { insert(old.get(), index); });
    }

private:
    std::size_t checked(std::size_t index, std::size_t limit) const {
        if (index >= limit)
            ns::raise(ns::NSRangeException, "%s index %lu beyond %lu", itemName_, static_cast<unsigned long>(index),
                      static_cast<unsigned long>(limit));
        return index;
    }
    void record(std::function<void()> undo) {
        if (!undo_)
            return;
        // A change made inside an open group joins it, so several edits can undo together;
        // otherwise it gets a group of its own.
        bool ownGroup = undo_->groupingLevel() == 0;
        if (ownGroup)
            undo_->beginUndoGrouping();
        undo_->registerUndoWithTarget(owner_, std::move(undo));
        if (ownGroup)
            undo_->endUndoGrouping();
    }

    ns::Object* owner_;
    ns::UndoManager* undo_;
    std::string itemName_;
    std::vector<ns::Ref<T>> items_;
};
