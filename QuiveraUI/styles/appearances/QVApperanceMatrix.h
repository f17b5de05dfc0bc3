#pragma once
// The appearance palette's grid of swatch cells. A right click first selects
// and rings the cell under the pointer, so the menu's Set and Delete say
// which cell they act on; the ring goes when the menu closes.
#include "QVKApplication/dragging/KLTCustomMatrix.h"

#include "foundation/values/Array.h"

class NS_EXPORT QVApperanceMatrix : public KLTCustomMatrix {
    NS_OBJECT(QVApperanceMatrix, KLTCustomMatrix)
    static void describeClass(ns::ClassBuilder<QVApperanceMatrix>& b);

    static ns::Ref<QVApperanceMatrix> withFrame(ns::Rect frame) { return ns::make<QVApperanceMatrix>(frame); }

    void rightMouseDown(ns::Event* event) override;
    // A drag that ended without a drop taken here leaves no ring behind.
    void draggingEnded(ns::DraggingInfo* info);
    // The cells named by their place in reading order, "Cell 1" at the top
    // left, with their frames, for the display tests to find (the swatches
    // have neither title nor tool tip of their own).
    ns::Ref<ns::Array> publishedParts() const;

protected:
    explicit QVApperanceMatrix(ns::Rect frame) : KLTCustomMatrix(frame) {}
};
