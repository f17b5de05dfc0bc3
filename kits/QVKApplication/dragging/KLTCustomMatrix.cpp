/*
 * Routes presses and drags on the matrix to the single cell under the pointer, using selector
 * messages that a cell is free not to implement. A press is offered to the cell first and falls
 * back to the normal matrix handling. While a drag is over the matrix, each stage finds its cell
 * afresh from the drag location and keeps `destination_` in step with it, redrawing on a change.
 * The cell a drag comes from sits in one process-wide slot, so another matrix can recognise it
 * too, whereas `destination_` belongs to one matrix. Both references are weak.
 */
#include "QVKApplication/dragging/KLTCustomMatrix.h"

#include "QVKApplication/dragging/KLTCellDragging.h"

#include "appkit/Color.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/SelectorCall.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Array.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTCustomMatrix)

namespace {
// One slot serves all matrices, which lets a drag that crosses from one matrix to another keep its
// source. The reference is weak, so the slot does not keep the cell alive. The initialiser of
// `registered` runs on the first call alone and so adds the reset hook once.
ns::Weak<ns::Cell>& sourceCell() {
    static ns::Weak<ns::Cell> cell;
    static bool registered = [] {
        ns::addProcessReset([] { sourceCell() = nullptr; });
        return true;
    }();
    (void)registered;
    return cell;
}

// A null receiver, or one without the selector, counts as a no.
bool answersYes(ns::Object* receiver, const char* selector) {
    return receiver && receiver->respondsToSelector(selector) &&
           ns::fromObject<bool>(receiver->performSelector(selector).get());
}

// Sends a message of the cell-dragging protocol; `answer` receives its result.
bool tell(ns::Object* receiver, const char* selector, std::initializer_list<ns::Object*> arguments,
          ns::Ref<ns::Object>* answer = nullptr) {
    // The result says whether the message was sent, not what the receiver answered. Callers that
    // need a yes must therefore test both this result and `answer`.
    if (!receiver || !receiver->respondsToSelector(selector)) return false;
    return ns::sendWithArguments(receiver, selector, arguments, answer);
}
} // namespace

void KLTCustomMatrix::describeClass(ns::ClassBuilder<KLTCustomMatrix>& b) {
    NS_METHODS(b, dragSourceCell, setDragSourceCell, dragDestinationCell, setDragDestinationCell, cellAtPoint,
               updateDraggedTypes, draggingEntered, draggingUpdated, draggingExited, prepareForDragOperation,
               performDragOperation, concludeDragOperation)
        .method("draggedCell:endedAt:operation:", &KLTCustomMatrix::draggedCellEndedAtOperation);
}

ns::Cell* KLTCustomMatrix::currentDragSourceCell() { return sourceCell().get(); }

const char* const KLTCustomMatrix::cellPasteboardType = "KLTCustomMatrixCellPboardType";

// The type is added to what the drag pasteboard already declares, so the cell's own types stay.
// Declaring types afresh after this call would drop it again. Passing null clears the slot and
// leaves the pasteboard alone.
void KLTCustomMatrix::setDragSourceCell(ns::Cell* cell) {
    sourceCell() = cell;
    if (cell) ns::Pasteboard::pasteboardWithName(ns::NSDragPboard)->addTypes({cellPasteboardType}, nullptr);
}

// The boxed point and operation are temporaries that live until the full call expression ends, so
// the raw pointers in the list stay valid during the send. A target without the selector is passed
// over by `tell`.
void KLTCustomMatrix::draggedCellEndedAtOperation(ns::Cell* cell, ns::Point screenPoint, unsigned operation) {
    if (ns::Object* receiver = target())
        tell(receiver, "matrix:draggedCell:endedAt:operation:",
             {this, cell, ns::toObject(screenPoint).get(), ns::toObject(operation).get()});
}

void KLTCustomMatrix::setDragDestinationCell(ns::Cell* cell) {
    ns::Cell* old = destination_.get();
    // Updates arrive repeatedly while the pointer rests on one cell; stopping here spares a redraw
    // for each of them.
    if (old == cell) return;
    destination_ = cell;
    redraw(old);
    redraw(cell);
}

// A null cell, or one that is no longer in the matrix, has no frame to redraw and is skipped.
void KLTCustomMatrix::redraw(ns::Cell* cell) {
    long row = 0, column = 0;
    if (cell && getRowColumnOfCell(&row, &column, cell)) setNeedsDisplayInRect(cellFrameAtRow(row, column));
}

ns::Cell* KLTCustomMatrix::cellAtPoint(ns::Point point) const {
    long row = 0, column = 0;
    return getRowColumnForPoint(&row, &column, point) ? cellAtRow(row, column) : nullptr;
}

// Gathers the types in the order first met and without duplicates: cells that answer {A, B} and
// {B, C} give {A, B, C}. The result is a snapshot, so call this again after cells, or what they
// accept, have changed.
void KLTCustomMatrix::updateDraggedTypes() {
    std::vector<std::string> types;
    auto collect = [&](ns::Cell* cell) {
        if (!answersYes(cell, KLTCellDragging::canDragIn)) return;
        auto list = ns::dynamicCast<ns::Array>(cell->performSelector(KLTCellDragging::pasteboardTypes));
        if (!list) return;
        for (const std::string& type : ns::stringsOf(list.get()))
            if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    };
    collect(prototype());
    for (long row = 0; row < numberOfRows(); ++row)
        for (long column = 0; column < numberOfColumns(); ++column) collect(cellAtRow(row, column));
    // The old registration goes first, so that types no cell takes any more do not linger, even
    // when the new list is empty.
    unregisterDraggedTypes();
    if (!types.empty()) registerForDraggedTypes(types);
}

// Answers yes for a single left press on a cell that would accept it, asking the same question as
// `mouseDown` but starting nothing.
bool KLTCustomMatrix::shouldDelayWindowOrderingForEvent(ns::Event* event) {
    if (event->type() != ns::EventType::LeftMouseDown || event->clickCount() != 1) return false;
    ns::Point point = convertPointFromView(event->locationInWindow(), nullptr);
    ns::Ref<ns::Object> answer;
    return tell(cellAtPoint(point), KLTCellDragging::acceptsMouseDown,
                {event, ns::toObject(point).get(), this}, &answer) &&
           ns::fromObject<bool>(answer.get());
}

void KLTCustomMatrix::mouseDown(ns::Event* event) {
    // The cell's `mouseDown` may run a whole drag before it returns, and handlers called meanwhile
    // may let go of the matrix or the cell. These references keep both alive until the end.
    ns::Ref<KLTCustomMatrix> keep(this);
    ns::Point point = convertPointFromView(event->locationInWindow(), nullptr);
    ns::Ref<ns::Cell> cell(cellAtPoint(point));
    ns::Ref<ns::Object> accepts, dragged;
    // The order matters: the cell is asked to handle the press only after it has accepted it. A
    // no, or a missing selector, at either step leads to the usual selection below.
    if (tell(cell.get(), KLTCellDragging::acceptsMouseDown, {event, ns::toObject(point).get(), this}, &accepts) &&
        ns::fromObject<bool>(accepts.get()) &&
        tell(cell.get(), KLTCellDragging::mouseDown, {event, ns::toObject(point).get(), this}, &dragged) &&
        ns::fromObject<bool>(dragged.get()))
        return;
    Matrix::mouseDown(event);
}

ns::Cell* KLTCustomMatrix::cellForDrag(ns::DraggingInfo* info) const {
    ns::Point point = convertPointFromView(info->draggingLocation(), nullptr);
    return cellAtPoint(point);
}

// The selector follows the matrix's own event, so a cell reached by moving inside the matrix is
// sent the updated message. The source cell is left out, which prevents a drop of a cell on
// itself.
unsigned KLTCustomMatrix::enterOrUpdate(ns::DraggingInfo* info, const char* selector) {
    ns::Cell* cell = cellForDrag(info);
    ns::Ref<ns::Object> answer;
    if (cell && cell != dragSourceCell() && answersYes(cell, KLTCellDragging::canDragIn) &&
        tell(cell, selector, {info, this}, &answer)) {
        // Being asked is enough to become the destination, even if the cell answers with no
        // operation.
        setDragDestinationCell(cell);
        return ns::fromObject<unsigned>(answer.get());
    }
    setDragDestinationCell(nullptr);
    return ns::DragOperationNone;
}

unsigned KLTCustomMatrix::draggingEntered(ns::DraggingInfo* info) {
    return enterOrUpdate(info, KLTCellDragging::draggingEntered);
}

unsigned KLTCustomMatrix::draggingUpdated(ns::DraggingInfo* info) {
    return enterOrUpdate(info, KLTCellDragging::draggingUpdated);
}

void KLTCustomMatrix::draggingExited(ns::DraggingInfo* info) {
    setDragDestinationCell(nullptr);
    tell(cellForDrag(info), KLTCellDragging::draggingExited, {info, this});
}

// A cell that does not implement the message refuses the drop, as does a point with no cell.
bool KLTCustomMatrix::prepareForDragOperation(ns::DraggingInfo* info) {
    ns::Cell* cell = cellForDrag(info);
    setDragDestinationCell(cell);
    ns::Ref<ns::Object> answer;
    return tell(cell, KLTCellDragging::prepareForDragOperation, {info, this}, &answer) &&
           ns::fromObject<bool>(answer.get());
}

bool KLTCustomMatrix::performDragOperation(ns::DraggingInfo* info) {
    // The delegate is told before the cell performs the drop and may change the matrix in
    // response, so the cell is held across both messages.
    ns::Ref<ns::Cell> cell(cellForDrag(info));
    setDragDestinationCell(cell.get());
    if (!cell) return false;
    tell(delegate(), KLTCellDragging::cellWillPerformDragOperation, {cell.get(), this});
    ns::Ref<ns::Object> answer;
    return tell(cell.get(), KLTCellDragging::performDragOperation, {info, this}, &answer) &&
           ns::fromObject<bool>(answer.get());
}

// The highlight is cleared before any message goes out. The delegate is told last, once the cell
// has finished, and hears of it even if the cell does not implement the message itself.
void KLTCustomMatrix::concludeDragOperation(ns::DraggingInfo* info) {
    setDragDestinationCell(nullptr);
    ns::Ref<ns::Cell> cell(cellForDrag(info));
    if (!cell) return;
    tell(cell.get(), KLTCellDragging::concludeDragOperation, {info, this});
    tell(delegate(), KLTCellDragging::cellDidConcludeDragOperation, {cell.get(), this});
}
