#pragma once
// A one-cell control that shows an appearance in a swatch cell and drives
// the cell's dragging itself: an appearance drags out of it (also from an
// inactive window, which stays behind) and drops into it from anywhere but
// itself; its delegate hears cellWillPerformDragOperation:controlView: and
// cellDidConcludeDragOperation:controlView: around a drop. The appearance
// inspector shows the inspected graphic's appearance in a subclass.
#include "QuiveraUI/styles/appearances/QVAppearanceSwatchCell.h"

#include "appkit/Control.h"

namespace ns {
class DraggingInfo;
}

class NS_EXPORT QVAppearanceSwatch : public ns::Control {
    NS_OBJECT(QVAppearanceSwatch, ns::Control)
    static void describeClass(ns::ClassBuilder<QVAppearanceSwatch>& b);

    static ns::Ref<QVAppearanceSwatch> withFrame(ns::Rect frame) { return ns::make<QVAppearanceSwatch>(frame); }
    ~QVAppearanceSwatch() override;

    QVAppearanceSwatchCell* swatchCell() const;
    void setStyles(ns::Array* styles);
    void setShadow(ZNRSimpleShadow* shadow);
    void setAppearance(ns::Dictionary* appearance);
    ns::Ref<ns::Dictionary> appearance() const;

    bool isFlipped() const override { return true; }
    void drawRect(ns::Rect rect) override;
    bool shouldDelayWindowOrderingForEvent(ns::Event* event) override;
    void mouseDown(ns::Event* event) override;
    bool acceptsFirstMouse(ns::Event*) override { return true; }

    // The drag state every swatch control shares: one drag at a time.
    ns::Cell* cellAtPoint(ns::Point point) const;
    static ns::Cell* dragSourceCell();
    static void setDragSourceCell(ns::Cell* cell);
    ns::Cell* dragDestinationCell() const;
    void setDragDestinationCell(ns::Cell* cell);

    unsigned draggingEntered(ns::DraggingInfo* info);
    unsigned draggingUpdated(ns::DraggingInfo* info);
    void draggingExited(ns::DraggingInfo* info);
    bool prepareForDragOperation(ns::DraggingInfo* info);
    bool performDragOperation(ns::DraggingInfo* info);
    void concludeDragOperation(ns::DraggingInfo* info);

protected:
    explicit QVAppearanceSwatch(ns::Rect frame);

private:
    QVAppearanceSwatchCell* cellForDrag(ns::DraggingInfo* info) const;
    unsigned enterOrUpdate(ns::DraggingInfo* info, bool entering);
};
