/*
 * Draws an appearance by giving its styles and shadow to a private sample graphic and painting
 * that over a two-tone ground. Reads and writes of the appearance go straight to the graphic, so
 * the cell keeps no second copy of it. One rectangle, from imageRectForBounds, places the sample,
 * and the dragging code uses the same one for hit tests and the drag image. After the sample comes
 * at most one ring, chosen from the control's drag destination and the cell's highlight. The
 * colours, the bezel cell and the ring path are static and shared by all swatch cells.
 */
#include "QuiveraUI/styles/appearances/QVAppearanceSwatchCell.h"
#include "QuiveraUI/styles/appearances/QVSwatchControlDragState.h"

#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/DraggingInfo.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ImageCell.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

NS_DEFINE_CLASS(QVAppearanceSwatchCell)

using namespace ns;

namespace {
constexpr float swatchBorderedInset = 1;
constexpr float swatchBezeledInset = 6;
constexpr float swatchGraphicScale = 0.75f;
constexpr float swatchCornerRadius = 2;
constexpr float swatchRingWidth = 3;
constexpr float swatchRingCornerRadius = 3;

// The last ring path built, with the values it was built from, so that redrawing the same ring
// needs no new outline.
struct SwatchHighlightPath {
    Ref<KLTBezierPath> path = KLTBezierPath::bezierPath();
    Rect rect{};
    float width = 0;
    float inset = 0;
    // Tells an empty cache from one built for a zero rectangle, since the other fields start at
    // zero.
    bool built = false;
};
} // namespace

void QVAppearanceSwatchCell::describeClass(ClassBuilder<QVAppearanceSwatchCell>& b) {
    NS_METHODS(b, contrastColor, dragHighlightColor, styles, setStyles, shadow, setShadow, appearance, setAppearance,
               dragHighlightPathInRect, selectHighlightPathInRect, terminateDrag, pasteboardTypes,
               setDataForDragPasteboard, canDragOut, canDragOutFromCellBody, draggedImageWithFrame, sendTypes,
               setDataForTypes, draggingSourceOperationMaskForLocal, ignoreModifierKeysWhileDragging, canDragIn)
        .classMethod("_utilityCell", +[] { return Ref<ImageCell>(utilityCell()); })
        .method("acceptsMouseDown:atPoint:inView:", &QVAppearanceSwatchCell::acceptsMouseDownAtPointInView)
        .method("mouseDown:atPoint:inView:", &QVAppearanceSwatchCell::mouseDownAtPointInView)
        .method("initiateDrag:fromLocation:inFrame:ofView:",
                &QVAppearanceSwatchCell::initiateDragFromLocationInFrameOfView)
        .method("draggingEntered:controlView:", &QVAppearanceSwatchCell::draggingEnteredControlView)
        .method("draggingUpdated:controlView:", &QVAppearanceSwatchCell::draggingUpdatedControlView)
        .method("draggingExited:controlView:", +[](QVAppearanceSwatchCell*, DraggingInfo*, View*) {})
        .method("prepareForDragOperation:controlView:", +[](QVAppearanceSwatchCell*, DraggingInfo*, View*) { return true; })
        .method("performDragOperation:controlView:", &QVAppearanceSwatchCell::performDragOperationControlView)
        .method("concludeDragOperation:controlView:", +[](QVAppearanceSwatchCell*, DraggingInfo*, View*) {});
}

Color* QVAppearanceSwatchCell::contrastColor() {
    // The static reference owns the colour, so the plain pointer returned stays valid for callers.
    static Ref<Color> colour = Color::colorWithCalibratedWhite(0.8888889, 1.0);
    return colour.get();
}

Color* QVAppearanceSwatchCell::dragHighlightColor() {
    // Worked out once, on first use, so a later change of the highlight style is not picked up.
    // Without a style or an ink the selected control colour stands in.
    static Ref<Color> colour = [] {
        Ref<ZNRGraphicStyle> style = metaclassCast<ZNRGraphic>(ZNRGraphic::classObject())->highlightStrokeStyle();
        Color* ink = style ? style->ink() : nullptr;
        return (ink ? Ref<Color>(ink) : Color::selectedControlColor())->colorWithAlphaComponent(0.9);
    }();
    return colour.get();
}

// Holds no image and serves only to paint the grey bezel frame, so one instance does for all
// swatches.
ImageCell* QVAppearanceSwatchCell::utilityCell() {
    static Ref<ImageCell> cell = [] {
        Ref<ImageCell> made = ImageCell::imageCell(nullptr);
        made->setImageFrameStyle(ImageFrameGrayBezel);
        return made;
    }();
    return cell.get();
}

QVAppearanceSwatchCell::QVAppearanceSwatchCell(Image* image)
    : Cell(image), graphic_(make<QVAppearanceRectangle>()) {
    setBezeled(true);
    // These bounds only last until the first draw, which fits the graphic to the cell's frame.
    graphic_->setBounds({{0, 0}, {10, 10}});
}

// The copy needs a graphic of its own: drawing moves the graphic's bounds and the setters change
// its styles, so two cells sharing one would disturb each other. The bounds are not taken over, as
// drawing sets them.
QVAppearanceSwatchCell::QVAppearanceSwatchCell(const QVAppearanceSwatchCell& other)
    : Cell(other), graphic_(make<QVAppearanceRectangle>()) {
    graphic_->setBounds({{0, 0}, {10, 10}});
    graphic_->setStyles(other.graphic_->styles());
    graphic_->setShadow(other.graphic_->shadow());
}

QVAppearanceSwatchCell::~QVAppearanceSwatchCell() { terminateDrag(); }

Ref<Array> QVAppearanceSwatchCell::styles() const { return graphic_->stylesArray(); }

void QVAppearanceSwatchCell::setStyles(Array* styles) { graphic_->setStylesArray(styles); }

ZNRSimpleShadow* QVAppearanceSwatchCell::shadow() const { return graphic_->shadow(); }

void QVAppearanceSwatchCell::setShadow(ZNRSimpleShadow* shadow) { graphic_->setShadow(shadow); }

Ref<Dictionary> QVAppearanceSwatchCell::appearance() const { return graphic_->appearance(); }

void QVAppearanceSwatchCell::setAppearance(Dictionary* appearance) { graphic_->setAppearance(appearance); }

Rect QVAppearanceSwatchCell::imageRectForBounds(Rect bounds) const {
    // The border is tested first and wins over a bezel. A 40 by 40 cell gives a sample of 38 by 38
    // when bordered, 28 by 28 when bezeled and 40 by 40 when plain.
    if (isBordered()) return InsetRect(bounds, swatchBorderedInset, swatchBorderedInset);
    if (isBezeled()) return InsetRect(bounds, swatchBezeledInset, swatchBezeledInset);
    return bounds;
}

void QVAppearanceSwatchCell::drawWithFrame(Rect frame, View* view) {
    if (!GraphicsContext::currentContext()) return;
    if (isBordered()) {
        Color::controlDarkShadowColor()->set();
        FrameRect(frame);
    } else if (isBezeled()) {
        utilityCell()->drawWithFrame(frame, view);
    }
    // The interior comes last, so that the sample and its ring lie over the frame.
    drawInteriorWithFrame(frame, view);
}

void QVAppearanceSwatchCell::drawInteriorWithFrame(Rect frame, View* view) {
    if (!GraphicsContext::currentContext()) return;
    const Rect r = imageRectForBounds(frame);
    GraphicsContext::saveGraphicsState();
    Color::whiteColor()->setFill();
    KLTBezierPath::fillRoundedRect(r, swatchCornerRadius);
    // In a flipped view these corners are top left, bottom left and bottom right, so the grey
    // covers the lower-left half and leaves the upper right white.
    auto triangle = BezierPath::bezierPath();
    triangle->moveToPoint({r.origin.x, r.origin.y});
    triangle->lineToPoint({r.origin.x, r.origin.y + r.size.height});
    triangle->lineToPoint({r.origin.x + r.size.width, r.origin.y + r.size.height});
    triangle->closePath();
    contrastColor()->setFill();
    triangle->fill();
    // Keeps the graphic's strokes and shadow from spilling out of the sample; restoring the state
    // below lifts the clip again.
    BezierPath::clipRect(r);
    drawGraphicWithFrame(r);
    GraphicsContext::restoreGraphicsState();

    // A drop target's ring takes precedence over the selection ring. The destination is read from
    // the control at each draw, so it must be changed before the cell is redrawn. Without a view
    // the cell's own control is asked.
    if (QVSwatchControlDragDestination(view ? static_cast<Object*>(view) : controlView()) == this) {
        dragHighlightColor()->setStroke();
        dragHighlightPathInRect(r)->stroke();
    } else if (isHighlighted()) {
        Color::selectedControlColor()->colorWithAlphaComponent(0.9)->setStroke();
        selectHighlightPathInRect(r)->stroke();
    }
}

void QVAppearanceSwatchCell::drawGraphicWithFrame(Rect frame) const {
    // The sample fills three quarters of each side from the origin: a 28 by 28 rectangle at (6, 6)
    // gives a 21 by 21 card there, leaving room at the right and below.
    const Rect placed{frame.origin, {frame.size.width * swatchGraphicScale, frame.size.height * swatchGraphicScale}};
    if (!EqualRects(graphic_->bounds(), placed)) graphic_->setBounds(placed);
    // With no styles there is nothing to draw, so a triangle in the upper-left half marks the
    // swatch as empty.
    if (graphic_->numberOfStyles() > 0) {
        graphic_->draw();
        return;
    }
    GraphicsContext::saveGraphicsState();
    auto triangle = BezierPath::bezierPath();
    triangle->moveToPoint({frame.origin.x, frame.origin.y});
    triangle->lineToPoint({frame.origin.x, frame.origin.y + frame.size.height});
    triangle->lineToPoint({frame.origin.x + frame.size.width, frame.origin.y});
    triangle->closePath();
    Color::controlBackgroundColor()->setFill();
    triangle->fill();
    GraphicsContext::restoreGraphicsState();
}

// Returns the one shared path, which the next call with other values rewrites, so a caller must
// stroke it before asking for another.
BezierPath* QVAppearanceSwatchCell::highlightPathInRect(Rect rect, float width, float inset) {
    static SwatchHighlightPath shared;
    if (!shared.built || !EqualRects(rect, shared.rect) || width != shared.width || inset != shared.inset) {
        shared.path->removeAllPoints();
        // A stroke is centred on its path, so half the width is added to keep it inside. With
        // width 3 and inset 1 the path lies 2.5 in and the ring covers 1 to 4 points from the
        // edge; with inset 0 it lies 1.5 in and covers 0 to 3.
        const float by = width / 2 + inset;
        shared.path->appendBezierPathWithRoundedRectangle(InsetRect(rect, by, by), swatchRingCornerRadius);
        shared.rect = rect;
        shared.width = width;
        shared.inset = inset;
        shared.built = true;
    }
    // Set on each call, even when the outline is reused, as a caller could have changed the width
    // of the shared path.
    shared.path->setLineWidth(width);
    return shared.path.get();
}

BezierPath* QVAppearanceSwatchCell::dragHighlightPathInRect(Rect rect) {
    return highlightPathInRect(rect, swatchRingWidth, 1.0f);
}

BezierPath* QVAppearanceSwatchCell::selectHighlightPathInRect(Rect rect) {
    return highlightPathInRect(rect, swatchRingWidth, 0.0f);
}
