/*
 * Puts the choices of a drag well to a weakly held delegate and turns its answers into drags and
 * drops. Outward, a press that moves far enough goes from mouseDown to dragFromEvent, which fills
 * the drag pasteboard through the delegate before the image leaves the view. Inward, the
 * delegate's receive types decide which drags reach the well at all, and offeredOperation then
 * answers for entering, moving and preparing, so highlight and acceptance follow one rule. The
 * delegate's selectors are mostly checked before use, with a fallback of no types, no operation or
 * copy.
 */
#include "QVKApplication/controls/KLTDragWell.h"

#include "appkit/Color.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/MouseTracker.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/SelectorCall.h"
#include "appkit/Window.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

#include <cmath>

NS_DEFINE_CLASS(KLTDragWell)

namespace {
// How far the pointer moves with the button down before a press becomes a drag.
constexpr float dragThreshold = 3;

// An answer that is not an array becomes an empty list, which both callers read as "no types":
// nothing is registered, or no drag starts.
std::vector<std::string> typesFrom(ns::Object* answer) {
    auto* array = ns::dynamicCast<ns::Array>(answer);
    return array ? ns::stringsOf(array) : std::vector<std::string>{};
}
} // namespace

void KLTDragWell::describeClass(ns::ClassBuilder<KLTDragWell>& b) {
    NS_METHODS(b, updateDraggedTypes, windowChangedKeyState, draggingSourceOperationMaskForLocal, draggingEntered,
               draggingUpdated, draggingExited, prepareForDragOperation, performDragOperation,
               concludeDragOperation, drawBackgroundInRect)
        .method("draggedImage:endedAt:operation:", &KLTDragWell::draggedImageEndedAtOperation)
        NS_PROPERTIES((image, setImage), (delegate, setDelegate))
        .property("enabled", &KLTDragWell::isEnabled, &KLTDragWell::setEnabled);
}

KLTDragWell::KLTDragWell(ns::Rect frame) : View(frame) {}

// The window observers hold a bare `this`, so they have to be gone before the view is; this one
// call drops them whichever window they were added for.
KLTDragWell::~KLTDragWell() { ns::NotificationCenter::defaultCenter()->removeObserver(this); }

void KLTDragWell::setImage(ns::Image* image) {
    image_ = ns::Ref<ns::Image>(image);
    setNeedsDisplay(true);
}

void KLTDragWell::setDelegate(ns::Object* delegate) {
    delegate_ = delegate;
    updateDraggedTypes();
}

// The old registration goes first, so a delegate that is nil, does not answer or names no types
// leaves the well registered for nothing rather than for its predecessor's types.
void KLTDragWell::updateDraggedTypes() {
    unregisterDraggedTypes();
    ns::Object* delegate = delegate_.get();
    if (!delegate || !delegate->respondsToSelector(KLTDragWellDelegate::receiveTypes)) return;
    auto types = typesFrom(delegate->performSelector(KLTDragWellDelegate::receiveTypes, this).get());
    if (!types.empty()) registerForDraggedTypes(types);
}

void KLTDragWell::setEnabled(bool flag) {
    if (enabled_ == flag) return;
    enabled_ = flag;
    setNeedsDisplay(true);
}

void KLTDragWell::drawRect(ns::Rect rect) {
    drawBackgroundInRect(rect);
    if (image_) {
        ns::Size size = image_->size();
        ns::Rect b = bounds();
        // Rounded down to whole coordinates: a 16 wide image in a 25 wide well at 0 starts at 4,
        // not 4.5. An image larger than the well gets a negative offset and sticks out on both
        // sides.
        ns::Point at{std::floor(b.origin.x + (b.size.width - size.width) / 2),
                     std::floor(b.origin.y + (b.size.height - size.height) / 2)};
        // Dimmed while disabled or while the window is in the background.
        bool active = enabled_ && (!window() || window()->isKeyWindow());
        image_->drawInRect({at, size}, {}, ns::CompositeSourceOver, active ? 1.0f : 0.5f);
    }
    // Drawn last, so that neither the background nor a large image covers the frame.
    if (dropHighlighted_) {
        ns::Color::keyboardFocusIndicatorColor()->set();
        ns::FrameRectWithWidth(bounds(), 2);
    }
}

void KLTDragWell::drawBackgroundInRect(ns::Rect rect) {
    ns::Color::controlColor()->set();
    ns::RectFill(rect);
}

void KLTDragWell::windowChangedKeyState() { setNeedsDisplay(true); }

void KLTDragWell::viewDidMoveToWindow() {
    auto* center = ns::NotificationCenter::defaultCenter();
    // By now window() is already the new window, so the one being left has to be remembered here.
    // The reference is weak: a window that is gone needs no removal.
    if (ns::Window* old = observedWindow_.get()) {
        center->removeObserver(this, ns::NSWindowDidBecomeKeyNotification, old);
        center->removeObserver(this, ns::NSWindowDidResignKeyNotification, old);
    }
    // Set before the early return, so that leaving a window for none also forgets the old one.
    observedWindow_ = window();
    if (!window()) return;
    auto changed = [this](ns::Notification*) { windowChangedKeyState(); };
    center->addObserver(this, ns::NSWindowDidBecomeKeyNotification, window(), changed);
    center->addObserver(this, ns::NSWindowDidResignKeyNotification, window(), changed);
}

void KLTDragWell::mouseDown(ns::Event* event) {
    if (!enabled_ || !window()) return;
    // The delegate is called while the mouse is tracked and may let go of the well; this keeps it
    // alive until tracking is over.
    ns::Ref<KLTDragWell> keep(this);
    ns::Point start = event->locationInWindow();
    ns::MouseTracker()
        .onDrag([&](ns::Event* drag) {
            ns::Point at = drag->locationInWindow();
            // The distance is a straight line from the press: 2 across and 2 up is about 2.8 and
            // keeps waiting, 3 across starts the drag. The press itself is handed on, not the
            // later movement, and a refused drag ends the tracking too.
            if (std::hypot(at.x - start.x, at.y - start.y) < dragThreshold) return true;
            dragFromEvent(event);
            return false;
        })
        .track();
}

bool KLTDragWell::dragFromEvent(ns::Event* event) {
    ns::Object* delegate = delegate_.get();
    if (!delegate || !delegate->respondsToSelector(KLTDragWellDelegate::sendTypes)) return false;
    auto types = typesFrom(delegate->performSelector(KLTDragWellDelegate::sendTypes, this).get());
    if (types.empty()) return false;
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard);
    // Types are declared before the delegate is asked for data, because a pasteboard takes data
    // only for declared types. With no owner given, nothing is supplied later: the delegate has to
    // write its data in the next call.
    pasteboard->declareTypes(types, nullptr);
    if (!delegate->respondsToSelector(KLTDragWellDelegate::setDataForTypes) ||
        !ns::fromObject<bool>(delegate->performSelector(KLTDragWellDelegate::setDataForTypes, this, pasteboard).get()))
        return false;
    ns::Ref<ns::Image> picture = image_;
    // A well without an image still needs something to drag, so it makes an empty 16 by 16
    // picture.
    if (!picture) picture = ns::make<ns::Image>(ns::Size{16, 16});
    ns::Size size = picture->size();
    ns::Rect b = bounds();
    ns::Point at{b.origin.x + (b.size.width - size.width) / 2, b.origin.y + (b.size.height - size.height) / 2};
    // Passing the well as the source lets offeredOperation recognise its own drag when it comes
    // back over it.
    dragImage(picture.get(), at, {0, 0}, event, pasteboard, this, true);
    return true;
}

unsigned KLTDragWell::draggingSourceOperationMaskForLocal(bool local) {
    ns::Object* delegate = delegate_.get();
    if (!delegate || !delegate->respondsToSelector(KLTDragWellDelegate::sourceOperationMask))
        return ns::DragOperationCopy;
    return ns::fromObject<unsigned>(
        delegate->performSelector(KLTDragWellDelegate::sourceOperationMask, this, ns::toObject(local).get()).get());
}

void KLTDragWell::draggedImageEndedAtOperation(ns::Image*, ns::Point, unsigned operation) {
    if (ns::Object* delegate = delegate_.get())
        ns::sendWithArguments(delegate, KLTDragWellDelegate::draggedImageEnded,
                              {this, ns::toObject(operation).get()});
}

// A drag that began in this well is refused, so it cannot be dropped onto itself. A disabled well
// stays registered for its types, which is why `enabled_` is tested here.
unsigned KLTDragWell::offeredOperation(ns::DraggingInfo* info) {
    ns::Object* delegate = delegate_.get();
    if (!enabled_ || !info || info->draggingSource() == this || !delegate ||
        !delegate->respondsToSelector(KLTDragWellDelegate::dragOperation))
        return ns::DragOperationNone;
    return ns::fromObject<unsigned>(delegate->performSelector(KLTDragWellDelegate::dragOperation, this, info).get());
}

unsigned KLTDragWell::draggingEntered(ns::DraggingInfo* info) { return draggingUpdated(info); }

// The delegate is asked again on each update, so its offer can change while the pointer is over
// the well, and the highlight changes with it.
unsigned KLTDragWell::draggingUpdated(ns::DraggingInfo* info) {
    unsigned operation = offeredOperation(info);
    setDropHighlighted(operation != ns::DragOperationNone);
    return operation;
}

void KLTDragWell::draggingExited(ns::DraggingInfo*) { setDropHighlighted(false); }

// Asked afresh at the drop, since the delegate or the enabled state may have changed after the
// last update.
bool KLTDragWell::prepareForDragOperation(ns::DraggingInfo* info) {
    return offeredOperation(info) != ns::DragOperationNone;
}

bool KLTDragWell::performDragOperation(ns::DraggingInfo* info) {
    // A completed drop is not followed by draggingExited, so the highlight has to be cleared here.
    setDropHighlighted(false);
    ns::Object* delegate = delegate_.get();
    if (!delegate || !delegate->respondsToSelector(KLTDragWellDelegate::getDataForTypes)) return false;
    return ns::fromObject<bool>(
        delegate->performSelector(KLTDragWellDelegate::getDataForTypes, this, info->draggingPasteboard()).get());
}

void KLTDragWell::concludeDragOperation(ns::DraggingInfo*) {
    if (ns::Object* delegate = delegate_.get();
        delegate && delegate->respondsToSelector(KLTDragWellDelegate::didConcludeDragOperation))
        delegate->performSelector(KLTDragWellDelegate::didConcludeDragOperation, this);
}

void KLTDragWell::setDropHighlighted(bool flag) {
    // Updates come in a steady stream during a drag; only a real change costs a redraw.
    if (dropHighlighted_ == flag) return;
    dropHighlighted_ = flag;
    setNeedsDisplay(true);
}
