/*
 * Pairs a percentage with an offset, both set at construction and read through plain accessors,
 * with equality, hash and copy that fit a shared value object.
 */
#pragma once
// One zoom a window was at: its percentage and a scroll offset. Immutable; a
// copy is the same object.
#include "foundation/runtime/Class.h"
#include "foundation/values/Geometry.h"

class NS_EXPORT QVZoomHistoryItem : public ns::Object {
    NS_OBJECT(QVZoomHistoryItem, ns::Object)
    static void describeClass(ns::ClassBuilder<QVZoomHistoryItem>& b);

    static ns::Ref<QVZoomHistoryItem> zoomHistoryItemWithZoomPercentage(unsigned percentage);

    unsigned zoomPercentage() const { return percentage_; }
    ns::Point scrollOffset() const { return offset_; }
    bool isEqualToZoomHistoryItem(const QVZoomHistoryItem* other) const;
    bool isEqual(const ns::Object* other) const override;
    // Equal items have equal percentages and so equal hashes, as hashed collections require. Items
    // that differ only in offset share a hash and are told apart by isEqual.
    std::size_t hash() const override { return percentage_; }
    ns::Ref<ns::Object> copy() const override {
        return ns::Ref<ns::Object>(const_cast<QVZoomHistoryItem*>(this));
    }
    std::string description() const override;

protected:
    explicit QVZoomHistoryItem(unsigned percentage, ns::Point offset = {0, 0})
        : percentage_(percentage), offset_(offset) {}

private:
    unsigned percentage_;
    ns::Point offset_;
};
