#pragma once
// A matrix whose cells are dragged out and dropped on one by one
// (KLTCellDragging): a press that a cell accepts and turns into a drag is
// the cell's; any other press is the matrix's usual selection. A drag over
// the matrix goes to the cell under the pointer when it takes drops and is
// not the cell the drag came from; the delegate hears
// cellWillPerformDragOperation:controlView: before a cell takes a drop and
// cellDidConcludeDragOperation:controlView: after.
#include "appkit/DraggingDestination.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/Weak.h"

namespace ns {
}

class NS_EXPORT KLTCustomMatrix : public ns::Matrix {
    NS_OBJECT(KLTCustomMatrix, ns::Matrix)
    static void describeClass(ns::ClassBuilder<KLTCustomMatrix>& b);

    // The cell the running drag comes from (any matrix's), and the cell of
    // this matrix a drag is over.
    static ns::Cell* currentDragSourceCell();
    ns::Cell* dragSourceCell() const { return currentDragSourceCell(); }
    void setDragSourceCell(ns::Cell* cell);
    ns::Cell* dragDestinationCell() const { return destination_.get(); }
    void setDragDestinationCell(ns::Cell* cell);
    ns::Cell* cellAtPoint(ns::Point point) const;
    // The pasteboard type a drag out of a custom matrix's cell carries besides
    // the cell's own, so that the control it came from knows it again.
    static const char* const cellPasteboardType;
    // Told by a cell when its drag has ended; passed on to the target as
    // matrix:draggedCell:endedAt:operation:.
    void draggedCellEndedAtOperation(ns::Cell* cell, ns::Point screenPoint, unsigned operation);
    // Registers for the pasteboard types of the cells (and prototype) that take drops.
    void updateDraggedTypes();

    bool shouldDelayWindowOrderingForEvent(ns::Event* event) override;
    bool acceptsFirstMouse(ns::Event*) override { return true; }
    void mouseDown(ns::Event* event) override;

    NS_DRAGGING_DESTINATION_MEMBERS

protected:
    KLTCustomMatrix() : KLTCustomMatrix(ns::Rect{}) {}
    explicit KLTCustomMatrix(ns::Rect frame) : Matrix(frame) {}

private:
    ns::Cell* cellForDrag(ns::DraggingInfo* info) const;
    unsigned enterOrUpdate(ns::DraggingInfo* info, const char* selector);
    void redraw(ns::Cell* cell);

    ns::Weak<ns::Cell> destination_;
};
