// Dragging an appearance out of a swatch cell and dropping one in.
#include "QuiveraUI/styles/appearances/QVAppearanceSwatchCell.h"
#include "QuiveraUI/styles/appearances/QVSwatchControlDragState.h"

#include "QuiveraUI/styles/controls/Image+QVAlphaFraction.h"

#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QVKApplication/additions/Control+KLTCellGeometry.h"
#include "QVKBasicApplication/KLTAffineTransform.h"

#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Control.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {
constexpr float swatchDragImageAlpha = 0.85f;
} // namespace

// Tests the press in the cell's own coordinates against the sample, not the whole cell. In a
// bezeled 40 by 40 cell the sample is the 28 by 28 square at (6, 6), so a press at (3, 20) starts
// no drag. A null event skips the click count test.
bool QVAppearanceSwatchCell::acceptsMouseDownAtPointInView(Event* event, Point point, View* view) {
    auto* control = dynamicCast<Control>(view);
    if (!control || !canDragOut() || (event && event->clickCount() != 1)) return false;
    const Rect frame = KLTCellFrameForCell(control, this);
    const Point inCell = KLTPointInCellForPointInFrame(control, point, frame);
    return MouseInRect(inCell, imageRectForBounds({{0, 0}, frame.size}), true);
}

bool QVAppearanceSwatchCell::mouseDownAtPointInView(Event* event, Point point, View* view) {
    auto* control = dynamicCast<Control>(view);
    if (!control || !canDragOut()) return false;
    // Looked at, not taken: a release is the control's click (selection, double-click).
    Ref<Event> next = Application::sharedApplication()->nextEventMatchingMask(
        LeftMouseUpMask | LeftMouseDraggedMask, 63113904000.0, NSEventTrackingRunLoopMode, false);
    // A release, or no event at all, means no drag; returning false lets the control go on with
    // its click.
    if (!next || next->type() != EventType::LeftMouseDragged) return false;
    Ref<QVAppearanceSwatchCell> keep(this);
    const Rect frame = KLTCellFrameForCell(control, this);
    const Point inCell = KLTPointInCellForPointInFrame(control, point, frame);
    const Rect image = imageRectForBounds({{0, 0}, frame.size});
    Point location = point;
    // The drag image is placed by its lower-left corner, which in this flipped view is the
    // sample's largest y. For a bezeled 40 by 40 cell at (100, 50) that is (106, 84), so the image
    // starts exactly over the sample.
    if (MouseInRect(inCell, image, true))
        location = {frame.origin.x + image.origin.x, frame.origin.y + image.origin.y + image.size.height};
    else if (state() != 1 || !canDragOutFromCellBody())
        return false;
    initiateDragFromLocationInFrameOfView(event, location, frame, view);
    return true;
}

void QVAppearanceSwatchCell::initiateDragFromLocationInFrameOfView(Event* event, Point location, Rect frame,
                                                                   View* view) {
    Ref<Image> image = draggedImageWithFrame(frame);
    Ref<View> keepView(view);
    // Marks the cell as source for the length of the drag, so that its control can refuse to drop
    // it on itself. dragImage returns only when the drag has ended, and the mark must then be
    // removed or the cell would go on refusing drops.
    QVSwatchControlSetDragSource(view, this);
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    // Types have to be declared before data is written for them.
    pasteboard->declareTypes(stringsOf(pasteboardTypes().get()), nullptr);
    setDataForDragPasteboard(pasteboard);
    view->dragImage(image.get(), location, {0, 0}, event, pasteboard, this, true);
    QVSwatchControlSetDragSource(view, nullptr);
}

// Declaring an empty list of types discards whatever the drag pasteboard held.
void QVAppearanceSwatchCell::terminateDrag() { Pasteboard::pasteboardWithName(NSDragPboard)->declareTypes({}, nullptr); }

Ref<Array> QVAppearanceSwatchCell::pasteboardTypes() const {
    return Array::withStrings({QuiveraEngineAppearancePasteboardType});
}

void QVAppearanceSwatchCell::setDataForDragPasteboard(Pasteboard* pasteboard) {
    ZNRWriteAppearanceToPasteboard(appearance().get(), pasteboard);
}

Ref<Image> QVAppearanceSwatchCell::draggedImageWithFrame(Rect frame) {
    const Rect r = imageRectForBounds(frame);
    auto image = make<Image>(r.size);
    image->setFlipped(true);
    image->lockFocus();
    Color::clearColor()->set();
    // Copying the clear colour replaces the pixels; painting it over them would change nothing.
    RectFillUsingOperation({{0, 0}, r.size}, CompositeCopy);
    auto shift = KLTAffineTransform::transform();
    // Moves the sample's corner to the image's origin. Drawing with r itself, not a rectangle at
    // zero, gives the graphic the same bounds as drawing on screen does.
    shift->translateXBy(-r.origin.x, -r.origin.y);
    shift->concat();
    drawGraphicWithFrame(r);
    shift->invert();
    shift->concat();
    image->unlockFocus();
    // Fading the finished image, not each style, keeps overlapping fills and strokes from showing
    // through one another.
    return QVImageWithAlphaFraction(image.get(), swatchDragImageAlpha);
}

bool QVAppearanceSwatchCell::setDataForTypes(Array*) {
    Log("%@ %@", className(), "setDataForTypes:");
    setDataForDragPasteboard(Pasteboard::pasteboardWithName(NSDragPboard));
    return true;
}

unsigned QVAppearanceSwatchCell::draggingSourceOperationMaskForLocal(bool) { return DragOperationEvery; }

unsigned QVAppearanceSwatchCell::draggingEnteredControlView(DraggingInfo* info, View* view) {
    return draggingUpdatedControlView(info, view);
}

// Generic lies within the mask the source side offers, so a drag from one swatch to another is
// accepted.
unsigned QVAppearanceSwatchCell::draggingUpdatedControlView(DraggingInfo*, View*) { return DragOperationGeneric; }

bool QVAppearanceSwatchCell::performDragOperationControlView(DraggingInfo* info, View* view) {
    Ref<Dictionary> dropped = ZNRAppearanceFromPasteboard(info->draggingPasteboard());
    // A refused drop is not followed by a conclude message, which is where the control normally
    // clears the ring, so it is cleared here. After a successful drop the control also does the
    // redraw, since setting the appearance does not ask for one.
    if (!dropped) {
        // Nothing readable came: the cell keeps its own, and loses its drop ring.
        QVSwatchControlSetDragDestination(view, nullptr);
        return false;
    }
    setAppearance(dropped.get());
    return true;
}
