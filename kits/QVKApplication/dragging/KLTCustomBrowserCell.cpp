/*
 * Draws a browser cell with an optional image, a text and a branch mark, and runs the drag that
 * starts in it. A press passes acceptsMouseDownAtPointInView, then mouseDownAtPointInView waits to
 * see whether the mouse moves, and initiateDragFromLocationInFrameOfView fills the drag pasteboard
 * and runs the drag. The outcome comes back through draggedImageEndedAtOperation into two fields,
 * from which the view is then told. Pasteboard types and data are empty here and drops are
 * refused, so a subclass supplies them. Drawing and hit testing share imageRectForBounds, so the
 * two agree on where the image is.
 */
#include "QVKApplication/dragging/KLTCustomBrowserCell.h"

#include "QVKApplication/additions/Control+KLTCellGeometry.h"
#include "QVKApplication/dragging/KLTCellDragging.h"

#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/SelectorCall.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <cmath>

NS_DEFINE_CLASS(KLTCustomBrowserCell)

namespace {
constexpr float imageMargin = 2;

// Tells the view which cell its running drag comes from, when it keeps track.
void setDragSourceCell(ns::View* view, ns::Cell* cell) {
    // A view that does not answer the message is left alone, so controls that keep no track work
    // too.
    if (view && view->respondsToSelector("setDragSourceCell:")) view->performSelector("setDragSourceCell:", cell);
}
} // namespace

void KLTCustomBrowserCell::describeClass(ns::ClassBuilder<KLTCustomBrowserCell>& b) {
    NS_METHODS(b, setCellAttributesForRepresentedObject, stringAttributesForRepresentedObject,
               attributedStringForRepresentedObject, representingImage, pasteboardTypes, setDataForDragPasteboard,
               draggedImageWithFrame, terminateDrag, draggingSourceOperationMaskForLocal, canDragIn, canBeReordered,
               cellParagraphStyle, branchImage, highlightedBranchImage, Meta::sizeForRepresentingImages,
               Meta::defaultFont)
        NS_PROPERTIES((canDragOut, setCanDragOut), (canDragOutFromCellBody, setCanDragOutFromCellBody))
        .method("draggedImage:endedAt:operation:", &KLTCustomBrowserCell::draggedImageEndedAtOperation)
        .method("acceptsMouseDown:atPoint:inView:", &KLTCustomBrowserCell::acceptsMouseDownAtPointInView)
        .method("mouseDown:atPoint:inView:", &KLTCustomBrowserCell::mouseDownAtPointInView)
        .method("initiateDrag:fromLocation:inFrame:ofView:", &KLTCustomBrowserCell::initiateDragFromLocationInFrameOfView)
        .method("draggingEntered:controlView:", &KLTCustomBrowserCell::draggingEnteredControlView)
        .method("draggingUpdated:controlView:", &KLTCustomBrowserCell::draggingUpdatedControlView)
        .method("draggingExited:controlView:", &KLTCustomBrowserCell::draggingExitedControlView)
        .method("prepareForDragOperation:controlView:", &KLTCustomBrowserCell::prepareForDragOperationControlView)
        .method("performDragOperation:controlView:", &KLTCustomBrowserCell::performDragOperationControlView)
        .method("concludeDragOperation:controlView:", &KLTCustomBrowserCell::concludeDragOperationControlView);
}

ns::Ref<ns::Font> KLTCustomBrowserCell::Meta::defaultFont() const {
    return ns::Font::systemFontOfSize(ns::Font::smallSystemFontSize());
}

ns::ParagraphStyle* KLTCustomBrowserCell::cellParagraphStyle() {
    // Built once on first use and shared by all cells, so a change to it would reach each of them.
    static ns::Ref<ns::MutableParagraphStyle> style = [] {
        auto made = ns::make<ns::MutableParagraphStyle>();
        made->setLineBreakMode(ns::LineBreakMode::TruncatingTail);
        return made;
    }();
    return style.get();
}

void KLTCustomBrowserCell::setRepresentedObject(ns::Object* object) {
    Cell::setRepresentedObject(object);
    // A null object is stored but not passed on, so an override of the hook can count on having
    // one.
    if (object) setCellAttributesForRepresentedObject(object);
}

// Does nothing here; a subclass sets the cell up from its new object in it.
void KLTCustomBrowserCell::setCellAttributesForRepresentedObject(ns::Object*) {}

ns::Ref<ns::Dictionary> KLTCustomBrowserCell::stringAttributesForRepresentedObject(ns::Object*) const {
    // Asked of the cell's actual class at run time, so a subclass's metaclass can supply another
    // font.
    auto* meta = ns::metaclassCast<KLTCustomBrowserCell>(isa());
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(meta->defaultFont().get(), ns::NSFontAttributeName);
    attributes->setObjectForKey(cellParagraphStyle(), ns::NSParagraphStyleAttributeName);
    // The colour depends on the highlight, which is why the attributes are made afresh on each
    // call.
    auto color = isHighlighted() ? ns::Color::selectedControlTextColor() : ns::Color::controlTextColor();
    attributes->setObjectForKey(color.get(), ns::NSForegroundColorAttributeName);
    return attributes;
}

ns::Ref<ns::AttributedString> KLTCustomBrowserCell::attributedStringForRepresentedObject(ns::Object* object) const {
    return ns::AttributedString::with(stringValue(), stringAttributesForRepresentedObject(object).get());
}

// With no types the drag pasteboard declares nothing; a subclass lists here the types that
// setDataForDragPasteboard then fills.
ns::Ref<ns::Array> KLTCustomBrowserCell::pasteboardTypes() const { return ns::make<ns::Array>(); }

void KLTCustomBrowserCell::setDataForDragPasteboard(ns::Pasteboard*) {}

ns::Ref<ns::Image> KLTCustomBrowserCell::draggedImageWithFrame(ns::Rect frame) {
    // The cell's own image stands for it when there is one; otherwise its text is drawn into a new
    // image.
    if (ns::Image* image = representingImage()) return ns::Ref<ns::Image>(image);
    auto text = attributedStringForRepresentedObject(representedObject());
    ns::Size size = text->size();
    // Text 130.4 wide and 13.2 high in a frame 100 wide gives an image of 100 by 14. The lower
    // bound of 1 keeps an empty text from making an image without area.
    size = {std::max(1.0f, std::ceil(std::min(size.width, frame.size.width))), std::max(1.0f, std::ceil(size.height))};
    auto image = ns::make<ns::Image>(size);
    image->lockFocus();
    text->drawAtPoint({0, 0});
    image->unlockFocus();
    return image;
}

bool KLTCustomBrowserCell::acceptsMouseDownAtPointInView(ns::Event* event, ns::Point point, ns::View* view) {
    auto* control = ns::dynamicCast<ns::Control>(view);
    // Only a single click may start a drag, which leaves double clicks to the control; without an
    // event the count is not checked.
    if (!canDragOut() || !control || (event && event->clickCount() != 1)) return false;
    if (canDragOutFromCellBody_) return true;
    ns::Rect frame = KLTCellFrameForCell(control, this);
    ns::Point inCell = KLTPointInCellForPointInFrame(control, point, frame);
    // The point is measured within the cell from its top, hence the flipped test whatever the
    // view's own orientation.
    return ns::MouseInRect(inCell, imageRectForBounds({{0, 0}, frame.size}), true);
}

bool KLTCustomBrowserCell::mouseDownAtPointInView(ns::Event* event, ns::Point point, ns::View* view) {
    auto* control = ns::dynamicCast<ns::Control>(view);
    if (!canDragOut() || !control || !acceptsMouseDownAtPointInView(event, point, view)) return false;
    // Looked at, not taken: a release is the control's click.
    ns::Ref<ns::Event> next = ns::Application::sharedApplication()->nextEventMatchingMask(
        ns::LeftMouseUpMask | ns::LeftMouseDraggedMask, 63113904000.0, ns::NSEventTrackingRunLoopMode, false);
    // No event, or a release first, means there is no drag, and false hands the click to the
    // control.
    if (!next || next->type() != ns::EventType::LeftMouseDragged) return false;
    // The drag runs inside this call, and a drop may make the browser reload its column, so the
    // cell holds itself alive until the end.
    ns::Ref<KLTCustomBrowserCell> keep(this);
    ns::Rect frame = KLTCellFrameForCell(control, this);
    ns::Point inCell = KLTPointInCellForPointInFrame(control, point, frame);
    ns::Rect image = imageRectForBounds({{0, 0}, frame.size});
    ns::Point location = point;
    // A press on the image places the dragged picture by the image's lower left corner. For a
    // frame at y 40 and 20 high, with the image 2 from the top and 16 high, that is 40 + 2 + 16 =
    // 58 in a flipped view and 40 + 20 - 2 - 16 = 42 otherwise. A press elsewhere starts from the
    // press point.
    if (ns::MouseInRect(inCell, image, true))
        location = control->isFlipped()
                       ? ns::Point{frame.origin.x + image.origin.x, frame.origin.y + image.origin.y + image.size.height}
                       : ns::Point{frame.origin.x + image.origin.x,
                                   frame.origin.y + frame.size.height - image.origin.y - image.size.height};
    initiateDragFromLocationInFrameOfView(event, location, frame, view);
    return true;
}

void KLTCustomBrowserCell::initiateDragFromLocationInFrameOfView(ns::Event* event, ns::Point location,
                                                                 ns::Rect frame, ns::View* view) {
    ns::Ref<ns::Image> image = draggedImageWithFrame(frame);
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard);
    // The types come first, as declaring them clears the pasteboard that setDataForDragPasteboard
    // then fills.
    pasteboard->declareTypes(ns::stringsOf(pasteboardTypes().get()), nullptr);
    setDataForDragPasteboard(pasteboard);
    ns::Ref<ns::View> keepView(view);
    // Set before the drag and cleared right after it, so that the view names this cell as the
    // source just while the drag runs.
    setDragSourceCell(view, this);
    // Reset so that the result of an earlier drag is not reported for this one.
    dragOperation_ = ns::DragOperationNone;
    view->dragImage(image.get(), location, {0, 0}, event, pasteboard, this, true);
    setDragSourceCell(view, nullptr);
    // By now draggedImageEndedAtOperation has stored where and how the drag ended, so this message
    // must stay after dragImage.
    if (view->respondsToSelector(KLTCellDragging::draggedCellEnded))
        ns::sendWithArguments(view, KLTCellDragging::draggedCellEnded,
                              {this, ns::toObject(dragEndedAt_).get(), ns::toObject(dragOperation_).get()});
}

// Only stores the outcome; initiateDragFromLocationInFrameOfView passes it on once dragImage has
// returned.
void KLTCustomBrowserCell::draggedImageEndedAtOperation(ns::Image*, ns::Point screenPoint, unsigned operation) {
    dragEndedAt_ = screenPoint;
    dragOperation_ = operation;
}

void KLTCustomBrowserCell::terminateDrag() {
    // Declaring an empty list of types drops what the pasteboard held for the drag.
    ns::Pasteboard::pasteboardWithName(ns::NSDragPboard)->declareTypes({}, nullptr);
}

unsigned KLTCustomBrowserCell::draggingSourceOperationMaskForLocal(bool local) {
    // Within the application every operation is open, including the move by which KLTCustomBrowser
    // reorders rows; elsewhere only a copy is offered.
    return local ? ns::DragOperationEvery : ns::DragOperationCopy;
}

unsigned KLTCustomBrowserCell::draggingEnteredControlView(ns::DraggingInfo* info, ns::View* view) {
    return draggingUpdatedControlView(info, view);
}

unsigned KLTCustomBrowserCell::draggingUpdatedControlView(ns::DraggingInfo*, ns::View*) {
    // Refuses the drop on entering as well, since draggingEnteredControlView asks here.
    return ns::DragOperationNone;
}

ns::Rect KLTCustomBrowserCell::imageRectForBounds(ns::Rect bounds) const {
    ns::Size side = ns::metaclassCast<KLTCustomBrowserCell>(isa())->sizeForRepresentingImages();
    // An empty rectangle cannot be hit, so a cell without an image starts a drag only when its
    // body may be dragged.
    if (!representingImage()) return {{bounds.origin.x + imageMargin, bounds.origin.y}, {0, 0}};
    // Centred, then rounded down to whole units: in bounds at y 40 and 19 high, an image 16 high
    // would sit at 41.5 and goes to 41.
    return {{bounds.origin.x + imageMargin, std::floor(bounds.origin.y + (bounds.size.height - side.height) / 2)},
            side};
}

void KLTCustomBrowserCell::drawInteriorWithFrame(ns::Rect frame, ns::View* view) {
    if (!ns::GraphicsContext::currentContext()) return;
    if (isHighlighted()) {
        // The highlight is filled first because the image and the text are painted over it.
        highlightColorWithFrame(frame, view)->setFill();
        ns::RectFillUsingOperation(frame, ns::CompositeSourceOver);
    }
    ns::Rect rest = frame;
    if (ns::Image* image = representingImage()) {
        ns::Rect place = imageRectForBounds(frame);
        image->drawInRect(place, ns::ZeroRect, ns::CompositeSourceOver, isEnabled() ? 1.0f : 0.5f);
        // The margin counts on both sides: an image 16 wide takes 2 + 16 + 2 = 20 from the left.
        float used = place.origin.x + place.size.width + imageMargin - frame.origin.x;
        rest.origin.x += used;
        rest.size.width -= used;
    } else {
        rest = ns::InsetRect(frame, imageMargin, 0);
    }
    if (!isLeaf()) {
        // A branch points right, to the column it opens.
        ns::Rect arrow = branchArrowRect(frame);
        rest.size.width = std::max(0.0f, arrow.origin.x - rest.origin.x);
        // The image that fits the highlight is used when there is one; otherwise a triangle is
        // drawn in its place.
        if (ns::Image* image = isHighlighted() ? highlightedBranchImage() : branchImage()) {
            ns::Size size = image->size();
            ns::Rect place{{ns::MidX(arrow) - size.width / 2, ns::MidY(arrow) - size.height / 2}, size};
            image->drawInRect(place, ns::ZeroRect, ns::CompositeSourceOver, isEnabled() ? 1.0f : 0.5f);
        } else {
            // For an arrow area 12 wide, r is 3: the triangle runs from 1.5 left of the centre to
            // its tip 3 right of it and is 6 high.
            float cx = ns::MidX(arrow), cy = ns::MidY(arrow), r = arrow.size.width / 4;
            auto triangle = ns::BezierPath::bezierPath();
            triangle->moveToPoint({cx - r / 2, cy - r});
            triangle->lineToPoint({cx + r, cy});
            triangle->lineToPoint({cx - r / 2, cy + r});
            triangle->closePath();
            (isHighlighted() ? ns::Color::whiteColor() : ns::Color::controlDarkShadowColor())->setFill();
            triangle->fill();
        }
    }
    auto text = attributedStringForRepresentedObject(representedObject());
    ns::Size size = text->size();
    // Centres the text by its measured height and rounds down, so that it starts on a whole unit.
    text->drawAtPoint({rest.origin.x, std::floor(rest.origin.y + (rest.size.height - size.height) / 2)});
}
