#pragma once
// The drag state of the control a swatch cell is dragged from or dropped on:
// an appearance swatch (QVAppearanceSwatch) or a matrix of swatches
// (KLTCustomMatrix) keeps it, one drag at a time. Any other control keeps
// none: it answers no destination and ignores what it is told.
namespace ns {
class Cell;
class Object;
} // namespace ns

// The cell a drag is over in `control`, or nil.
ns::Cell* QVSwatchControlDragDestination(ns::Object* control);
void QVSwatchControlSetDragSource(ns::Object* control, ns::Cell* cell);
void QVSwatchControlSetDragDestination(ns::Object* control, ns::Cell* cell);
