/*
 * Adds to the matrix a selection and ring around the right-click menu, the removal of a leftover
 * drop ring, and a numbered list of cell frames.
 */
#include "QuiveraUI/styles/appearances/QVApperanceMatrix.h"

#include "appkit/Color.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <string>
#include <vector>

NS_DEFINE_CLASS(QVApperanceMatrix)

void QVApperanceMatrix::describeClass(ns::ClassBuilder<QVApperanceMatrix>& b) { NS_METHODS(b, draggingEnded, publishedParts); }

void QVApperanceMatrix::rightMouseDown(ns::Event* event) {
    // The base class call may run a menu whose action releases the matrix, which is still used
    // afterwards.
    ns::Ref<QVApperanceMatrix> keep(this);
    long row = -1, column = -1;
    const bool overCell = getRowColumnForPoint(&row, &column, convertPointFromView(event->locationInWindow(), nullptr));
    if (overCell) {
        selectCellAtRow(row, column);
        highlightCell(true, row, column);
    }
    KLTCustomMatrix::rightMouseDown(event);
    // Row and column are meaningful only when a cell was hit, hence the same test as above.
    if (overCell) highlightCell(false, row, column);
}

void QVApperanceMatrix::draggingEnded(ns::DraggingInfo*) { setDragDestinationCell(nullptr); }

ns::Ref<ns::Array> QVApperanceMatrix::publishedParts() const {
    auto parts = ns::make<ns::MutableArray>();
    long number = 0;
    for (long row = 0; row < numberOfRows(); ++row)
        for (long column = 0; column < numberOfColumns(); ++column)
            parts->addObject(ns::Array::with(std::vector<ns::Ref<ns::Object>>{
                                                 // Numbers start at 1 and run along each row: with
                                                 // three columns, the first cell of the second row is
                                                 // Cell 4.
                                                 ns::String::with("Cell " + std::to_string(++number)),
                                                 ns::toObject(cellFrameAtRow(row, column))})
                                 .get());
    return parts;
}
