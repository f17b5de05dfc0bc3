/*
 * Lets a swatch cell read and set drag state without knowing whether a swatch control or a matrix
 * holds it, by testing the control's class; any other object yields null or is ignored.
 */
#include "QuiveraUI/styles/appearances/QVSwatchControlDragState.h"

#include "QuiveraUI/styles/appearances/QVAppearanceSwatch.h"

#include "QVKApplication/dragging/KLTCustomMatrix.h"

using namespace ns;

Cell* QVSwatchControlDragDestination(Object* control) {
    if (auto* swatch = dynamicCast<QVAppearanceSwatch>(control)) return swatch->dragDestinationCell();
    if (auto* matrix = dynamicCast<KLTCustomMatrix>(control)) return matrix->dragDestinationCell();
    return nullptr;
}

void QVSwatchControlSetDragSource(Object* control, Cell* cell) {
    // The swatch source is static, so the instance serves only to pick the branch; a matrix is
    // told directly.
    if (dynamicCast<QVAppearanceSwatch>(control))
        QVAppearanceSwatch::setDragSourceCell(cell);
    else if (auto* matrix = dynamicCast<KLTCustomMatrix>(control))
        matrix->setDragSourceCell(cell);
}

void QVSwatchControlSetDragDestination(Object* control, Cell* cell) {
    if (auto* swatch = dynamicCast<QVAppearanceSwatch>(control))
        swatch->setDragDestinationCell(cell);
    else if (auto* matrix = dynamicCast<KLTCustomMatrix>(control))
        matrix->setDragDestinationCell(cell);
}
