/*
 * Shows the sample of an image resource and acts as both a click target and a drag source. The
 * resource is the represented object of the view's cell, looked up anew on each call, so the drag
 * picture, the pasteboard types and the data follow whatever is shown. A mouse press first sends
 * the click action and then waits to see whether a drag follows. If so, the types are declared,
 * the data written and the drag started, in that order.
 */
#include "QVImageResourceView.h"

#include "QuiveraUI/styles/controls/Image+QVAlphaFraction.h"

#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/DragOperation.h"
#include "appkit/Image.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

NS_DEFINE_CLASS(QVImageResourceView)

void QVImageResourceView::describeClass(ClassBuilder<QVImageResourceView>& b) {
    NS_METHODS(b, imageResource, imageResourceDocumentPath, pasteboardTypes, sendClickAction,
               draggingSourceOperationMaskForLocal)
        // The view drags the resource it shows, whatever resource the caller names.
        .method("dragOutImageResource:event:",
                +[](QVImageResourceView* self, Object*, Event* event) { self->dragOutImageResource(event); })
        NS_MEMBERS(setClickAction, clickAction, draggedImageWithFrame, setDataForDragPasteboard);
}

Ref<QVImageResourceView> QVImageResourceView::withFrame(Rect frame) { return make<QVImageResourceView>(frame); }

// Null without a cell, or when the cell represents nothing or another kind of object. The drag
// methods take null to mean that there is nothing to drag.
ZNRImageResource* QVImageResourceView::imageResource() const {
    return cell() ? dynamicCast<ZNRImageResource>(cell()->representedObject()) : nullptr;
}

// The frame is ignored; the picture is the thumbnail at an alpha fraction of 0.85. Without a
// thumbnail the result is null, which stops dragOutImageResource before it touches the pasteboard.
Ref<Image> QVImageResourceView::draggedImageWithFrame(Rect) const {
    ZNRImageResource* resource = imageResource();
    Image* thumbnail = resource ? resource->imageThumbnail() : nullptr;
    return thumbnail ? QVImageWithAlphaFraction(thumbnail, 0.85f) : nullptr;
}

std::string QVImageResourceView::imageResourceDocumentPath() const {
    ZNRImageResource* resource = imageResource();
    return resource ? resource->lastResourcePath() : std::string();
}

// The file name type is offered only when there is a path, the same test setDataForDragPasteboard
// makes. Keep the two in step, or a type would be declared without data.
Ref<Array> QVImageResourceView::pasteboardTypes() const {
    std::vector<std::string> types{ZNRImageResourcePasteboardType};
    if (!imageResourceDocumentPath().empty()) types.emplace_back(NSFilenamesPboardType);
    return Array::withStrings(types);
}

void QVImageResourceView::setDataForDragPasteboard(Pasteboard* pasteboard) const {
    ZNRImageResource* resource = imageResource();
    if (!resource) return;
    ZNRWriteImageResourceToPasteboard(resource, pasteboard);
    std::string path = imageResourceDocumentPath();
    if (!path.empty()) pasteboard->setPropertyList(Array::withStrings({path}).get(), NSFilenamesPboardType);
}

// A left press on a shown image counts even when it also activates the window, so a drag can start
// from a window in the background.
bool QVImageResourceView::acceptsFirstMouse(Event* event) {
    if (event && imageResource() &&
        (event->type() == EventType::LeftMouseDown || event->type() == EventType::LeftMouseDragged))
        return true;
    return ImageView::acceptsFirstMouse(event);
}

void QVImageResourceView::sendClickAction() {
    if (target() && !clickAction_.isNull()) Application::sharedApplication()->sendAction(clickAction_, target(), this);
}

void QVImageResourceView::dragOutImageResource(Event* event) {
    Ref<Image> dragged = draggedImageWithFrame(bounds());
    if (!dragged) return;
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes(stringsOf(pasteboardTypes().get()), nullptr);
    setDataForDragPasteboard(pasteboard);
    // The picture hangs from the pointer by its top-left corner.
    Point pointer = convertPointFromView(event->locationInWindow(), nullptr);
    // The drag is placed by the picture's lower left corner, so its height is taken off downwards.
    // With the pointer at y 100 and a height of 40 that is 140 in a flipped view and 60 otherwise.
    float height = dragged->size().height;
    Point at{pointer.x, isFlipped() ? pointer.y + height : pointer.y - height};
    dragImage(dragged.get(), at, {0, 0}, event, pasteboard, this, true);
}

void QVImageResourceView::mouseDown(Event* event) {
    // The click action runs outside code that may release this view; the reference keeps it alive
    // to the end of the method.
    Ref<QVImageResourceView> keep(this);
    sendClickAction();
    if (!imageResource()) return ImageView::mouseDown(event);
    // Looked at, not taken: only a drag is this view's to handle.
    Ref<Event> next = Application::sharedApplication()->nextEventMatchingMask(
        LeftMouseUpMask | LeftMouseDraggedMask, 63113904000.0, NSEventTrackingRunLoopMode, false);
    // The event was not removed from the queue, so a mouse-up remains there for its usual
    // handling.
    if (!next || next->type() != EventType::LeftMouseDragged) return;
    // Drops the drag events queued before this one, so that stale movements do not reach the drag.
    // The drag then starts from the original press, which places the picture where the button went
    // down.
    Application::sharedApplication()->discardEventsMatchingMask(LeftMouseDraggedMask, next.get());
    dragOutImageResource(event);
}

// Local and outside destinations get the same answer. Move is not offered, so a drop is not asked
// to take the image away from here.
unsigned QVImageResourceView::draggingSourceOperationMaskForLocal(bool) const {
    return DragOperationCopy | DragOperationGeneric;
}
