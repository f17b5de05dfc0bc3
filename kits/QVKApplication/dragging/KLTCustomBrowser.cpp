/*
 * Acts as the destination for two kinds of drag, told apart by ownRowDrag. A drag of one of the
 * browser's own rows is handled here: it is answered as a move, turned into a target index on the
 * drop, reported to the browser's delegate and followed by a reload. Other drags go through
 * forward to the drag delegate. When a row's drag ends outside the browser with no taker,
 * matrixDraggedCellEndedAtOperation asks the delegate whether to remove the row.
 */
#include "QVKApplication/dragging/KLTCustomBrowser.h"

#include "QVKApplication/dragging/KLTCellReordering.h"
#include "QVKApplication/dragging/KLTCustomMatrix.h"

#include "appkit/Color.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/SelectorCall.h"
#include "appkit/Window.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(KLTCustomBrowser)

void KLTCustomBrowser::describeClass(ns::ClassBuilder<KLTCustomBrowser>& b) {
    NS_METHODS(b, draggingEntered, draggingUpdated, draggingExited, prepareForDragOperation, performDragOperation,
               concludeDragOperation)
        .property("dragDelegate", &KLTCustomBrowser::dragDelegate, &KLTCustomBrowser::setDragDelegate)
        .method("matrix:draggedCell:endedAt:operation:", &KLTCustomBrowser::matrixDraggedCellEndedAtOperation);
}

KLTCustomBrowser::KLTCustomBrowser(ns::Rect frame) : Browser(frame) {
    setMatrixClass(KLTCustomMatrix::classObject());
    // A view is offered only drags whose types it has registered. This one covers the cells; types
    // meant for the drag delegate need registering too.
    registerForDraggedTypes({KLTCustomMatrix::cellPasteboardType});
}

KLTCustomBrowser::RowDrag KLTCustomBrowser::ownRowDrag(ns::DraggingInfo* info) const {
    ns::Cell* cell = KLTCustomMatrix::currentDragSourceCell();
    // The source must be the very cell being dragged; any other drag gives row -1, which the
    // callers take as not their own.
    if (!cell || !info || info->draggingSource() != cell) return {};
    for (long column = 0; column <= lastColumn(); ++column) {
        long row = 0, col = 0;
        if (ns::Matrix* matrix = matrixInColumn(column); matrix && matrix->getRowColumnOfCell(&row, &col, cell))
            return {column, row};
    }
    return {};
}

// Rounds to the nearest gap between rows: with rows 20 high, y 47 gives 2 and y 52 gives 3. The
// clamp allows numberOfRows itself, meaning after the last row, and -1 means the column has no
// matrix.
long KLTCustomBrowser::insertionRow(ns::DraggingInfo* info, long column) const {
    ns::Matrix* matrix = matrixInColumn(column);
    if (!matrix) return -1;
    ns::Point point = matrix->convertPointFromView(info->draggingLocation(), nullptr);
    float rowHeight = matrix->cellSize().height + matrix->intercellSpacing().height;
    if (rowHeight <= 0) return 0;
    long row = std::lround(point.y / rowHeight);
    return std::clamp(row, 0L, matrix->numberOfRows());
}

// False means that nobody answered, so the callers that need a result pick their own default.
bool KLTCustomBrowser::forward(const char* selector, ns::DraggingInfo* info, ns::Ref<ns::Object>* answer) {
    ns::Object* delegate = dragDelegate_.get();
    if (!delegate || !delegate->respondsToSelector(selector)) return false;
    return ns::sendWithArguments(delegate, selector, {info, this}, answer);
}

unsigned KLTCustomBrowser::draggingEntered(ns::DraggingInfo* info) {
    if (ownRowDrag(info).row >= 0) return draggingUpdated(info);
    // A drag delegate without its own answer on entering answers as on updating.
    ns::Ref<ns::Object> answer;
    if (forward("draggingEntered:browser:", info, &answer)) return ns::fromObject<unsigned>(answer.get());
    return draggingUpdated(info);
}

unsigned KLTCustomBrowser::draggingUpdated(ns::DraggingInfo* info) {
    RowDrag own = ownRowDrag(info);
    if (own.row >= 0) {
        ns::Cell* cell = KLTCustomMatrix::currentDragSourceCell();
        bool reorderable = !cell->respondsToSelector(KLTCellReordering::canBeReordered) ||
                           ns::fromObject<bool>(cell->performSelector(KLTCellReordering::canBeReordered).get());
        // The refusal has to be given here, since performDragOperation does not ask the cell
        // again.
        return reorderable ? ns::DragOperationMove : ns::DragOperationNone;
    }
    ns::Ref<ns::Object> answer;
    return forward("draggingUpdated:browser:", info, &answer) ? ns::fromObject<unsigned>(answer.get())
                                                              : ns::DragOperationNone;
}

void KLTCustomBrowser::draggingExited(ns::DraggingInfo* info) {
    if (ownRowDrag(info).row < 0) forward("draggingExited:browser:", info);
}

bool KLTCustomBrowser::prepareForDragOperation(ns::DraggingInfo* info) {
    if (ownRowDrag(info).row >= 0) return true;
    ns::Ref<ns::Object> answer;
    // Silence counts as consent here, but performDragOperation still fails without a yes from the
    // drag delegate.
    return forward("prepareForDragOperation:browser:", info, &answer) ? ns::fromObject<bool>(answer.get()) : true;
}

bool KLTCustomBrowser::performDragOperation(ns::DraggingInfo* info) {
    RowDrag own = ownRowDrag(info);
    if (own.row < 0) {
        ns::Ref<ns::Object> answer;
        return forward("performDragOperation:browser:", info, &answer) && ns::fromObject<bool>(answer.get());
    }
    long before = insertionRow(info, own.column);
    // Taking the row out shifts the later ones up: row 1 dropped before row 4 ends at 3, and
    // dropped before 1 or 2 it stays at 1.
    long to = before > own.row ? before - 1 : before;
    if (to < 0 || to == own.row) return true;
    if (ns::Object* delegate = this->delegate())
        ns::sendWithArguments(delegate, "browser:matrixInColumn:didMoveRow:toRow:",
                              {this, ns::toObject(own.column).get(), ns::toObject(own.row).get(),
                               ns::toObject(to).get()});
    // The delegate must have moved the row in its own data by now, because the column is reloaded
    // and the selection then goes to the new index.
    reloadColumn(own.column);
    selectRowInColumn(to, own.column);
    return true;
}

void KLTCustomBrowser::concludeDragOperation(ns::DraggingInfo* info) {
    if (ownRowDrag(info).row < 0) forward("concludeDragOperation:browser:", info);
}

void KLTCustomBrowser::matrixDraggedCellEndedAtOperation(ns::Matrix* matrix, ns::Cell* cell, ns::Point screenPoint,
                                                         unsigned operation) {
    // Any other operation means that a destination took the drag, a move within the browser
    // included, so the row is not up for removal.
    if (operation != ns::DragOperationNone || !window()) return;
    ns::Point inWindow = window()->convertScreenToBase(screenPoint);
    ns::Point inBrowser = convertPointFromView(inWindow, nullptr);
    if (ns::MouseInRect(inBrowser, bounds(), isFlipped())) return;
    long column = columnOfMatrix(matrix), row = 0, col = 0;
    if (column < 0 || !matrix->getRowColumnOfCell(&row, &col, cell)) return;
    ns::Object* delegate = this->delegate();
    if (!delegate) return;
    ns::Ref<ns::Object> allowed;
    // Without an explicit yes from the delegate the row stays.
    if (!ns::sendWithArguments(delegate, "browser:matrixInColumn:shouldRemoveRow:",
                               {this, ns::toObject(column).get(), ns::toObject(row).get()}, &allowed) ||
        !ns::fromObject<bool>(allowed.get()))
        return;
    ns::sendWithArguments(delegate, "browser:matrixInColumn:didRemoveRow:",
                          {this, ns::toObject(column).get(), ns::toObject(row).get()});
    reloadColumn(column);
}
