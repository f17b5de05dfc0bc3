/*
 * Moves the cell's frame by none, half or all of the spare height and lets the base class draw in
 * the result. The setter admits only 0 to 2, and the switch that computes the frame raises for any
 * other value.
 */
#include "QuiveraUI/styles/controls/QVVerticalAlignedTextFieldCell.h"

#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cmath>

NS_DEFINE_CLASS(QVVerticalAlignedTextFieldCell)

using namespace ns;

void QVVerticalAlignedTextFieldCell::describeClass(ClassBuilder<QVVerticalAlignedTextFieldCell>& b) {
    NS_METHODS(b, verticalPosition, setVerticalPosition)
        .method("drawWithFrame:inView:", &QVVerticalAlignedTextFieldCell::drawWithFrame);
}

Rect QVVerticalAlignedTextFieldCell::alignedFrame(Rect frame) const {
    float cellHeight = cellSizeForBounds(frame).height;
    // Negative when the cell needs more height than the frame has; positions 1 and 2 then start
    // before the frame's origin.
    float spare = frame.size.height - cellHeight;
    switch (verticalPosition_) {
    case 0:
        return frame;
    case 1:
        // Rounded down to keep the shift whole: a frame 30 high with a cell of 13 has 17 to spare,
        // and the text starts 8 past the origin.
        return Rect{{frame.origin.x, frame.origin.y + std::floor(spare * 0.5f)}, {frame.size.width, cellHeight}};
    case 2:
        return Rect{{frame.origin.x, frame.origin.y + spare}, {frame.size.width, cellHeight}};
    default:
        raise(NSInternalInconsistencyException, "unknown verticalPosition %d", verticalPosition_);
    }
}

void QVVerticalAlignedTextFieldCell::drawWithFrame(Rect frame, View* view) {
    Cell::drawWithFrame(alignedFrame(frame), view);
}

void QVVerticalAlignedTextFieldCell::setVerticalPosition(int position) {
    // A negative position would be stored and make every later drawing raise.
    if (position < 0 || position > 2) raise(NSInvalidArgumentException, "unknown verticalPosition %d", position);
    verticalPosition_ = position;
}
