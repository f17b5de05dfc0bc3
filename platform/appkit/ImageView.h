#pragma once
// An image view: a control over an image cell. An editable image view takes
// images dropped on it (image data or an image file), shows the image and
// sends its action; a drop it cannot read changes nothing.
#include "appkit/Control.h"
#include "appkit/ImageCell.h"

namespace ns {

class DraggingInfo;

class NS_EXPORT ImageView : public Control {
    NS_OBJECT(ImageView, Control)
    struct Meta : Control::Meta {
        Class* defaultCellClass() const override { return ImageCell::classObject(); }
    };
    static void describeClass(ClassBuilder<ImageView>& b);

    // Nil when the cell was replaced by one that is not an image cell.
    ImageCell* imageCell() const { return dynamicCast<ImageCell>(cell()); }

    Image* image() const;
    void setImage(Image* image);
    ImageScaling imageScaling() const;
    void setImageScaling(ImageScaling scaling);
    ImageAlignment imageAlignment() const;
    void setImageAlignment(ImageAlignment alignment);
    ImageFrameStyle imageFrameStyle() const;
    void setImageFrameStyle(ImageFrameStyle style);
    bool isEditable() const { return editable_; }
    // Registers for the image types while editable, and forgets them after.
    void setEditable(bool flag);

    // The pasteboard types an editable view reads, best first.
    static std::vector<std::string> imagePasteboardTypes();

    // Drag destination.
    unsigned draggingEntered(DraggingInfo* info);
    unsigned draggingUpdated(DraggingInfo* info);
    bool performDragOperation(DraggingInfo* info);

    // Kept by the view: an image cell is a plain cell, without target or action.
    Object* target() const override { return target_.get(); }
    void setTarget(Object* target) override { target_ = target; }
    SEL action() const override { return action_; }
    void setAction(SEL action) override { action_ = action; }

    bool acceptsFirstResponder() override { return false; }

protected:
    ImageView() = default;
    explicit ImageView(Rect frame) : Control(frame) {}

private:
    unsigned operationFor(DraggingInfo* info) const;

    // Kept here, not in the cell: an editable cell would be edited as text.
    bool editable_ = false;
    Weak<Object> target_;
    SEL action_;
};

} // namespace ns
