/*
 * Wraps one swatch cell in a control that serves as both drag source and drop target. The cell
 * holds the appearance; the setters here pass values to it and then ask for a redraw. A press goes
 * first to the cell, which may start a drag, and otherwise falls back to normal control handling.
 * A drop runs through entered and updated, then prepare, perform and conclude, each finding the
 * cell again from the pointer. Both ends of a drag live in state shared by all instances, which
 * the cell reads to draw its drop ring.
 */
#include "QuiveraUI/styles/appearances/QVAppearanceSwatch.h"

#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QVKApplication/dragging/KLTCellDragging.h"

#include "appkit/Color.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/SelectorCall.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

NS_DEFINE_CLASS(QVAppearanceSwatch)

using namespace ns;

namespace {
// Both ends are held weakly, so a drag in progress does not keep a cell alive.
struct SwatchDragState {
    Weak<Cell> source;
    Weak<Cell> destination;
};

SwatchDragState& swatchDragState() {
    static SwatchDragState state;
    // The reset hook is registered once, on first use. It assigns a fresh value in place, so the
    // static object stays the same and only its two cells are cleared.
    static bool registered = [] {
        addProcessReset([] { swatchDragState() = SwatchDragState{}; });
        return true;
    }();
    (void)registered;
    return state;
}

// Both delegate messages are optional: a null delegate, or one that does not respond, is passed
// over.
void tellSwatchDelegate(Object* delegate, const char* selector, Cell* cell, View* control) {
    if (delegate && delegate->respondsToSelector(selector)) sendWithArguments(delegate, selector, {cell, control});
}
} // namespace

void QVAppearanceSwatch::describeClass(ClassBuilder<QVAppearanceSwatch>& b) {
    NS_METHODS(b, setStyles, setShadow, setAppearance, appearance, cellAtPoint, dragDestinationCell,
               setDragDestinationCell, draggingEntered, draggingUpdated, draggingExited, prepareForDragOperation,
               performDragOperation, concludeDragOperation)
        .method("dragSourceCell", +[](const QVAppearanceSwatch*) { return Ref<Cell>(dragSourceCell()); })
        .method("setDragSourceCell:", +[](QVAppearanceSwatch*, Cell* cell) { setDragSourceCell(cell); });
}

QVAppearanceSwatch::QVAppearanceSwatch(Rect frame) : Control(frame) {
    Ref<QVAppearanceSwatchCell> cell = QVAppearanceSwatchCell::swatchCell();
    setCell(cell.get());
    // The types come from the cell, so the control registers for what the cell can read.
    registerForDraggedTypesArray(cell->pasteboardTypes().get());
}

QVAppearanceSwatch::~QVAppearanceSwatch() {
    unregisterDraggedTypes();
    setDelegate(nullptr);
}

QVAppearanceSwatchCell* QVAppearanceSwatch::swatchCell() const { return dynamicCast<QVAppearanceSwatchCell>(cell()); }

void QVAppearanceSwatch::setStyles(Array* styles) {
    if (QVAppearanceSwatchCell* cell = swatchCell()) cell->setStyles(styles);
    setNeedsDisplay(true);
}

void QVAppearanceSwatch::setShadow(ZNRSimpleShadow* shadow) {
    if (QVAppearanceSwatchCell* cell = swatchCell()) cell->setShadow(shadow);
    setNeedsDisplay(true);
}

void QVAppearanceSwatch::setAppearance(Dictionary* appearance) {
    if (QVAppearanceSwatchCell* cell = swatchCell()) cell->setAppearance(appearance);
    setNeedsDisplay(true);
}

Ref<Dictionary> QVAppearanceSwatch::appearance() const {
    QVAppearanceSwatchCell* cell = swatchCell();
    return cell ? cell->appearance() : nullptr;
}

void QVAppearanceSwatch::drawRect(Rect rect) {
    // The ground must be filled before the cell draws, or it would cover the sample. Only the
    // dirty rectangle is filled, while the cell draws over the full bounds.
    Color::controlColor()->setFill();
    RectFill(rect);
    if (Cell* cell = this->cell()) cell->drawWithFrame(bounds(), this);
}

bool QVAppearanceSwatch::shouldDelayWindowOrderingForEvent(Event* event) {
    QVAppearanceSwatchCell* cell = swatchCell();
    // Only a single left press on the draggable sample delays ordering; other events bring the
    // window forward as usual.
    if (!cell || event->type() != EventType::LeftMouseDown || event->clickCount() != 1) return false;
    return cell->acceptsMouseDownAtPointInView(event, convertPointFromView(event->locationInWindow(), nullptr), this);
}

void QVAppearanceSwatch::mouseDown(Event* event) {
    Ref<QVAppearanceSwatchCell> cell(swatchCell());
    if (!cell) return;
    // The cell may wait for the next event and run a whole drag before returning, so the control
    // and its cell are both held until then.
    Ref<QVAppearanceSwatch> keep(this);
    const Point point = convertPointFromView(event->locationInWindow(), nullptr);
    // The first call tests the place of the press, the second waits to see whether it becomes a
    // drag. A plain click makes the second return false, and the base class then handles it.
    if (cell->acceptsMouseDownAtPointInView(event, point, this) && cell->mouseDownAtPointInView(event, point, this))
        return;
    Control::mouseDown(event);
}

Cell* QVAppearanceSwatch::cellAtPoint(Point point) const {
    return MouseInRect(point, bounds(), isFlipped()) ? cell() : nullptr;
}

Cell* QVAppearanceSwatch::dragSourceCell() { return swatchDragState().source.get(); }

void QVAppearanceSwatch::setDragSourceCell(Cell* cell) { swatchDragState().source = cell; }

Cell* QVAppearanceSwatch::dragDestinationCell() const { return swatchDragState().destination.get(); }

void QVAppearanceSwatch::setDragDestinationCell(Cell* cell) {
    Cell* old = swatchDragState().destination.get();
    // Drag updates repeat while the pointer rests on one cell; stopping here avoids a redraw for
    // each.
    if (old == cell) return;
    // The cell draws its ring by asking for the current destination, so the old cell is redrawn
    // after the state is cleared and the new one after it is set.
    swatchDragState().destination = nullptr;
    if (old) drawCell(old);
    swatchDragState().destination = cell;
    if (cell) drawCell(cell);
}

QVAppearanceSwatchCell* QVAppearanceSwatch::cellForDrag(DraggingInfo* info) const {
    return dynamicCast<QVAppearanceSwatchCell>(cellAtPoint(convertPointFromView(info->draggingLocation(), nullptr)));
}

unsigned QVAppearanceSwatch::enterOrUpdate(DraggingInfo* info, bool entering) {
    QVAppearanceSwatchCell* cell = cellForDrag(info);
    // While a cell is being dragged it is the source, so hovering over itself clears the ring and
    // offers no operation.
    if (!cell || cell == dragSourceCell() || !cell->canDragIn()) {
        setDragDestinationCell(nullptr);
        return DragOperationNone;
    }
    setDragDestinationCell(cell);
    return entering ? cell->draggingEnteredControlView(info, this) : cell->draggingUpdatedControlView(info, this);
}

unsigned QVAppearanceSwatch::draggingEntered(DraggingInfo* info) { return enterOrUpdate(info, true); }

unsigned QVAppearanceSwatch::draggingUpdated(DraggingInfo* info) { return enterOrUpdate(info, false); }

void QVAppearanceSwatch::draggingExited(DraggingInfo* info) {
    (void)info; // the cell itself has nothing to undo when a drag leaves it
    setDragDestinationCell(nullptr);
}

bool QVAppearanceSwatch::prepareForDragOperation(DraggingInfo* info) {
    QVAppearanceSwatchCell* cell = cellForDrag(info);
    setDragDestinationCell(cell);
    return cell != nullptr;
}

bool QVAppearanceSwatch::performDragOperation(DraggingInfo* info) {
    Ref<QVAppearanceSwatchCell> cell(cellForDrag(info));
    setDragDestinationCell(cell.get());
    if (!cell) return false;
    // The delegate hears this before the pasteboard is read, so the cell still holds its old
    // appearance, and the message also precedes a drop the cell then refuses.
    tellSwatchDelegate(delegate(), KLTCellDragging::cellWillPerformDragOperation, cell.get(), this);
    return cell->performDragOperationControlView(info, this);
}

void QVAppearanceSwatch::concludeDragOperation(DraggingInfo* info) {
    // Cleared before the lookup, so the ring goes even if the pointer no longer lies over the
    // cell.
    setDragDestinationCell(nullptr);
    Ref<QVAppearanceSwatchCell> cell(cellForDrag(info));
    if (!cell) return;
    setNeedsDisplay(true);
    tellSwatchDelegate(delegate(), KLTCellDragging::cellDidConcludeDragOperation, cell.get(), this);
}
