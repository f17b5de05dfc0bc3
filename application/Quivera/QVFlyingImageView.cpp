/*
 * Draws one image at its own size from the view's origin, over a background cleared to full
 * transparency; without an image only the clearing is done.
 */
#include "Quivera/QVFlyingImageView.h"

#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVFlyingImageView)

using namespace ns;

void QVFlyingImageView::describeClass(ClassBuilder<QVFlyingImageView>& b) {
    NS_METHODS(b, image, setImage);
}

void QVFlyingImageView::drawRect(Rect) {
    Color::clearColor()->set();
    // Copy replaces the old pixels; painting a clear colour over them would leave them visible.
    RectFillUsingOperation(bounds(), CompositeCopy);
    if (image_) image_->drawAtPoint(Point{0, 0}, Rect{{0, 0}, image_->size()}, CompositeSourceOver, 1.0f);
}
