/*
 * Makes zoom records and compares them by value, so two separate objects with the same percentage
 * and offset count as equal. The zoom history relies on this to skip a repeated zoom.
 */
#include "QuiveraUI/documents/window/QVZoomHistoryItem.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(QVZoomHistoryItem)

using namespace ns;

void QVZoomHistoryItem::describeClass(ClassBuilder<QVZoomHistoryItem>& b) {
    b.version(1);
    NS_METHODS(b, zoomHistoryItemWithZoomPercentage, zoomPercentage, scrollOffset)
        .method("isEqualToZoomHistoryItem:", &QVZoomHistoryItem::isEqualToZoomHistoryItem);
}

Ref<QVZoomHistoryItem> QVZoomHistoryItem::zoomHistoryItemWithZoomPercentage(unsigned percentage) {
    // No offset is passed, so items made here have the constructor's default of (0, 0).
    return make<QVZoomHistoryItem>(percentage);
}

bool QVZoomHistoryItem::isEqualToZoomHistoryItem(const QVZoomHistoryItem* other) const {
    if (!other) return false;
    return other == this || (other->percentage_ == percentage_ && other->offset_ == offset_);
}

// Accepts any object: one of another class fails the cast and is unequal instead of being read as
// a zoom.
bool QVZoomHistoryItem::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* item = dynamicCast<QVZoomHistoryItem>(other);
    return item && isEqualToZoomHistoryItem(item);
}

std::string QVZoomHistoryItem::description() const {
    return format("%@ %p zoom = %u offset = %@", className(), static_cast<const void*>(this), percentage_,
                  StringFromPoint(offset_));
}
