/*
 * Finds the rectangle a control gives one of its cells and turns a point of the control into a
 * point inside such a rectangle.
 */
#include "QVKApplication/additions/Control+KLTCellGeometry.h"

#include "appkit/Color.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"

ns::Rect KLTCellFrameForCell(const ns::Control* control, const ns::Cell* cell) {
    if (!control || !cell) return {};
    if (const auto* matrix = ns::dynamicCast<ns::Matrix>(control)) {
        long row = 0, column = 0;
        // A cell that is not in the matrix has no row or column, so the empty rectangle is
        // returned before they are used.
        if (!matrix->getRowColumnOfCell(&row, &column, cell)) return {};
        return matrix->cellFrameAtRow(row, column);
    }
    return control->cell() == cell ? control->bounds() : ns::Rect{};
}

ns::Point KLTPointInCellForPointInFrame(const ns::Control* control, ns::Point point, ns::Rect frame) {
    // Without a flipped axis the top edge is at origin.y + height. For a frame at (10, 20) of
    // height 30, the point (15, 45) becomes (5, 5); in a flipped control (15, 25) does. A null
    // control is treated as flipped.
    if (control && !control->isFlipped())
        return {point.x - frame.origin.x, frame.origin.y + frame.size.height - point.y};
    return {point.x - frame.origin.x, point.y - frame.origin.y};
}

// Enters cellFrameForCell: and pointInCellforPoint:inFrame: in the control class's table.
NS_DEFINE_CATEGORY(KLTRegisterControlCellGeometry) {
    ns::Category<ns::Control>()
        .method("cellFrameForCell:", &KLTCellFrameForCell)
        .method("pointInCellforPoint:inFrame:", &KLTPointInCellForPointInFrame);
}
