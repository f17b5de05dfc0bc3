/*
 * Keeps one palette cell's pictures and flags and paints it. A base image is rendered into a
 * shadowed copy for the normal face at once, and into a second copy for the alternate face when
 * first needed; a title replaces the image with short text. Selection shows as a plate filled
 * behind the interior, so whenever the button type is set the button's own lighting is masked out
 * again. The stuck flag holds only on a cell that can stick, and it changes the colour of the
 * plate.
 */
#include "QuiveraUI/tools/QVToolBoxCell.h"

#include "QVKBasicApplication/KLTBezierPath.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"

#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/Shadow.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <cmath>

NS_DEFINE_CLASS(QVToolBoxCell)

using namespace ns;

void QVToolBoxCell::describeClass(ClassBuilder<QVToolBoxCell>& b) {
    NS_METHODS(b, toolBoxCell, regularImage, alternateImageIsStuck, pressedImage, stuckImage)
        NS_PROPERTIES((toolType, setToolType), (baseImage, setBaseImage),
                      (imagesNeedShadow, setImagesNeedShadow), (canStick, setCanStick), (isStuck, setIsStuck))
        .method("setBaseImage:needsShadow:", &QVToolBoxCell::setBaseImageNeedsShadow);
}

// Cells start disabled, and so do copies made from such a cell. The matrix ignores clicks on
// disabled cells, so a place filled with a new cell does nothing until it is enabled.
QVToolBoxCell::QVToolBoxCell() : ButtonCell(std::string()) {
    setBordered(false);
    setBezelStyle(ShadowlessSquareBezelStyle);
    setEnabled(false);
}

void QVToolBoxCell::setBaseImage(Image* image) {
    // Dropping the old pressed picture lets the next pressedImage() call build one from the new
    // base image. A nil image clears the shown image too.
    baseImage_ = Ref<Image>(image);
    pressedImage_ = nullptr;
    setImage(image ? regularImage().get() : nullptr);
    setImagePosition(ImageOnly);
    setBordered(false);
    setButtonType(ToggleButton);
    // This has to follow setButtonType, which sets the state-display mask afresh for the new type.
    showSelectionByPlateOnly();
}

void QVToolBoxCell::setBaseImageNeedsShadow(Image* image, bool) {
    KLTDeprecatedMethod(this, SEL("setBaseImage:needsShadow:"),
                        "Just use setBaseImage: -  shadows are always applied");
    setBaseImage(image);
}

void QVToolBoxCell::setImagesNeedShadow(bool) {
    KLTDeprecatedMethod(this, SEL("setImagesNeedShadow:"), "This method no longer has any effect");
}

bool QVToolBoxCell::imagesNeedShadow() const {
    KLTDeprecatedMethod(this, SEL("imagesNeedShadow"), "This attribute no longer has any effect");
    return true;
}

Ref<Image> QVToolBoxCell::makeImageIsStuck(bool) const {
    if (!baseImage_) return nullptr;
    Size size = baseImage_->size();
    // An image without area cannot be drawn into, so the base image itself is handed back without
    // a shadow.
    if (size.width <= 0 || size.height <= 0) return baseImage_;
    auto image = make<Image>(size);
    image->setCachedSeparately(true);
    image->lockFocus();
    // The saved state keeps the shadow from staying set for later drawing in the same context.
    GraphicsContext::saveGraphicsState();
    auto shadow = make<Shadow>();
    shadow->setShadowOffset({0, -1});
    shadow->setShadowBlurRadius(1);
    shadow->setShadowColor(Color::controlShadowColor().get());
    shadow->set();
    // The empty source rectangle means the whole image. The copy is no larger than the base, so
    // shadow that falls past its lower edge is cut off.
    baseImage_->drawAtPoint({0, 0}, Rect{}, CompositeSourceOver, 1.0f);
    GraphicsContext::restoreGraphicsState();
    image->unlockFocus();
    return image;
}

Ref<Image> QVToolBoxCell::regularImage() const {
    return makeImageIsStuck(false);
}
Ref<Image> QVToolBoxCell::alternateImageIsStuck(bool stuck) const {
    return makeImageIsStuck(stuck);
}

Image* QVToolBoxCell::pressedImage() {
    // Without a base image nothing is stored, so the picture can still be made once one is set.
    if (!pressedImage_ && baseImage_) pressedImage_ = alternateImageIsStuck(false);
    return pressedImage_.get();
}

void QVToolBoxCell::setTitle(const std::string& title) {
    // A title of exactly 11 characters stays whole; "Paragraph Text" with 14 becomes "Paragraph
    // T...".
    ButtonCell::setTitle(title.size() > 11 ? format("%@...", title.substr(0, 11)) : title);
    setFont(Font::systemFontOfSize(8).get());
    setButtonType(PushOnPushOffButton);
    showSelectionByPlateOnly();
    setImage(nullptr);
}

// The plate behind the selected cell shows its state (and whether it is
// stuck): the button's own lit background would cover it.
void QVToolBoxCell::showSelectionByPlateOnly() {
    // Only the two background bits are cleared. A toggling image cell therefore still swaps to its
    // alternate image when its state is on.
    setShowsStateBy(showsStateBy() & ~(ChangeGrayCellMask | ChangeBackgroundCellMask));
}

void QVToolBoxCell::setState(int state) {
    if (state == this->state()) return;
    // The alternate image is installed before the state changes, so the first drawing in the new
    // state already has it. Cells that are never switched on need not build one.
    if (state != OffState && baseImage_ && !pressedImage_) setAlternateImage(pressedImage());
    ButtonCell::setState(state);
}

void QVToolBoxCell::setCanStick(bool flag) {
    canStick_ = flag;
    // Taking the ability away also clears a stuck flag that is set; giving it back does not
    // restore the flag.
    if (!flag) setIsStuck(false);
}

void QVToolBoxCell::setIsStuck(bool flag) {
    // A request to stick a cell that cannot stick ends as false, without an error. Callers may
    // thus pass true for any cell, but should read isStuck() to learn the outcome.
    isStuck_ = flag && canStick_;
    if (baseImage_) setAlternateImage(isStuck_ ? stuckImage() : pressedImage());
}

namespace {

// Every cell of the palette has the same size, so one plate serves them all.
KLTBezierPath* plateForFrame(Rect frame) {
    // The last path is kept between calls and compared with the whole frame, position included, so
    // a cell at another place gets a new path. The plate leaves one unit free on each side: a
    // frame 34 wide gives a plate 32 wide, with a corner radius of 3.2 rounded up to 4.
    static Rect builtFor;
    static Ref<KLTBezierPath> plate;
    if (!plate || !(builtFor == frame)) {
        Rect inset = InsetRect(frame, 1, 1);
        plate = KLTBezierPath::bezierPathWithRoundedRect(inset, std::ceil(0.1f * inset.size.width));
        builtFor = frame;
    }
    return plate.get();
}

} // namespace

void QVToolBoxCell::drawInteriorWithFrame(Rect frame, View* view) {
    auto* matrix = dynamicCast<Matrix>(controlView());
    // The matrix's selection decides on the plate, not the cell's own state. A cell outside a
    // matrix gets none.
    if (matrix && matrix->selectedCell() == this) {
        Ref<Color> color = isStuck_ ? Color::colorForControlTint(Color::currentControlTint())
                                    : highlightColorWithFrame(frame, view);
        if (color) color->setFill();
        plateForFrame(frame)->fill();
    }
    // The image or title is drawn after the plate so that it lies on top.
    ButtonCell::drawInteriorWithFrame(frame, view);
}

std::string QVToolBoxCell::description() const {
    Object* represented = representedObject();
    return format("%@ %@ isStuck=%d", ButtonCell::description(),
                  represented ? represented->className() : "nil", int(isStuck_));
}
