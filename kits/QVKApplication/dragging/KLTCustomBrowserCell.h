#pragma once
// A browser cell that shows an object: its text comes from the represented
// object with the normal or selected attributes, a representing image sits
// at its left, and it can be dragged out of its control (KLTCellDragging):
// a press on the image, or anywhere when dragging from the body is allowed,
// followed by a drag puts what `setDataForDragPasteboard:` writes under
// `pasteboardTypes` on the drag pasteboard. Subclasses name the object's
// text, image and pasteboard forms; they may also take drops (`canDragIn`)
// and refuse to be reordered (KLTCellReordering).
#include "appkit/BrowserCell.h"

namespace ns {
class DraggingInfo;
class Event;
class Pasteboard;
} // namespace ns

class NS_EXPORT KLTCustomBrowserCell : public ns::BrowserCell {
    NS_OBJECT(KLTCustomBrowserCell, ns::BrowserCell)
    struct Meta : ns::BrowserCell::Meta {
        // The side of the representing images the class draws (16 x 16).
        virtual ns::Size sizeForRepresentingImages() const { return {16, 16}; }
        // The font of the cells' text: the small system font.
        virtual ns::Ref<ns::Font> defaultFont() const;
    };
    static void describeClass(ns::ClassBuilder<KLTCustomBrowserCell>& b);

    // The paragraph style of the cells' text: one line, cut at the tail.
    static ns::ParagraphStyle* cellParagraphStyle();

    // Sets the object, then lets the subclass adapt to it.
    void setRepresentedObject(ns::Object* object) override;
    // Hook: the cell's leaf flag and other settings for a new object.
    virtual void setCellAttributesForRepresentedObject(ns::Object* object);
    virtual ns::Ref<ns::Dictionary> stringAttributesForRepresentedObject(ns::Object* object) const;
    virtual ns::Ref<ns::AttributedString> attributedStringForRepresentedObject(ns::Object* object) const;
    virtual ns::Image* representingImage() const { return nullptr; }
    // What a branch shows at its right end (and while highlighted); nil draws the arrow.
    virtual ns::Image* branchImage() const { return nullptr; }
    virtual ns::Image* highlightedBranchImage() const { return branchImage(); }

    // Dragging out.
    virtual bool canDragOut() const { return canDragOut_; }
    void setCanDragOut(bool flag) { canDragOut_ = flag; }
    bool canDragOutFromCellBody() const { return canDragOutFromCellBody_; }
    void setCanDragOutFromCellBody(bool flag) { canDragOutFromCellBody_ = flag; }
    virtual ns::Ref<ns::Array> pasteboardTypes() const;
    virtual void setDataForDragPasteboard(ns::Pasteboard* pasteboard);
    virtual ns::Ref<ns::Image> draggedImageWithFrame(ns::Rect frame);
    virtual bool acceptsMouseDownAtPointInView(ns::Event* event, ns::Point point, ns::View* view);
    virtual bool mouseDownAtPointInView(ns::Event* event, ns::Point point, ns::View* view);
    virtual void initiateDragFromLocationInFrameOfView(ns::Event* event, ns::Point location, ns::Rect frame,
                                                       ns::View* view);
    virtual void terminateDrag();
    unsigned draggingSourceOperationMaskForLocal(bool local);
    void draggedImageEndedAtOperation(ns::Image* image, ns::Point screenPoint, unsigned operation);

    // Dragging in: refused unless a subclass takes drops.
    virtual bool canDragIn() const { return false; }
    virtual unsigned draggingEnteredControlView(ns::DraggingInfo* info, ns::View* view);
    virtual unsigned draggingUpdatedControlView(ns::DraggingInfo* info, ns::View* view);
    virtual void draggingExitedControlView(ns::DraggingInfo*, ns::View*) {}
    virtual bool prepareForDragOperationControlView(ns::DraggingInfo*, ns::View*) { return true; }
    virtual bool performDragOperationControlView(ns::DraggingInfo*, ns::View*) { return false; }
    virtual void concludeDragOperationControlView(ns::DraggingInfo*, ns::View*) {}

    virtual bool canBeReordered() const { return true; }

    // The representing image's place at the cell's left.
    ns::Rect imageRectForBounds(ns::Rect bounds) const override;
    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<KLTCustomBrowserCell>(*this); }

protected:
    KLTCustomBrowserCell() : KLTCustomBrowserCell(std::string()) {}
    explicit KLTCustomBrowserCell(const std::string& title) : BrowserCell(title) {}
    KLTCustomBrowserCell(const KLTCustomBrowserCell& other) = default;

private:
    bool canDragOut_ = false;
    bool canDragOutFromCellBody_ = false;
    ns::Point dragEndedAt_{};
    unsigned dragOperation_ = 0;
};
