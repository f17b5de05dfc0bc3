/*
 * Draws an image at reduced opacity into a new image of the same size, and makes this callable by
 * selector.
 */
#include "QuiveraUI/styles/controls/Image+QVAlphaFraction.h"

#include "appkit/GraphicsContext.h"
#include "foundation/runtime/Category.h"

using namespace ns;

Ref<Image> QVImageWithAlphaFraction(Image* image, float fraction) {
    // An exact comparison, made after the selector entry has narrowed its double, so 0.999999999
    // also arrives as 1 and answers the same object, not a copy.
    if (fraction == 1.0f) return Ref<Image>(image);
    if (fraction == 0.0f) fraction = 0.85f;
    Size size = image->size();
    auto faded = make<Image>(size);
    faded->lockFocus();
    image->drawAtPoint(Point{0, 0}, Rect{}, CompositeSourceOver, fraction);
    faded->unlockFocus();
    return faded;
}

namespace {

Ref<Image> imageWithAlphaFraction(Image* image, double fraction) {
    return QVImageWithAlphaFraction(image, static_cast<float>(fraction));
}

} // namespace

// Enters `imageWithAlphaFraction:` on the image class.
NS_DEFINE_CATEGORY(QVRegisterImageAlphaFraction) { Category<Image>().method("imageWithAlphaFraction:", &imageWithAlphaFraction); }
