#pragma once
// A cell that shows an appearance (a graphic's ordered styles and its
// shadow) as a small dog-eared card over white and a light contrast
// triangle, and moves it by drag and drop (KLTCellDragging): dragged out
// from its sample under the engine's appearance type, dropped in from any
// drag that offers that type. The appearance palette's grid and the
// appearance swatch control show their appearances in it.
#include "QuiveraUI/styles/appearances/QVAppearanceRectangle.h"

#include "appkit/Cell.h"

namespace ns {
class Array;
class BezierPath;
class Color;
class Dictionary;
class DraggingInfo;
class ImageCell;
class Pasteboard;
} // namespace ns
class ZNRSimpleShadow;

class NS_EXPORT QVAppearanceSwatchCell : public ns::Cell {
    NS_OBJECT(QVAppearanceSwatchCell, ns::Cell)
    static void describeClass(ns::ClassBuilder<QVAppearanceSwatchCell>& b);

    // The light grey (calibrated white 0.8888889) behind the lower-left half
    // of every sample, so that white and transparent fills show apart.
    static ns::Color* contrastColor();
    // The ring colour of a cell a drag would drop into.
    static ns::Color* dragHighlightColor();

    static ns::Ref<QVAppearanceSwatchCell> swatchCell() { return ns::make<QVAppearanceSwatchCell>(nullptr); }

    // The appearance, held by the cell's sample graphic.
    ns::Ref<ns::Array> styles() const;
    void setStyles(ns::Array* styles);
    ZNRSimpleShadow* shadow() const;
    void setShadow(ZNRSimpleShadow* shadow);
    ns::Ref<ns::Dictionary> appearance() const;
    // Raises NSInvalidArgumentException for a dictionary that is no appearance.
    void setAppearance(ns::Dictionary* appearance);
    QVAppearanceRectangle* graphic() const { return graphic_.get(); }

    // Bordered: inset 1; bezeled: inset 6; otherwise the bounds.
    ns::Rect imageRectForBounds(ns::Rect bounds) const override;
    void drawWithFrame(ns::Rect frame, ns::View* view) override;
    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;
    // The rings drawn around the sample: 3 points wide, inset 1 (a drop
    // target's) or 0 (a selected cell's) inside the rectangle, beyond half the width.
    static ns::BezierPath* dragHighlightPathInRect(ns::Rect rect);
    static ns::BezierPath* selectHighlightPathInRect(ns::Rect rect);

    // Dragging (KLTCellDragging and the drag source's messages).
    bool acceptsMouseDownAtPointInView(ns::Event* event, ns::Point point, ns::View* view);
    bool mouseDownAtPointInView(ns::Event* event, ns::Point point, ns::View* view);
    void initiateDragFromLocationInFrameOfView(ns::Event* event, ns::Point location, ns::Rect frame, ns::View* view);
    void terminateDrag();
    ns::Ref<ns::Array> pasteboardTypes() const;
    void setDataForDragPasteboard(ns::Pasteboard* pasteboard);
    bool canDragOut() const { return true; }
    bool canDragOutFromCellBody() const { return false; }
    // The sample alone, at 0.85 opacity.
    ns::Ref<ns::Image> draggedImageWithFrame(ns::Rect frame);
    ns::Ref<ns::Array> sendTypes() const { return pasteboardTypes(); }
    bool setDataForTypes(ns::Array* types);
    unsigned draggingSourceOperationMaskForLocal(bool local);
    bool ignoreModifierKeysWhileDragging() const { return false; }
    bool canDragIn() const { return true; }
    unsigned draggingEnteredControlView(ns::DraggingInfo* info, ns::View* view);
    unsigned draggingUpdatedControlView(ns::DraggingInfo* info, ns::View* view);
    // Takes the appearance the pasteboard holds; refuses (and keeps its own)
    // when the pasteboard gives none.
    bool performDragOperationControlView(ns::DraggingInfo* info, ns::View* view);

    ns::Ref<ns::Object> copy() const override { return ns::make<QVAppearanceSwatchCell>(*this); }
    ~QVAppearanceSwatchCell() override;

protected:
    explicit QVAppearanceSwatchCell(ns::Image* image);
    QVAppearanceSwatchCell(const QVAppearanceSwatchCell& other);

private:
    static ns::ImageCell* utilityCell();
    static ns::BezierPath* highlightPathInRect(ns::Rect rect, float width, float inset);
    void drawGraphicWithFrame(ns::Rect frame) const;

    ns::Ref<QVAppearanceRectangle> graphic_;
};
