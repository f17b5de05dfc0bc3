#pragma once
// Runs one drag: `dragImage:at:offset:event:pasteboard:source:slideBack:`
// starts it and returns when it has ended. The pointer is moved by a
// driver: headless, the one a test installs (it scripts moves, rests and the
// drop); a display backend installs one that follows the real pointer. With
// no driver the drag ends at once, refused, and the image slides back.
//
// The drag begins where the button went down, and as the pointer moves over
// the windows, the view under it that registered one of the pasteboard's
// types is the destination (the pressed view first, when it takes the drag): it hears
// draggingEntered:, draggingUpdated:, draggingExited:, and on the drop
// prepareForDragOperation:, performDragOperation: and concludeDragOperation:,
// then draggingEnded:. While the pointer rests, the destination gets periodic
// draggingUpdated: (unless wantsPeriodicDraggingUpdates answers NO) and the
// views under the pointer the autoscroll hook. The source is asked for its
// operations and told where the image began, moved and ended.
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/time/Date.h"
#include "foundation/values/Geometry.h"

#include <functional>

namespace ns {

class Event;
class Image;
class Pasteboard;
class View;
class Window;

// The operations the modifier keys leave of `mask`: Control allows a link,
// Option a copy, Command a generic operation; with several keys, any of
// theirs. Without one of them the mask stays whole.
NS_EXPORT DragOperation DragOperationMaskForModifiers(DragOperation mask, unsigned modifierFlags);

class NS_EXPORT DragSession : public Object {
    NS_OBJECT(DragSession, Object)

    using Driver = std::function<void(DragSession* session)>;
    static void setDriver(Driver driver);
    // The drag under way, or nil.
    static DragSession* current();

    // Starts a drag whose image has its origin at `imageOrigin` (the source
    // window's base coordinates), runs it through the driver and ends it.
    // Answers the operation done (none when refused).
    static DragOperation run(Image* image, Window* sourceWindow, Point imageOrigin, Event* event,
                             Pasteboard* pasteboard, Object* source, bool slideBack);

    // The driver's moves: the pointer goes to a point of a window (its base
    // coordinates) or of the screen, with the modifier keys then held down.
    void moveTo(Window* window, Point pointInWindow, unsigned modifierFlags = 0);
    void moveToScreenPoint(Point screenPoint, unsigned modifierFlags = 0);
    // The pointer rests for `delta` seconds: the periodic updates.
    void rest(TimeInterval delta);
    // Releases the pointer where it is; answers the operation done.
    DragOperation drop();
    // Ends the drag refused (Escape, or released where nothing takes it).
    void cancel();

    bool hasEnded() const { return ended_; }
    // The modifier keys held at the pointer's last move.
    unsigned modifierFlags() const { return modifierFlags_; }
    DragOperation operation() const { return operation_; }
    bool slidBack() const { return slidBack_; }
    DraggingInfo* info() const { return info_.get(); }
    View* destination() const { return destination_.get(); }

protected:
    DragSession(Ref<DraggingInfo> info, Point pointerOnScreen, Size imageOffset, unsigned modifierFlags,
                bool slideBack);

private:
    void updateMask(unsigned modifierFlags);
    // The pointer is at a screen point: the destination under it hears of
    // it. The source is not told: the image has not moved.
    void placePointer(Point screenPoint, unsigned modifierFlags);
    void tellSourceEnded();
    // The deepest view under a screen point and its window.
    View* viewAt(Point screenPoint, Window** window) const;
    View* destinationFrom(View* view) const;
    DragOperation ask(View* view, const char* selector) const;
    void leaveDestination(const char* selector);

    Ref<DraggingInfo> info_;
    DragOperation sourceMask_ = DragOperationEvery;
    bool ignoresModifiers_ = false;
    unsigned modifierFlags_ = 0;
    Point pointer_{};    // on the screen
    Size imageOffset_{}; // from the pointer to the image's origin
    Weak<View> destination_;
    Weak<View> underPointer_;
    DragOperation lastAnswer_ = DragOperationNone;
    DragOperation operation_ = DragOperationNone;
    bool slideBack_;
    bool slidBack_ = false;
    bool ended_ = false;
};

} // namespace ns
