#pragma once
// Where a control draws a cell, for cells that decide by themselves what a
// press inside them means: a matrix answers the cell's place in its grid,
// any other control its bounds for its own cell.
#include "appkit/Control.h"

// The rectangle in which `control` draws `cell`; empty when the cell is not its.
NS_EXPORT ns::Rect KLTCellFrameForCell(const ns::Control* control, const ns::Cell* cell);
// `point` (the control's coordinates) relative to a cell frame, measured from
// the cell's top left whichever way the control's y axis points.
NS_EXPORT ns::Point KLTPointInCellForPointInFrame(const ns::Control* control, ns::Point point, ns::Rect frame);
