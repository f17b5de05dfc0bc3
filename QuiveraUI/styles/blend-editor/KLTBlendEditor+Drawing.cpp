// The blend editor's drawing: the sample over a two-colour background (so
// that transparent stops show), the track and the chips with their knobs.
#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"
#include "QuiveraUI/styles/appearances/QVAppearanceSwatchCell.h"
#include "QuiveraUI/styles/blend-editor/KLTSimpleBlend+Variants.h"

#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "QVKBasicApplication/KLTSimpleVerticalLinearBlend.h"
#include "appkit/BezierPath.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Window.h"
#include "foundation/runtime/SharedInstance.h"

using namespace ns;

namespace {

// The track's bevel: mid grey over the lower half, light grey at the bottom edge.
KLTSimpleBlend* trackBlend() {
    // One bevel serves all editors, since it depends on nothing an editor holds.
    static SharedInstance<KLTSimpleVerticalLinearBlend> shared;
    return shared.get([] {
        Ref<KLTSimpleVerticalLinearBlend> blend = dynamicCast<KLTSimpleVerticalLinearBlend>(
            KLTSimpleVerticalLinearBlend::classObject()->createInstance());
        Ref<Color> grey = Color::colorWithCalibratedWhite(0.5, 1.0);
        // Colours and positions alternate. On the 5-point track, 0.55 lies 2.75 points above the
        // bottom edge.
        std::vector<Ref<Object>> stops{grey, Number::withFloat(0.55f), Color::lightGrayColor(),
                                       Number::withFloat(0.0f), grey, Number::withFloat(0.55f)};
        blend->initWithAlternatingColorsAndPositions(Array::with(stops).get());
        return blend;
    });
}

Ref<Shadow> chipShadowOf(float blurRadius, Color* color) {
    Ref<Shadow> shadow = make<Shadow>();
    shadow->setShadowBlurRadius(blurRadius);
    // With no offset the blur spreads evenly, so the chip gets a halo and not a shadow to one
    // side.
    shadow->setShadowOffset(Size{0, 0});
    shadow->setShadowColor(color);
    return shadow;
}

} // namespace

// A chip's white square with its shadow, in an image `chipShadowMargin` larger on every side.
constexpr float chipShadowMargin = 5;

namespace {
Ref<Image> shadowedChipImage(Shadow* shadow) {
    // The square sits at (5, 5) in a 21 by 21 image, which leaves the blur of 2 or 3 points room
    // on every side.
    Rect square{{chipShadowMargin, chipShadowMargin}, {11, 11}};
    Ref<Image> image = make<Image>(Size{11 + 2 * chipShadowMargin, 11 + 2 * chipShadowMargin});
    image->lockFocus();
    // Set after lockFocus and before the fill: the shadow belongs to the image's own drawing state
    // and affects what is drawn after it.
    shadow->set();
    Color::whiteColor()->setFill();
    BezierPath::fillRect(square);
    image->unlockFocus();
    return image;
}
} // namespace

// Makes what is still absent, the shadows before the images drawn with them. Later calls find all
// four and do nothing.
void KLTBlendEditor::makeChipShadows() {
    if (!chipShadow_) chipShadow_ = chipShadowOf(2.0f, Color::darkGrayColor().get());
    if (!selectedChipShadow_) selectedChipShadow_ = chipShadowOf(3.0f, Color::blackColor().get());
    if (!chipImage_) chipImage_ = shadowedChipImage(chipShadow_.get());
    if (!selectedChipImage_) selectedChipImage_ = shadowedChipImage(selectedChipShadow_.get());
}

void KLTBlendEditor::drawRect(Rect) {
    Window* window = this->window();
    // The subject gathers the state that drawEditor draws from: blend, highlight, hovering colour,
    // size, keyboard focus and contrast colour. A new input to the drawing belongs here too.
    KLTBlendEditorPicture::Subject subject{blend_, highlightChip_, highlightChipColor_, bounds().size,
                                           window && window->firstResponder() == this,
                                           QVAppearanceSwatchCell::contrastColor()->rgba()};
    if (!picture_.paint(GraphicsContext::currentContext(), bounds(), std::move(subject), [this] { drawEditor(); }))
        drawEditor();
}

// Paints from back to front: background, sample, its frame, track, then chips. Each step covers
// part of the one before, so the order matters.
void KLTBlendEditor::drawEditor() {
    Rect b = bounds();
    Color::windowBackgroundColor()->setFill();
    RectFill(b);
    Rect sample = sampleRectForBounds(b);
    Color::whiteColor()->setFill();
    RectFill(sample);
    // Transparent stops show against two backgrounds.
    Ref<BezierPath> triangle = BezierPath::bezierPath();
    // Three corners of the sample make the half below its falling diagonal; the white fill stays
    // visible in the other half.
    triangle->moveToPoint({MinX(sample), MinY(sample)});
    triangle->lineToPoint({MaxX(sample), MinY(sample)});
    triangle->lineToPoint({MinX(sample), MaxY(sample)});
    triangle->closePath();
    QVAppearanceSwatchCell::contrastColor()->setFill();
    triangle->fill();
    if (blend_) {
        // The sample runs horizontally whatever class the edited blend has, so its nodes are
        // copied into a horizontal blend. The copy is kept until setBlend clears it.
        if (!sampleBlend_)
            sampleBlend_ = KLTBlendWithBlendNodes(KLTSimpleHorizontalLinearBlend::classObject(), blend_.get(),
                                                  KLTBlendNodesOfBlend(blend_.get()));
        sampleBlend_->drawInRect(sample, nullptr);
    }
    Window* window = this->window();
    (window && window->firstResponder() == this ? Color::lightGrayColor() : Color::darkGrayColor())->setFill();
    FrameRectWithWidth(sample, 1.0f);
    // The track spans 4 to 9 in height and the chips 1 to 12, so both are centred on 6.5.
    Rect track{{controlsRectForBounds(b).origin.x, 4.0f}, {controlsRectForBounds(b).size.width, 5.0f}};
    trackBlend()->drawInRect(track, nullptr);
    Color::darkGrayColor()->setFill();
    FrameRect(track);
    drawColourChipsInRectOfBounds(b, b);
}

// The highlighted chip is drawn last to lie on top of its neighbours, and chipAtPoint tests it
// first to match. NotFound fails the size test, so then no chip is drawn twice or left out.
void KLTBlendEditor::drawColourChipsInRectOfBounds(Rect rect, Rect bounds) {
    makeChipShadows();
    Rect controls = controlsRectForBounds(bounds);
    std::vector<Rect> chips = colourChipsBoundsInRect(controls);
    for (unsigned i = 0; i < chips.size(); ++i)
        if (i != highlightChip_) drawChipAtIndex(chips, i, rect, controls);
    if (highlightChip_ < chips.size()) drawChipAtIndex(chips, highlightChip_, rect, controls);
}

void KLTBlendEditor::drawChipAtIndex(const std::vector<Rect>& chips, unsigned index, Rect, Rect) {
    if (index >= chips.size()) return;
    const bool highlighted = index == highlightChip_;
    // Whole points keep the one-point frame from being smeared across two rows of pixels.
    Rect chip = IntegralRect(chips[index]);
    (highlighted ? selectedChipImage_ : chipImage_)
        ->drawAtPoint(Point{chip.origin.x - chipShadowMargin, chip.origin.y - chipShadowMargin}, Rect{},
                      CompositeSourceOver, 1.0f);
    Color::gridColor()->setFill();
    FrameRect(chip);
    // A colour hovering in a drag is shown in place of the stop's own, while the blend itself
    // stays unchanged.
    Color* swatch = highlighted && highlightChipColor_ ? highlightChipColor_.get() : colorAtIndex(index);
    if (swatch) swatch->drawSwatchInRect(InsetRect(chip, 1.0f, 1.0f));
    KLTBlendEditorSliderCell* knob = highlighted ? utilitySliderCell() : utilitySliderCellDisabled();
    // The knob cells are shared between editors, so the client is set again before each drawing.
    knob->setClient(this);
    knob->drawKnob(Rect{{chip.origin.x, chip.origin.y + chip.size.height}, chip.size});
}
