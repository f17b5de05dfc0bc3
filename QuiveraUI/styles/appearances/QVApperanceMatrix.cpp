#include "QuiveraUI/styles/appearances/QVApperanceMatrix.h"

#include "appkit/Color.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVApperanceMatrix)

void QVApperanceMatrix::describeClass(ns::ClassBuilder<QVApperanceMatrix>& b) { NS_METHODS(b, draggingEnded); }

void QVApperanceMatrix::rightMouseDown(ns::Event* event) {
    ns::Ref<QVApperanceMatrix> keep(this);
    long row = -1, column = -1;
    const bool overCell = getRowColumnForPoint(&row, &column, convertPointFromView(event->locationInWindow(), nullptr));
    if (overCell) {
        selectCellAtRow(row, column);
        highlightCell(true, row, column);
    }
    KLTCustomMatrix::rightMouseDown(event);
    if (overCell) highlightCell(false, row, column);
}

void QVApperanceMatrix::draggingEnded(ns::DraggingInfo*) { setDragDestinationCell(nullptr); }
