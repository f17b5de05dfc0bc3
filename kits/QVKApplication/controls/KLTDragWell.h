#pragma once
// A well that shows an image over a background and lets the user drag from
// it; its delegate decides what goes on the drag pasteboard, and which drops
// it takes (KLTDragWellDelegate.h). It redraws when its window gains or loses
// the key state, so a subclass can show an inactive look.
#include "QVKApplication/controls/KLTDragWellDelegate.h"
#include "appkit/DraggingDestination.h"
#include "appkit/View.h"
#include "foundation/runtime/Weak.h"

namespace ns {
class Event;
class Image;
} // namespace ns

class NS_EXPORT KLTDragWell : public ns::View {
    NS_OBJECT(KLTDragWell, ns::View)
    static void describeClass(ns::ClassBuilder<KLTDragWell>& b);

    ~KLTDragWell() override;

    ns::Image* image() const { return image_.get(); }
    void setImage(ns::Image* image);
    ns::Object* delegate() const { return delegate_.get(); }
    // Registers the well for the types the delegate receives.
    void setDelegate(ns::Object* delegate);
    // Asks the delegate again for the types it receives.
    void updateDraggedTypes();
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag);
    // A drop the delegate offers to take is over the well.
    bool isDropHighlighted() const { return dropHighlighted_; }

    // Drawing: the background, then the image centred.
    void drawRect(ns::Rect rect) override;
    virtual void drawBackgroundInRect(ns::Rect rect);
    // Called when the window becomes or stops being key; redraws.
    virtual void windowChangedKeyState();
    void viewDidMoveToWindow() override;

    void mouseDown(ns::Event* event) override;
    bool acceptsFirstMouse(ns::Event*) override { return true; }
    // Starts a drag with what the delegate writes; answers whether one ran.
    bool dragFromEvent(ns::Event* event);

    // Drag source.
    unsigned draggingSourceOperationMaskForLocal(bool local);
    void draggedImageEndedAtOperation(ns::Image* image, ns::Point at, unsigned operation);
    // Drag destination.
    NS_DRAGGING_DESTINATION_MEMBERS

protected:
    KLTDragWell() : KLTDragWell(ns::Rect{}) {}
    explicit KLTDragWell(ns::Rect frame);

private:
    void setDropHighlighted(bool flag);
    unsigned offeredOperation(ns::DraggingInfo* info);

    ns::Ref<ns::Image> image_;
    ns::Weak<ns::Object> delegate_;
    ns::Weak<ns::Window> observedWindow_;
    bool enabled_ = true;
    bool dropHighlighted_ = false;
};
