#pragma once
// Draws one style as a sample on a white ground with a light triangle behind
// it (so light and transparent styles show), or a crossed box without a
// style; and drags the style out under the engine's style type. Its style is
// its represented object, so a table column's value (a style) becomes the
// cell's style. Used in the style wells and the styles table's "sample" column.
#include "QVKApplication/dragging/KLTCustomBrowserCell.h"
#include "foundation/runtime/Weak.h"

class ZNRGraphicStyle;

class QVStyleCell : public KLTCustomBrowserCell {
    NS_OBJECT(QVStyleCell, KLTCustomBrowserCell)
    static void describeClass(ns::ClassBuilder<QVStyleCell>& b);

    static ns::Ref<QVStyleCell> styleCell() { return ns::make<QVStyleCell>(); }

    ZNRGraphicStyle* style() const;
    void setObjectValue(ns::Object* value) override;
    // Always on: the cell never toggles.
    void setState(int) override { Cell::setState(1); }
    // Never an expansion tool tip.
    ns::Rect expansionFrameWithFrameInView(ns::Rect, ns::View*) const { return {}; }

    ns::Ref<ns::Array> pasteboardTypes() const override;
    void setDataForDragPasteboard(ns::Pasteboard* pasteboard) override;
    // The drag image: the sample in a rounded rectangle, the size of the
    // control's cells (50 x 20 without a control that has a cell size).
    ns::Ref<ns::Image> styleDragImage() const;
    ns::Ref<ns::Image> draggedImageWithFrame(ns::Rect frame) override;

    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<QVStyleCell>(*this); }

protected:
    QVStyleCell() { Cell::setState(1); }
    QVStyleCell(const QVStyleCell& other) = default;

private:
    ns::Weak<ns::View> lastView_;
};

// The sample of `style` in an image of `size` clipped to a rounded
// rectangle, on a clear ground: what a style drags as.
ns::Ref<ns::Image> QVStyleDragImage(ZNRGraphicStyle* style, ns::Size size);
