#pragma once
// What a drag destination is told about the drag under way: where the
// pointer and the dragged image are (in the destination window's base
// coordinates), the pasteboard, the source and the operations it allows
// (already narrowed by the modifier keys), and the drag's sequence number.
// The drag session keeps it up to date.
#include "appkit/DragOperation.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

namespace ns {

class Image;
class Pasteboard;
class Window;
template <class T> class ClassBuilder;

class NS_EXPORT DraggingInfo : public Object {
    NS_OBJECT(DraggingInfo, Object)
    static void describeClass(ClassBuilder<DraggingInfo>& b);

    Point draggingLocation() const { return location_; }
    Pasteboard* draggingPasteboard() const { return pasteboard_.get(); }
    Object* draggingSource() const { return source_.get(); }
    DragOperation draggingSourceOperationMask() const { return mask_; }
    int draggingSequenceNumber() const { return sequenceNumber_; }
    Image* draggedImage() const { return image_.get(); }
    Point draggedImageLocation() const { return imageLocation_; }
    Window* draggingDestinationWindow() const { return destinationWindow_.get(); }

protected:
    DraggingInfo(Pasteboard* pasteboard, Object* source, Image* image, int sequenceNumber);

private:
    friend class DragSession;
    Ref<Pasteboard> pasteboard_;
    Ref<Object> source_; // kept alive while the drag lasts
    Ref<Image> image_;
    int sequenceNumber_;
    DragOperation mask_ = DragOperationNone;
    Point location_{};
    Point imageLocation_{};
    Weak<Window> destinationWindow_;
};

} // namespace ns
